// Reading JSON that authors write by hand, as the simulator does
// (tools/json/json_input.h): every failure names the field, says what was
// expected (the formats' texts, author-formats.js) and what was found, in the
// simulator's very words.
import { TEXTS } from './author-formats.js';
import { closestName } from './closest-name.js';

export class ScenarioError extends Error {}

const filled = (text, values) => text.replace(/\{(\w+)\}/g, (slot, key) => (key in values ? values[key] : slot));

// "settings" + "thrustPower" -> "settings.thrustPower"; a key that would not read
// plainly in a path is shown as JSON writes it.
export function fieldPath(parent, key) {
  const plain = key.length > 0 && [...key].every((c) => c >= ' ' && c !== '\x7f' && c !== '.' && c !== '[' && c !== '"');
  const shown = plain ? key : JSON.stringify(key);
  return parent ? `${parent}.${shown}` : shown;
}

export const elementPath = (parent, index) => `${parent}[${index}]`;

// Objects with their keys in order, as the simulator's JSON writes them.
const sorted = (value) => (value && typeof value === 'object' && !Array.isArray(value)
  ? Object.fromEntries(Object.keys(value).sort().map((key) => [key, sorted(value[key])]))
  : Array.isArray(value) ? value.map(sorted) : value);

// A short description of a value: short lists and objects as written.
export function describe(value) {
  if (value === null) return 'null';
  if (typeof value === 'number' && !Number.isFinite(value)) return String(value);
  if (Array.isArray(value) && value.length > 8) return `a list of ${value.length} values`;
  if (typeof value === 'object' && !Array.isArray(value) && Object.keys(value).length > 8) return 'an object';
  const text = JSON.stringify(sorted(value));
  return text.length > 40 ? `${text.slice(0, 40)}\u2026` : text;
}

export function fail(where, expected, got) {
  throw new ScenarioError(`${where}: expected ${expected}, got ${describe(got)}`);
}

// fail() for a value that should be one of `names`, saying which one was meant
// when the text written is close to one.
export function failName(where, expected, got, names) {
  const meant = typeof got === 'string' ? closestName(got, names) : '';
  throw new ScenarioError(`${where}: expected ${expected}, got ${describe(got)}${meant ? `; ${filled(TEXTS.did_you_mean, { name: meant })}` : ''}`);
}

export const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// An object holding no key outside `known`; its keys are checked in sorted order,
// as the simulator's reader meets them.
export function checkObject(value, where, known) {
  if (!isObject(value)) fail(where || 'the file', TEXTS.object, value);
  for (const key of Object.keys(value).sort()) {
    if (known.includes(key)) continue;
    const meant = closestName(key, known);
    throw new ScenarioError(`${fieldPath(where, key)}: ${TEXTS.unknown_field}; ${meant ? `${filled(TEXTS.did_you_mean, { name: meant })} ` : ''}`
      + `expected ${filled(TEXTS.one_of, { names: known.join(', ') })}`);
  }
}

export function checkList(value, where, expected) {
  if (!Array.isArray(value)) fail(where, expected, value);
}

export function integer(value, where, [min, max]) {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max)
    fail(where, filled(TEXTS.integer, { min, max }), value);
  return value;
}

// JSON numbers are finite; a number too large for a double reaches the page as
// an infinity, which the simulator refuses while reading the text.
export function number(value, where) {
  if (typeof value !== 'number' || !Number.isFinite(value)) fail(where, TEXTS.number, value);
  return value;
}

export function text(value, where) {
  if (typeof value !== 'string') fail(where, TEXTS.text, value);
  return value;
}

export function required(parent, where, key, expected) {
  if (!(key in parent)) throw new ScenarioError(`${fieldPath(where, key)}: missing${expected ? `; expected ${expected}` : ''}`);
  return parent[key];
}
