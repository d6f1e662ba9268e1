// The movement's WebAssembly build and the thin layer over its exports. The core
// runs inside the module; this file supplies what it imports (math, the host's
// four routines, file I/O) and names the numbered fields the exports use.
import { mathImports } from './math-imports.js';
import { OpenFiles } from './files.js';

// Field orders of the exports HostField/HostSetField, InstanceDouble,
// InstanceInteger and SettingsField.
export const OBJECT_FIELDS = ['x', 'y', 'player', 'direction', 'speed', 'bounceFirst', 'bounceSecond'];
export const STATE_DOUBLES = ['x', 'y', 'vx', 'vy', 'gx', 'gy', 'deceleration', 'thrust'];
export const STATE_INTEGERS = [
  'thrusterButton', 'rotationSpeed', 'rotationAccumulator', 'gravityStrength', 'gravityDirection',
  'halted', 'thrustRequest', 'turnRightRequest', 'turnLeftRequest',
];
// Block order: the nine settings, then the trailing value.
export const SETTINGS_KEYS = [
  'thrustPower', 'rotationSpeed', 'initialSpeed', 'initialDirections', 'deceleration',
  'gravityStrength', 'gravityDirections', 'player', 'thrusterButton', 'trailingValue',
];
// Fields the block stores as unsigned 32-bit values; the others are signed.
const UNSIGNED_SETTINGS = new Set(['thrustPower', 'initialDirections', 'deceleration', 'gravityDirections']);

export const SETTINGS_BLOCK_SIZE = 41;

export class Core {
  constructor(exports, hosts, openFiles) {
    this.x = exports;
    this.hosts = hosts;
    this.openFiles = openFiles;
  }

  get memory() {
    return this.x.memory.buffer;
  }

  // ---- settings ----
  defaultSettings() {
    const settings = this.x.SettingsCreate();
    const fields = this.settingsFields(settings);
    this.x.SettingsDestroy(settings);
    return fields;
  }

  createSettings(fields) {
    const values = SETTINGS_KEYS.map((key) => (fields[key] ?? 0) | 0);
    return this.x.SettingsFromFields(...values);
  }

  settingsFields(settings) {
    const fields = {};
    SETTINGS_KEYS.forEach((key, index) => {
      const bits = this.x.SettingsField(settings, index);
      fields[key] = UNSIGNED_SETTINGS.has(key) ? bits >>> 0 : bits;
    });
    return fields;
  }

  // New settings filled from a stored block by the movement's own LoadBlock; null
  // when it refuses the block.
  settingsFromBlock(bytes) {
    const settings = this.x.SettingsCreate();
    if (!settings) return null;
    const size = Math.min(bytes.length, this.x.TransferBufferSize());
    new Uint8Array(this.memory, this.x.TransferBuffer(), size).set(bytes.subarray(0, size));
    if (this.x.SettingsLoadBlock(settings, this.x.TransferBuffer(), bytes.length) !== 1) {
      this.x.SettingsDestroy(settings);
      return null;
    }
    return settings;
  }

  settingsBlock(settings) {
    const size = this.x.SettingsWriteBlock(settings, this.x.TransferBuffer());
    return new Uint8Array(this.memory, this.x.TransferBuffer(), size).slice();
  }

  // ---- host object ----
  // `answers` is the host: reportMotionState(code), pickDirection(mask),
  // resolveBouncePosition(x, y, first, second, zero, one, outX, outY) -> [x, y],
  // finishMove().
  createHost(answers) {
    const object = this.x.HostCreate();
    if (object) this.hosts.set(object, answers);
    return object;
  }

  destroyHost(object) {
    this.hosts.delete(object);
    this.x.HostDestroy(object);
  }

  objectFields(object) {
    const fields = {};
    OBJECT_FIELDS.forEach((key, index) => (fields[key] = this.x.HostField(object, index)));
    return fields;
  }

  setObjectField(object, key, value) {
    const index = OBJECT_FIELDS.indexOf(key);
    if (index < 0) throw new Error(`no object field ${key}`);
    this.x.HostSetField(object, index, value | 0);
  }

  // ---- instance ----
  instanceState(instance) {
    const state = {};
    STATE_DOUBLES.forEach((key, index) => (state[key] = this.x.InstanceDouble(instance, index)));
    STATE_INTEGERS.forEach((key, index) => (state[key] = this.x.InstanceInteger(instance, index)));
    state.rotationAccumulator >>>= 0;
    return state;
  }
}

async function fetchBytes(url) {
  if (typeof url !== 'string' && !(url instanceof URL)) return url; // bytes given
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
  return response.arrayBuffer();
}

export async function loadCore(source = new URL('../torvane.wasm', import.meta.url)) {
  let exports = null;
  const hosts = new Map();
  const openFiles = new OpenFiles();
  const memory = () => exports.memory;
  const hostOf = (object) => {
    const host = hosts.get(object);
    if (!host) throw new Error(`no host answers for object at ${object}`);
    return host;
  };
  const storeMoved = (address, moved) => new DataView(memory().buffer).setUint32(address, moved, true);

  const imports = {
    env: mathImports(memory),
    host: {
      reportMotionState: (object, code) => hostOf(object).reportMotionState(code) | 0,
      pickDirection: (object, mask) => hostOf(object).pickDirection(mask >>> 0) | 0,
      resolveBouncePosition(object, x, y, first, second, zero, one, outXAddress, outYAddress) {
        const view = new DataView(memory().buffer);
        const held = [view.getInt32(outXAddress, true), view.getInt32(outYAddress, true)];
        const [outX, outY] = hostOf(object).resolveBouncePosition(x, y, first, second, zero, one, ...held);
        view.setInt32(outXAddress, outX, true);
        view.setInt32(outYAddress, outY, true);
        return 0;
      },
      finishMove: (object) => hostOf(object).finishMove() | 0,
    },
    file: {
      write(handle, address, size, movedAddress) {
        const { ok, moved } = openFiles.write(memory().buffer, handle, address, size);
        storeMoved(movedAddress, moved);
        return ok;
      },
      read(handle, address, size, movedAddress) {
        const { ok, moved } = openFiles.read(memory().buffer, handle, address, size);
        storeMoved(movedAddress, moved);
        return ok;
      },
    },
  };
  const { instance } = await WebAssembly.instantiate(await fetchBytes(source), imports);
  exports = instance.exports;
  return new Core(exports, hosts, openFiles);
}
