// Scenarios in the simulator's format (`torvane sim`): read one to fly it in the
// page, and write one from a recorded flight. A scenario is read into a plan:
//   { title, frames, settings, start: {x, y}, pick, seed, bounce: {x, y, first, second},
//     coefficients: [] (off) or [k] or one per frame, inputs: [{player, from, to, bits}],
//     operations: [{frame, op}] }
// where an op is { do: NAME, args } for an instance operation, { do: 'control',
// code, value }, { do: 'save' | 'load', file } or { do: 'setObject', field, value }.
// As in the simulator, unknown fields are errors and every message names the field;
// a file may name its "$schema", which is ignored.
import { CONTROL_CODES, INPUT_BITS, INSTANCE_OPERATIONS, SETTINGS_FIELDS } from './host-contract.js';
import {
  CONSTANTS, ENUMS, OBJECTS, OPERATION_ARGUMENTS, RANGES, REFUSED_ARGUMENTS, TEXTS,
} from './author-formats.js';
import {
  ScenarioError, checkList, checkObject, elementPath, fail, failName, fieldPath, integer, isObject, number, required, text,
} from './json-input.js';
import { readSettingsJson } from './settings-fields.js';
import { directionsOf } from './directions.js';

export { ScenarioError };
export const MAX_FRAMES = RANGES.frames[1];
const BUTTONS = ENUMS.button;
const SAVE = CONTROL_CODES.SaveState;
const LOAD = CONTROL_CODES.LoadState;
const FILE = OBJECTS.scenario.fields;
const OPERATION = OBJECTS.operation.fields;
const VARIANTS = OBJECTS.operation.variants;

// An optional integer field of an object: its value, or the field's default.
function optional(object, where, field) {
  return field.name in object ? integer(object[field.name], fieldPath(where, field.name), field.range) : field.default;
}

// ---- reading ----

function readSettings(json, defaults) {
  if (!('settings' in json)) return { ...defaults };
  if (typeof json.settings === 'string')
    throw new ScenarioError('settings: a settings block file cannot be opened from the page; write the settings as an object of named values');
  if (!isObject(json.settings)) fail('settings', FILE.settings.expected, json.settings);
  return readSettingsJson(json.settings, 'settings', defaults);
}

function readHost(json, plan) {
  const { fields, names } = OBJECTS.host;
  if (!('host' in json)) return;
  const host = json.host;
  checkObject(host, 'host', names);
  if ('pick' in host) {
    plan.pick = text(host.pick, 'host.pick');
    if (!ENUMS.pick_policy.includes(plan.pick)) failName('host.pick', fields.pick.expected, host.pick, ENUMS.pick_policy);
  }
  if ('seed' in host) plan.seed = integer(host.seed, 'host.seed', fields.seed.range);
  if ('bounce' in host) {
    checkObject(host.bounce, 'host.bounce', OBJECTS.bounce.names);
    for (const field of Object.values(OBJECTS.bounce.fields)) plan.bounce[field.name] = optional(host.bounce, 'host.bounce', field);
  }
}

function readTimeScaling(json, plan) {
  if (!('timeScaling' in json) || json.timeScaling === FILE.timeScaling.default) return;
  const value = json.timeScaling;
  if (typeof value === 'number') {
    plan.coefficients = [number(value, 'timeScaling')];
    return;
  }
  if (!Array.isArray(value) || value.length === 0) fail('timeScaling', FILE.timeScaling.expected, value);
  plan.coefficients = value.map((k, i) => number(k, elementPath('timeScaling', i)));
}

function readButtons(value, where) {
  const { hold } = OBJECTS.held_input.fields;
  checkList(value, where, hold.expected);
  return value.reduce((bits, name, i) => {
    if (!BUTTONS.includes(text(name, elementPath(where, i)))) failName(elementPath(where, i), hold.itemExpected, name, BUTTONS);
    return bits | INPUT_BITS[name];
  }, 0);
}

function readInputs(json, plan) {
  const { fields, names } = OBJECTS.held_input;
  if (!('inputs' in json)) return;
  checkList(json.inputs, 'inputs', FILE.inputs.expected);
  json.inputs.forEach((input, i) => {
    const where = elementPath('inputs', i);
    checkObject(input, where, names);
    const held = { player: optional(input, where, fields.player), from: optional(input, where, fields.from), to: MAX_FRAMES };
    // Not before `from`: a range no schema can state.
    if ('to' in input) held.to = integer(input.to, `${where}.to`, [held.from, fields.to.range[1]]);
    held.bits = readButtons(required(input, where, 'hold', fields.hold.missing), `${where}.hold`);
    plan.inputs.push(held);
  });
}

function controlCode(value, where) {
  if (typeof value !== 'string') return integer(value, where, RANGES.int32);
  if (value in CONTROL_CODES) return CONTROL_CODES[value];
  return failName(where, OPERATION.code.expected, value, ENUMS.control_code);
}

