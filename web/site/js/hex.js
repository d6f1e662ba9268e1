// Hex text for bytes and for the bits of doubles, as the host scripts and replay
// results write them (doubles big-endian, lowercase).

export function hexOfBytes(bytes) {
  return [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// null when the text is not an even number of hex digits (blanks are ignored).
export function bytesOfHex(text) {
  const digits = text.replace(/\s+/g, '');
  if (digits.length % 2 !== 0 || /[^0-9a-fA-F]/.test(digits)) return null;
  const bytes = new Uint8Array(digits.length / 2);
  for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(digits.substr(2 * i, 2), 16);
  return bytes;
}

export function hexOfDouble(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  return hexOfBytes(new Uint8Array(view.buffer));
}

export function doubleOfHex(text) {
  const bytes = bytesOfHex(text);
  if (!bytes || bytes.length !== 8) throw new Error(`not 16 hex digits: ${text}`);
  return new DataView(bytes.buffer).getFloat64(0);
}
