// The C library routines the movement imports, taken from JavaScript's Math. modf
// is written out so that it answers exactly as C's does: the integral part
// truncated toward zero, the fraction with the sign of the argument, including
// -0, the infinities (fraction ±0) and NaN (both parts NaN).

export function modfParts(value) {
  if (Number.isNaN(value)) return { whole: NaN, fraction: NaN };
  const whole = Math.trunc(value);
  const fraction = Number.isFinite(value) ? value - whole : 0;
  // value - whole is exact; only a zero fraction can lose the sign (-3 - -3 is +0).
  const negative = value < 0 || Object.is(value, -0);
  return { whole, fraction: fraction === 0 ? (negative ? -0 : 0) : fraction };
}

// `memory` is called for the module's memory when modf stores its integral part.
export function mathImports(memory) {
  return {
    cos: Math.cos,
    sin: Math.sin,
    acos: Math.acos,
    modf(value, wholeAddress) {
      const { whole, fraction } = modfParts(value);
      new DataView(memory().buffer).setFloat64(wholeAddress, whole, true);
      return fraction;
    },
  };
}
