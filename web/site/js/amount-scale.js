// The sliders of the amount settings: a scale that grows. The first positions are
// the values 0 to 250 one by one (what the movement's own operations accept),
// then each position multiplies the value by the same factor up to the largest
// the stored field holds, so every value the module accepts has a place.
// Values a slider cannot show (below 0) are typed into the number beside it.

export const LINEAR_TOP = 250;
const GROWING_POSITIONS = 250;
export const SLIDER_POSITIONS = LINEAR_TOP + GROWING_POSITIONS; // the slider's max

const UINT32_MAX = 4294967295;
const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;

// What a stored field holds, by the contract's `signed`.
export function fieldRange(field) {
  return field.signed ? { min: INT32_MIN, max: INT32_MAX } : { min: 0, max: UINT32_MAX };
}

export class AmountScale {
  constructor(max) {
    this.max = max;
    this.ratio = Math.log(max / LINEAR_TOP) / GROWING_POSITIONS;
  }

  valueAt(position) {
    if (position <= LINEAR_TOP) return Math.max(0, Math.round(position));
    if (position >= SLIDER_POSITIONS) return this.max;
    return Math.round(LINEAR_TOP * Math.exp((position - LINEAR_TOP) * this.ratio));
  }

  // The nearest position; values below 0 sit at 0.
  positionOf(value) {
    if (value <= LINEAR_TOP) return Math.max(0, value);
    return Math.min(SLIDER_POSITIONS, LINEAR_TOP + Math.round(Math.log(value / LINEAR_TOP) / this.ratio));
  }
}
