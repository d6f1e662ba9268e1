// What is wrong with a settings block or a saved state an author hands the page,
// in words: the length, the version byte, the character that is not hex.
import { SETTINGS_BLOCK_SIZE, SETTINGS_BLOCK_VERSION, STATE_RECORD_SIZE } from './host-contract.js';
import { counted } from './figures.js';

const BLOCK_DIGITS = 2 * SETTINGS_BLOCK_SIZE;
const hex2 = (byte) => `0x${byte.toString(16).padStart(2, '0')}`;

// { bytes } from hex text (blanks ignored), or { error }.
export function readHexText(text) {
  const digits = text.replace(/\s+/g, '');
  if (digits.length === 0) return { error: `No hex digits: a settings block is ${BLOCK_DIGITS} hex digits.` };
  const bad = digits.search(/[^0-9a-fA-F]/);
  if (bad >= 0) return { error: `"${digits[bad]}" (character ${bad + 1}) is not a hex digit: expected 0-9 and a-f only.` };
  if (digits.length % 2 !== 0) return { error: `${counted(digits.length, 'hex digit')} is an odd number: each byte takes two.` };
  return { bytes: Uint8Array.from(digits.match(/../g), (pair) => parseInt(pair, 16)) };
}

// null for bytes the module's LoadBlock takes, else what is wrong with them.
export function blockProblem(bytes) {
  if (bytes.length !== SETTINGS_BLOCK_SIZE)
    return `${counted(bytes.length, 'byte')}: a settings block is exactly ${SETTINGS_BLOCK_SIZE} bytes (${BLOCK_DIGITS} hex digits).`;
  if (bytes[0] !== SETTINGS_BLOCK_VERSION)
    return `The version byte (the first) is ${bytes[0]} (${hex2(bytes[0])}): this module reads only version ${SETTINGS_BLOCK_VERSION}.`;
  return null;
}

export function stateProblem(bytes) {
  if (bytes.length !== STATE_RECORD_SIZE) return `${counted(bytes.length, 'byte')}: a saved state is exactly ${STATE_RECORD_SIZE} bytes.`;
  return null;
}

// The bytes of an opened settings block file: the block itself, or its hex as text.
export function blockOfFile(bytes) {
  if (bytes.length === SETTINGS_BLOCK_SIZE) return { bytes };
  const text = new TextDecoder('utf-8', { fatal: false }).decode(bytes);
  if (/^[\s0-9a-fA-F]*$/.test(text) && text.trim()) return readHexText(text);
  return { error: `${counted(bytes.length, 'byte')}, not hex text: a settings block file is exactly ${SETTINGS_BLOCK_SIZE} bytes.` };
}
