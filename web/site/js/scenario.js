// Scenarios in the simulator's format (`torvane sim`): read one to fly it in the
// page, and write one from a recorded flight. A scenario is read into a plan:
//   { title, frames, settings, start: {x, y}, pick, seed, bounce: {x, y, first, second},
//     coefficients: [] (off) or [k] or one per frame, inputs: [{player, from, to, bits}],
//     operations: [{frame, op}] }
// where an op is { do: NAME, args } for an instance operation, { do: 'control',
// code, value }, { do: 'save' | 'load', file } or { do: 'setObject', field, value }.
// As in the simulator, unknown fields are errors and every message names the field.
import {
  CONTROL_CODES, HOST_PLAYERS, INPUT_BITS, INSTANCE_OPERATIONS, SETTINGS_FIELDS,
} from './host-contract.js';
import { OBJECT_FIELDS } from './object-fields.js';
import { PICK_POLICIES } from './host.js';
import { directionsOf } from './directions.js';

export const MAX_FRAMES = 100000;
const INT32 = [-2147483648, 2147483647];
const UINT32_MAX = 4294967295;
const BUTTONS = Object.keys(INPUT_BITS);
const THRUSTER_BUTTONS = ['up', 'fire1', 'fire2'];
const SAVE = CONTROL_CODES.SaveState;
const LOAD = CONTROL_CODES.LoadState;

export class ScenarioError extends Error {}

const path = (parent, key) => (parent ? `${parent}.${key}` : key);
const element = (parent, index) => `${parent}[${index}]`;

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'a list';
  if (typeof value === 'object') return 'an object';
  const text = JSON.stringify(value);
  return text.length > 40 ? `${text.slice(0, 37)}...` : text;
}

function fail(where, expected, got) {
  throw new ScenarioError(`${where}: expected ${expected}, got ${describe(got)}`);
}

function checkObject(value, where, known) {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) fail(where || 'the file', 'an object {...}', value);
  for (const key of Object.keys(value))
    if (!known.includes(key)) throw new ScenarioError(`${path(where, key)}: unknown field; expected one of ${known.join(', ')}`);
}

function checkList(value, where, expected) {
  if (!Array.isArray(value)) fail(where, expected, value);
}

function integer(value, where, [min, max] = INT32) {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max)
    fail(where, `an integer from ${min} to ${max}`, value);
  return value;
}

function text(value, where) {
  if (typeof value !== 'string') fail(where, 'a text in double quotes', value);
  return value;
}

function required(parent, where, key, expected) {
  if (!(key in parent)) throw new ScenarioError(`${path(where, key)}: missing; expected ${expected}`);
  return parent[key];
}

// ---- reading ----

function readSetting(field, value, where) {
  let number;
  if (field.kind === 'directions') {
    if (!Array.isArray(value)) number = integer(value, where, [0, UINT32_MAX]);
    else number = value.reduce((mask, d, i) => mask | (1 << integer(d, element(where, i), [0, 31])), 0);
  } else if (field.kind === 'button' && typeof value === 'string') {
    number = THRUSTER_BUTTONS.indexOf(value);
    if (number < 0) fail(where, '"up", "fire1", "fire2" or a number', value);
  } else {
    number = integer(value, where, field.kind === 'button' ? INT32 : [INT32[0], UINT32_MAX]);
  }
  return field.signed ? number | 0 : number >>> 0;
}

function readSettings(json, defaults) {
  const settings = { ...defaults };
  if (!('settings' in json)) return settings;
  if (typeof json.settings === 'string')
    throw new ScenarioError('settings: a settings block file cannot be opened from the page; write the settings as an object of named values');
  checkObject(json.settings, 'settings', SETTINGS_FIELDS.map((f) => f.name));
  for (const field of SETTINGS_FIELDS)
    if (field.name in json.settings) settings[field.name] = readSetting(field, json.settings[field.name], `settings.${field.name}`);
  return settings;
}

function readHost(json, plan) {
  if (!('host' in json)) return;
  const host = json.host;
  checkObject(host, 'host', ['pick', 'seed', 'bounce']);
  if ('pick' in host) {
    plan.pick = text(host.pick, 'host.pick');
    if (!PICK_POLICIES.includes(plan.pick)) fail('host.pick', '"lowest", "highest" or "random"', host.pick);
  }
  if ('seed' in host) plan.seed = integer(host.seed, 'host.seed', [0, UINT32_MAX]);
  if ('bounce' in host) {
    checkObject(host.bounce, 'host.bounce', ['x', 'y', 'first', 'second']);
    for (const key of ['x', 'y', 'first', 'second'])
      if (key in host.bounce) plan.bounce[key] = integer(host.bounce[key], `host.bounce.${key}`);
  }
}

