// Scenarios in the simulator's format (`torvane sim`): the page reads one with
// the simulator's own reader (readers.js) into a plan, flies it, and writes one
// from a recorded flight. The plan's fields are the reader's (readers.js).
import { CONTROL_CODES, INPUT_BITS, SETTINGS_FIELDS } from './host-contract.js';
import { ENUMS, RANGES } from './author-formats.js';
import { directionsOf } from './directions.js';

// A flight that cannot be written as a scenario, said in words.
export class ScenarioError extends Error {}

export const MAX_FRAMES = RANGES.frames[1];
const BUTTONS = ENUMS.button;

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