// A save or a load, by "do" or by its control code.
function fileOp(op, where, kind, variant) {
  if (variant.either && 'path' in op && !('file' in op)) {
    checkObject(op, where, variant.fieldsWithSecond);
    throw new ScenarioError(`${where}.path: a state file cannot be opened from the page; load a file the scenario saves itself`);
  }
  checkObject(op, where, variant.fields);
  const file = text(required(op, where, 'file', variant.required.file), `${where}.file`);
  // Names under the prefix belong to state files loaded by path.
  if (file.startsWith(CONSTANTS.state_file_prefix)) fail(`${where}.file`, OPERATION.file.expected, file);
  return { do: kind, file };
}

function readCall(op, where, name) {
  const operation = INSTANCE_OPERATIONS.find((o) => o.name === name);
  checkObject(op, where, VARIANTS.call.fields);
  const args = 'args' in op ? op.args : [];
  if (!Array.isArray(args) || args.length !== operation.parameters.length) fail(`${where}.args`, OPERATION_ARGUMENTS[name], args);
  const values = args.map((a, i) => integer(a, elementPath(`${where}.args`, i), RANGES.int32));
  for (const refused of REFUSED_ARGUMENTS)
    if (refused.operation === name && refused.codes.includes(values[refused.index]))
      fail(elementPath(`${where}.args`, refused.index), refused.expected, args[refused.index]);
  return { do: name, args: values };
}

function readOp(op, where) {
  const name = text(required(op, where, 'do', OPERATION.do.missing), `${where}.do`);
  if (name === VARIANTS.save.when.do[0]) return fileOp(op, where, 'save', VARIANTS.save);
  if (name === VARIANTS.load.when.do[0]) return fileOp(op, where, 'load', VARIANTS.load);
  if (name === VARIANTS.control.when.do[0]) {
    const code = controlCode(required(op, where, 'code', VARIANTS.control.required.code), `${where}.code`);
    if (code === SAVE) return fileOp(op, where, 'save', VARIANTS.control_save);
    if (code === LOAD) return fileOp(op, where, 'load', VARIANTS.control_load);
    checkObject(op, where, VARIANTS.control.fields);
    return { do: 'control', code, value: optional(op, where, OPERATION.value) };
  }
  if (name === VARIANTS.set_object.when.do[0]) {
    const variant = VARIANTS.set_object;
    checkObject(op, where, variant.fields);
    const field = text(required(op, where, 'field', variant.required.field), `${where}.field`);
    if (!ENUMS.object_field.includes(field)) failName(`${where}.field`, OPERATION.field.expected, field, ENUMS.object_field);
    return { do: 'setObject', field, value: integer(required(op, where, 'value', variant.required.value), `${where}.value`, RANGES.int32) };
  }
  if (VARIANTS.call.when.do.includes(name)) return readCall(op, where, name);
  return failName(`${where}.do`, OPERATION.do.expected, name, ENUMS.operation_kind);
}

function readOperations(json, plan) {
  if (!('operations' in json)) return;
  checkList(json.operations, 'operations', FILE.operations.expected);
  json.operations.forEach((op, i) => {
    const where = elementPath('operations', i);
    if (!isObject(op)) fail(where, FILE.operations.itemExpected, op);
    const frame = integer(required(op, where, 'frame', OPERATION.frame.missing), `${where}.frame`, OPERATION.frame.range);
    plan.operations.push({ frame, op: readOp(op, where) });
  });
}

// The tools' own files, told apart by their "format", get a pointer to the right command.
function refuseOtherFormats(json) {
  if (!isObject(json) || typeof json.format !== 'string') return;
  if (json.format.startsWith(CONSTANTS.host_script_format)) throw new ScenarioError(TEXTS.host_script);
  if (json.format.startsWith(CONSTANTS.replay_result_format)) throw new ScenarioError(TEXTS.replay_result);
}

// The plan of a scenario already parsed from JSON; `defaults` are the module's
// default settings. Throws a ScenarioError naming the field at fault, with the
// simulator's message; the fields, ranges and texts are the formats'
// (author-formats.js), checked in the simulator's order.
export function readScenario(json, defaults) {
  refuseOtherFormats(json);
  checkObject(json, '', OBJECTS.scenario.names);
  if (CONSTANTS.schema_field in json) text(json[CONSTANTS.schema_field], CONSTANTS.schema_field);
  const plan = {
    title: 'title' in json ? text(json.title, 'title') : '',
    frames: optional(json, '', FILE.frames),
    settings: readSettings(json, defaults),
    start: { x: 0, y: 0 },
    pick: OBJECTS.host.fields.pick.default,
    seed: OBJECTS.host.fields.seed.default,
    bounce: { x: 0, y: 0, first: 0, second: 0 },
    coefficients: [],
    inputs: [],
    operations: [],
  };
  if ('start' in json) {
    checkObject(json.start, 'start', OBJECTS.start.names);
    for (const field of Object.values(OBJECTS.start.fields)) plan.start[field.name] = optional(json.start, 'start', field);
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
