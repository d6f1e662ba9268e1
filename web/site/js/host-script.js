// Executes a host script (docs/host-script.md) on the WebAssembly build and
// produces its replay result, field for field as the native replay writes it.
import { FileTable } from './files.js';
import { Host } from './host.js';
import { bytesOfHex, doubleOfHex, hexOfBytes, hexOfDouble } from './hex.js';
import { OBJECT_FIELDS } from './object-fields.js';
import { StateHash } from './state-hash.js';
import {
  CONTROL_CODES, FIRST_OPERATION_SLOT, LAST_OPERATION_SLOT, SETTINGS_BLOCK_SIZE, STATE_RECORD_SIZE,
} from './host-contract.js';

export const HOST_SCRIPT_FORMAT = 'torvane-host-script/1';
export const REPLAY_FORMAT = 'torvane-replay/1';

const SAVE_STATE = CONTROL_CODES.SaveState;
const LOAD_STATE = CONTROL_CODES.LoadState;

function fail(message) {
  throw new Error(`host script: ${message}`);
}

function traceRow(core, frame, object, instance, host) {
  const fields = core.objectFields(object);
  const state = core.instanceState(instance);
  return {
    frame,
    X: fields.x,
    Y: fields.y,
    direction: fields.direction,
    speed: fields.speed,
    code: host.lastReportCode,
    x: hexOfDouble(state.x),
    y: hexOfDouble(state.y),
    vx: hexOfDouble(state.vx),
    vy: hexOfDouble(state.vy),
  };
}

// Hashes the frame just stepped: the object's fields, the report code and the
// instance's state record, straight from the module's memory.
function hashFrame(core, hash, object, instance, host) {
  const fields = core.objectFields(object);
  core.x.InstanceState(instance, core.x.TransferBuffer());
  const record = new DataView(core.memory, core.x.TransferBuffer(), STATE_RECORD_SIZE);
  hash.addFrame(OBJECT_FIELDS.map((key) => fields[key]), host.lastReportCode, record);
}

// One executor per script: a host, its object, settings and instance, and a
// private file table, all released when the run ends. With `record` off the trace
// and the host's call log stay empty (for long runs: the state hash still covers
// every frame).
export function replayHostScript(core, script, { record = true } = {}) {
  if (script.format !== HOST_SCRIPT_FORMAT) fail(`format must be ${HOST_SCRIPT_FORMAT}`);
  const block = bytesOfHex(script.settingsBlock ?? '');
  if (!block || block.length !== SETTINGS_BLOCK_SIZE) fail('settingsBlock must be 82 hex digits');

  const bounce = script.bounce ?? { x: 0, y: 0 };
  const host = new Host({
    policy: script.pick?.policy ?? 'lowest',
    seed: script.pick?.seed ?? 0,
    resolveBounce: () => [bounce.x | 0, bounce.y | 0],
    logging: record,
  });
  const hash = new StateHash();
  const files = new FileTable();
  for (const [name, hex] of Object.entries(script.files ?? {})) files.put(name, bytesOfHex(hex));
  const namedFiles = new Set();
  const x = core.x;
  const object = core.createHost(host);
  const settings = core.settingsFromBlock(block);
  let instance = 0;
  try {
    if (!object || !settings) fail('the movement does not load settingsBlock (its version byte must be 0)');
    const start = script.object ?? {};
    for (const key of ['x', 'y', 'bounceFirst', 'bounceSecond']) core.setObjectField(object, key, start[key] ?? 0);
    instance = x.InstanceCreate(settings);
    if (!instance) fail('no memory for the instance');
    x.InstanceInitialise(instance, settings, object);

    const trace = [];
    const results = [];
    let frames = 0;
    for (const [index, step] of (script.steps ?? []).entries()) {
      switch (step.do) {
        case 'step':
          x.InstanceStepFrame(instance, object);
          hashFrame(core, hash, object, instance, host);
          frames++;
          if (record) trace.push(traceRow(core, frames, object, instance, host));
          break;
        case 'input':
          x.HostSetInput(object, step.player, step.bits);
          break;
        case 'timeScaling':
          x.HostSetTimeScaling(object, step.on ? 1 : 0, doubleOfHex(step.coefficient));
          break;
        case 'setObject':
          if (!OBJECT_FIELDS.includes(step.field)) fail(`step ${index}: unknown field ${step.field}`);
          core.setObjectField(object, step.field, step.value);
          break;
        case 'call': {
          if (!(step.slot >= FIRST_OPERATION_SLOT && step.slot <= LAST_OPERATION_SLOT)) fail(`step ${index}: slot ${step.slot}`);
          const [a = 0, b = 0] = step.args ?? [];
          results.push(x.InstanceCall(instance, object, step.slot, a, b));
          hash.addResult(results[results.length - 1]);
          break;
        }
        case 'control': {
          if (step.code !== SAVE_STATE && step.code !== LOAD_STATE) fail(`step ${index}: control code ${step.code}`);
          namedFiles.add(step.file);
          const mode = step.code === SAVE_STATE ? 'write' : 'read';
          const handle = core.openFiles.openFile(files, step.file, mode);
          try {
            results.push(x.InstanceControl(instance, object, step.code, handle));
            hash.addResult(results[results.length - 1]);
          } finally {
            core.openFiles.close(handle);
          }
          break;
        }
        default:
          fail(`step ${index}: unknown "do" ${step.do}`);
      }
    }
    const fileHex = {};
    for (const name of namedFiles) fileHex[name] = hexOfBytes(files.bytes(name));
    return { format: REPLAY_FORMAT, trace, calls: host.calls, results, files: fileHex, stateHash: hash.hex() };
  } finally {
    if (instance) x.InstanceDestroy(instance);
    if (settings) x.SettingsDestroy(settings);
    if (object) core.destroyHost(object);
  }
}