function readTimeScaling(json, plan) {
  if (!('timeScaling' in json) || json.timeScaling === 'off') return;
  const value = json.timeScaling;
  if (typeof value === 'number') {
    plan.coefficients = [value];
    return;
  }
  if (!Array.isArray(value) || value.length === 0)
    fail('timeScaling', '"off", a coefficient such as 1.5, or a list of coefficients, one per frame', value);
  plan.coefficients = value.map((k, i) => {
    if (typeof k !== 'number') fail(element('timeScaling', i), 'a number', k);
    return k;
  });
}

function readButtons(value, where) {
  checkList(value, where, `a list of buttons: ${BUTTONS.join(', ')}`);
  return value.reduce((bits, name, i) => {
    if (!BUTTONS.includes(text(name, element(where, i)))) fail(element(where, i), `one of ${BUTTONS.join(', ')}`, name);
    return bits | INPUT_BITS[name];
  }, 0);
}

function readInputs(json, plan) {
  if (!('inputs' in json)) return;
  checkList(json.inputs, 'inputs', 'a list of held inputs {"player", "from", "to", "hold"}');
  json.inputs.forEach((input, i) => {
    const where = element('inputs', i);
    checkObject(input, where, ['player', 'from', 'to', 'hold']);
    const held = { player: 0, from: 1, to: MAX_FRAMES, bits: 0 };
    if ('player' in input) held.player = integer(input.player, `${where}.player`, [0, HOST_PLAYERS - 1]);
    if ('from' in input) held.from = integer(input.from, `${where}.from`, [1, MAX_FRAMES]);
    if ('to' in input) held.to = integer(input.to, `${where}.to`, [held.from, MAX_FRAMES]);
    held.bits = readButtons(required(input, where, 'hold', 'a list of buttons'), `${where}.hold`);
    plan.inputs.push(held);
  });
}

function controlCode(value, where) {
  if (typeof value !== 'string') return integer(value, where);
  if (value in CONTROL_CODES) return CONTROL_CODES[value];
  return fail(where, `a control code number or one of ${Object.keys(CONTROL_CODES).join(', ')}`, value);
}

const STATE_FILE_PREFIX = 'path:';

function fileOp(op, where, kind) {
  if (kind === 'load' && 'path' in op && !('file' in op))
    throw new ScenarioError(`${where}.path: a state file cannot be opened from the page; load a file the scenario saves itself`);
  checkObject(op, where, ['frame', 'do', 'code', 'file']);
  const file = text(required(op, where, 'file', 'the name of the file'), `${where}.file`);
  // The simulator refuses these names too: they are its names for state files loaded by path.
  if (file.startsWith(STATE_FILE_PREFIX))
    fail(`${where}.file`, `a name that does not start with "${STATE_FILE_PREFIX}" (that prefix marks a state file loaded by "path")`, file);
  return { do: kind, file };
}

function readOp(op, where) {
  const name = text(required(op, where, 'do', 'an operation name'), `${where}.do`);
  if (name === 'save' || name === 'load') return fileOp(op, where, name);
  if (name === 'control') {
    const code = controlCode(required(op, where, 'code', 'a control code'), `${where}.code`);
    if (code === SAVE || code === LOAD) return fileOp(op, where, code === SAVE ? 'save' : 'load');
    checkObject(op, where, ['frame', 'do', 'code', 'value']);
    return { do: 'control', code, value: 'value' in op ? integer(op.value, `${where}.value`) : 0 };
  }
  if (name === 'setObject') {
    checkObject(op, where, ['frame', 'do', 'field', 'value']);
    const field = text(required(op, where, 'field', OBJECT_FIELDS.join(', ')), `${where}.field`);
    if (!OBJECT_FIELDS.includes(field)) fail(`${where}.field`, `one of ${OBJECT_FIELDS.join(', ')}`, field);
    return { do: 'setObject', field, value: integer(required(op, where, 'value', 'an integer'), `${where}.value`) };
  }
  const operation = INSTANCE_OPERATIONS.find((o) => o.name === name);
  if (!operation)
    fail(`${where}.do`, `control, save, load, setObject or one of ${INSTANCE_OPERATIONS.map((o) => o.name).join(', ')}`, name);
  checkObject(op, where, ['frame', 'do', 'args']);
  const args = op.args ?? [];
  const count = operation.parameters.length;
  if (!Array.isArray(args) || args.length !== count)
    fail(`${where}.args`, `${count} integer${count === 1 ? '' : 's'}${count ? ` (${operation.parameters.join(', ')})` : ''} for ${name}`, args);
  const values = args.map((a, i) => integer(a, element(`${where}.args`, i)));
  if (name === 'ControlEntry' && (values[0] === SAVE || values[0] === LOAD))
    fail(element(`${where}.args`, 0), 'a code other than save and load (use "do": "save" or "load" with a file)', values[0]);
  return { do: name, args: values };
}

function readOperations(json, plan) {
  if (!('operations' in json)) return;
  checkList(json.operations, 'operations', 'a list of operations {"frame": ..., "do": ...}');
  json.operations.forEach((op, i) => {
    const where = element('operations', i);
    if (op === null || typeof op !== 'object' || Array.isArray(op)) fail(where, 'an operation {"frame": ..., "do": ...}', op);
    const frame = integer(required(op, where, 'frame', 'the frame it comes before'), `${where}.frame`, [1, MAX_FRAMES]);
    plan.operations.push({ frame, op: readOp(op, where) });
  });
}

// The plan of a scenario already parsed from JSON; `defaults` are the module's
// default settings. Throws a ScenarioError naming the field at fault.
export function readScenario(json, defaults) {
  checkObject(json, '', ['title', 'frames', 'settings', 'start', 'host', 'timeScaling', 'inputs', 'operations']);
  const plan = {
    title: 'title' in json ? text(json.title, 'title') : '',
    frames: 'frames' in json ? integer(json.frames, 'frames', [1, MAX_FRAMES]) : 100,
    settings: readSettings(json, defaults),
    start: { x: 0, y: 0 },
    pick: 'lowest',
    seed: 0,
    bounce: { x: 0, y: 0, first: 0, second: 0 },
    coefficients: [],
    inputs: [],
    operations: [],
  };
  if ('start' in json) {
    checkObject(json.start, 'start', ['x', 'y']);
    for (const key of ['x', 'y']) if (key in json.start) plan.start[key] = integer(json.start[key], `start.${key}`);
  }
  readHost(json, plan);
  readTimeScaling(json, plan);
  readInputs(json, plan);
  readOperations(json, plan);
  return plan;
}

// What the host holds in `frame` (frames count from 1).
export function timeScalingAt(plan, frame) {
  const { coefficients } = plan;
  if (coefficients.length === 0) return { on: false, coefficient: 1 };
  return { on: true, coefficient: coefficients[Math.min(frame, coefficients.length) - 1] };
}

export function heldBits(plan, player, frame) {
  let bits = 0;
  for (const held of plan.inputs) if (held.player === player && frame >= held.from && frame <= held.to) bits |= held.bits;
  return bits;
}

// ---- writing ----

function settingsJson(settings) {
  const json = {};
  for (const field of SETTINGS_FIELDS)
    json[field.name] = field.kind === 'directions' ? directionsOf(settings[field.name]) : settings[field.name];
  return json;
}

function opJson(frame, op) {
  if (op.do === 'save' || op.do === 'load') return { frame, do: op.do, file: op.file };
  if (op.do === 'setObject') return { frame, do: 'setObject', field: op.field, value: op.value };
  if (op.do === 'control') {
    const name = Object.keys(CONTROL_CODES).find((key) => CONTROL_CODES[key] === op.code);
    return { frame, do: 'control', code: name ?? op.code, value: op.value };
  }
  return op.args.length ? { frame, do: op.do, args: op.args } : { frame, do: op.do };
}

// A plan as the simulator reads it, fields in the README's order.
export function writeScenario(plan) {
  const json = { title: plan.title, frames: plan.frames, settings: settingsJson(plan.settings), start: { ...plan.start } };
  const host = {};
  if (plan.pick !== 'lowest') host.pick = plan.pick;
  if (plan.pick === 'random') host.seed = plan.seed;
  const { bounce } = plan;
  if (bounce.x || bounce.y || bounce.first || bounce.second) host.bounce = { ...bounce };
  if (Object.keys(host).length) json.host = host;
  if (plan.coefficients.length) json.timeScaling = plan.coefficients.length === 1 ? plan.coefficients[0] : plan.coefficients;
  if (plan.inputs.length) {
    json.inputs = plan.inputs.map(({ player, from, to, bits }) => ({
      player, from, to, hold: BUTTONS.filter((name) => bits & INPUT_BITS[name]),
    }));
  }
  if (plan.operations.length) json.operations = plan.operations.map(({ frame, op }) => opJson(frame, op));
  return json;
}
