// The playground: one object flown with the keyboard on the movement's WebAssembly
// build, at the host's 60 frames a second, with its settings tuned live.
import { loadCore } from './core.js';
import { Host } from './host.js';
import { Keyboard, THRUSTER_KEYS } from './keyboard.js';
import { Renderer } from './renderer.js';
import { SettingsPanel } from './panel.js';
import { replayHostScript } from './host-script.js';
import { bytesOfHex, hexOfBytes } from './hex.js';
import { FileTable } from './files.js';
import {
  CONTROL_CODES as CONTROL, HOST_PLAYERS, INSTANCE_SLOTS as SLOT, SETTINGS_BLOCK_SIZE, STATE_RECORD_SIZE,
} from './host-contract.js';

const FRAME_MS = 1000 / 60;
const LONGEST_CATCH_UP_MS = 250; // after a stall, skip time rather than race through it
const THRUSTED = 7; // ReportMotionState's code for a frame with thrust

const STATE_FILE = 'saved-state';

const $ = (id) => document.getElementById(id);

class Playground {
  constructor(core) {
    this.core = core;
    this.renderer = new Renderer($('field'));
    this.width = this.renderer.width;
    this.height = this.renderer.height;
    this.values = core.defaultSettings();
    this.flight = null;
    this.frame = 0;
    this.paused = false;
    this.manual = false; // frames advance only when told (tests)
    this.playback = 1;
    this.edges = 'wrap';
    this.policy = 'lowest';
    this.resets = 0;
    this.timeScaling = { on: false, coefficient: 1 };
    this.lastCode = 0;
    this.files = new FileTable(); // the saved state record lives here

    this.panel = new SettingsPanel($('settings'), (key, value) => this.changeSetting(key, value));
    this.keyboard = new Keyboard(window, {
      KeyP: () => this.togglePause(),
      Period: () => this.stepOnce(),
      KeyR: () => this.reset(),
      KeyS: () => this.saveState(),
      KeyL: () => this.loadState(),
    });
    this.wireControls();
    this.panel.show(this.values);
    this.reset();
  }

  // ---- the flight ----

  // Settings from the panel, a fresh host object in the middle of the field, and
  // an instance initialised on it, as a host does when an object comes to life.
  reset() {
    this.destroyFlight();
    const { core } = this;
    const host = new Host({
      policy: this.policy,
      seed: ++this.resets,
      logging: false,
      resolveBounce: (x, y) => [Math.min(Math.max(x, 0), this.width - 1), Math.min(Math.max(y, 0), this.height - 1)],
    });
    const object = core.createHost(host);
    const settings = core.createSettings(this.values);
    const instance = object && settings ? core.x.InstanceCreate(settings) : 0;
    this.flight = { host, object, settings, instance };
    if (!instance) throw new Error('the movement could not be created (out of memory)');
    core.setObjectField(object, 'x', this.width / 2);
    core.setObjectField(object, 'y', this.height / 2);
    core.x.InstanceInitialise(instance, settings, object);
    this.applyTimeScaling();
    this.frame = 0;
    this.lastCode = 0;
    this.renderer.clearTrail();
    this.renderer.record(this.width / 2, this.height / 2, false, true);
  }

  destroyFlight() {
    if (!this.flight) return;
    const { core } = this;
    const { object, settings, instance } = this.flight;
    if (instance) core.x.InstanceDestroy(instance);
    if (settings) core.x.SettingsDestroy(settings);
    if (object) core.destroyHost(object);
    this.flight = null;
  }

  // One host frame: the input byte, StepFrame, then what the host does at the
  // field's edges.
  advance() {
    const { core } = this;
    const { object, instance, host } = this.flight;
    const { player } = core.objectFields(object);
    for (let p = 0; p < HOST_PLAYERS; p++) core.x.HostSetInput(object, p, p === player ? this.keyboard.bits : 0);
    core.x.InstanceStepFrame(instance, object);
    this.frame++;
    this.lastCode = host.lastReportCode;
    const jumped = this.keepInField();
    // The trail follows the sub-pixel position, so slow flight draws smooth lines.
    const { x, y } = core.instanceState(instance);
    this.renderer.record(x, y, this.lastCode === THRUSTED, jumped);
  }

  keepInField() {
    const { core } = this;
    const { object, instance } = this.flight;
    const { x, y } = core.objectFields(object);
    const inside = x >= 0 && x < this.width && y >= 0 && y < this.height;
    if (inside || this.edges === 'follow') return false;
    if (this.edges === 'bounce') {
      core.x.InstanceCall(instance, object, SLOT.BounceBack, 1, 0);
      return true;
    }
    const wrap = (value, size) => ((value % size) + size) % size;
    if (x < 0 || x >= this.width) core.x.InstanceCall(instance, object, SLOT.PlaceAtX, wrap(x, this.width), 0);
    if (y < 0 || y >= this.height) core.x.InstanceCall(instance, object, SLOT.PlaceAtY, wrap(y, this.height), 0);
    return true;
  }

  // A change reaches the running instance through the movement's own operations;
  // the initial speed and directions only matter when it comes to life.
  changeSetting(key, value) {
    this.values[key] = value;
    const { core } = this;
    const { object, instance, host } = this.flight;
    const live = {
      thrustPower: () => core.x.InstanceControl(instance, object, CONTROL.SetThrust, value),
      rotationSpeed: () => core.x.InstanceCall(instance, object, SLOT.ApplyRotationSpeed, value, 0),
      deceleration: () => core.x.InstanceCall(instance, object, SLOT.ApplyDeceleration, value, 0),
      gravityStrength: () => core.x.InstanceCall(instance, object, SLOT.ApplyGravityStrength, value, 0),
      gravityDirections: () => core.x.InstanceControl(instance, object, CONTROL.SetGravityDirection, host.pick(value)),
      thrusterButton: () => core.x.InstanceSetThrusterButton(instance, value),
      player: () => core.setObjectField(object, 'player', value),
    }[key];
    if (live) live();
    this.render();
  }

  // The state record goes through the control entry, as a controller would save
  // and restore it. Loading leaves the host object alone: the next frame writes
  // the restored position, while direction and speed stay as the object has them.
  saveState() {
    const saved = this.controlWithFile(CONTROL.SaveState, 'write');
    $('load-state').disabled = !saved;
    this.status(saved ? `State saved (${STATE_RECORD_SIZE} bytes).` : 'The state could not be saved.', !saved);
  }

  loadState() {
    if (this.files.bytes(STATE_FILE).length === 0) return;
    const loaded = this.controlWithFile(CONTROL.LoadState, 'read');
    this.status(loaded ? 'State loaded.' : 'The saved state could not be loaded.', !loaded);
    this.render();
  }

  controlWithFile(code, mode) {
    const { core } = this;
    const { object, instance } = this.flight;
    const handle = core.openFiles.openFile(this.files, STATE_FILE, mode);
    try {
      return core.x.InstanceControl(instance, object, code, handle) !== 0;
    } finally {
      core.openFiles.close(handle);
    }
  }

  applyTimeScaling() {
    const { on, coefficient } = this.timeScaling;
    this.core.x.HostSetTimeScaling(this.flight.object, on ? 1 : 0, coefficient);
  }

  // ---- controls ----

  togglePause() {
    this.paused = !this.paused;
    $('pause').textContent = this.paused ? 'Resume' : 'Pause';
    $('step').disabled = !this.paused;
    this.render();
  }

  stepOnce() {
    if (!this.paused) return;
    this.advance();
    this.render();
  }

  wireControls() {
    $('pause').addEventListener('click', () => this.togglePause());
    $('step').addEventListener('click', () => this.stepOnce());
    $('reset').addEventListener('click', () => this.reset());
    $('save-state').addEventListener('click', () => this.saveState());
    $('load-state').addEventListener('click', () => this.loadState());
    $('time-scaled').addEventListener('change', (e) => {
      this.timeScaling.on = e.target.checked;
      this.applyTimeScaling();
    });
    $('coefficient').addEventListener('input', (e) => {
      this.timeScaling.coefficient = Number(e.target.value);
      $('coefficient-value').textContent = this.timeScaling.coefficient.toFixed(2);
      this.applyTimeScaling();
    });
    $('playback').addEventListener('change', (e) => (this.playback = Number(e.target.value)));
    $('edges').addEventListener('change', (e) => {
      this.edges = e.target.value;
      this.renderer.clearTrail();
    });
    $('pick-policy').addEventListener('change', (e) => {
      this.policy = e.target.value;
      this.flight.host.policy = this.policy;
    });
    $('export-block').addEventListener('click', () => this.exportBlock());
    $('import-block').addEventListener('click', () => this.importBlock($('block-hex').value));
    $('defaults').addEventListener('click', () => {
      this.values = this.core.defaultSettings();
      this.panel.show(this.values);
      this.reset();
      this.status('Defaults restored.');
    });
    $('block-file').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      // A file of the block's size is the block itself; anything else is read as hex text.
      const block = bytes.length === SETTINGS_BLOCK_SIZE ? bytes : bytesOfHex(new TextDecoder().decode(bytes));
      this.importBytes(block);
      e.target.value = '';
    });
  }

  status(text, error = false) {
    const line = $('block-status');
    line.replaceChildren(text);
    line.classList.toggle('error', error);
  }

  // The block of the panel's settings, as hex and as a file to download.
  exportBlock() {
    const settings = this.core.createSettings(this.values);
    const block = this.core.settingsBlock(settings);
    this.core.x.SettingsDestroy(settings);
    const hex = hexOfBytes(block);
    $('block-hex').value = hex;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([block], { type: 'application/octet-stream' }));
    link.download = 'torvane-settings.bin';
    link.textContent = 'torvane-settings.bin';
    this.status('Exported. Download ');
    $('block-status').append(link);
    return hex;
  }

  importBlock(hex) {
    return this.importBytes(bytesOfHex(hex));
  }

  // The movement's own LoadBlock decides whether the block is acceptable.
  importBytes(bytes) {
    const settings = bytes ? this.core.settingsFromBlock(bytes) : null;
    if (!settings) {
      this.status(`Not a settings block: it must be ${SETTINGS_BLOCK_SIZE} bytes (${2 * SETTINGS_BLOCK_SIZE} hex digits) with version byte 0.`, true);
      return false;
    }
    this.values = this.core.settingsFields(settings);
    this.core.x.SettingsDestroy(settings);
    this.panel.show(this.values);
    this.reset();
    this.status('Imported; the object starts again with these settings.');
    return true;
  }

  // ---- drawing ----

  view() {
    const { core } = this;
    const { object, instance } = this.flight;
    const fields = core.objectFields(object);
    const state = core.instanceState(instance);
    return {
      X: fields.x, Y: fields.y, direction: fields.direction, speed: fields.speed, player: fields.player,
      ...state, frame: this.frame, code: this.lastCode, thrusting: this.lastCode === THRUSTED,
      paused: this.paused, follow: this.edges === 'follow',
    };
  }

  render() {
    const view = this.view();
    this.renderer.draw(view);
    const show = (id, text) => ($(id).textContent = text);
    show('out-X', view.X);
    show('out-Y', view.Y);
    show('out-direction', view.direction);
    show('out-speed', view.speed);
    show('out-frame', view.frame);
    show('out-x', view.x.toFixed(3));
    show('out-y', view.y.toFixed(3));
    show('out-vx', view.vx.toFixed(3));
    show('out-vy', view.vy.toFixed(3));
    show('out-v', Math.hypot(view.vx, view.vy).toFixed(3));
    show('out-accumulator', view.rotationAccumulator);
    for (const key of document.querySelectorAll('kbd[data-bit]'))
      key.classList.toggle('held', (this.keyboard.bits & Number(key.dataset.bit)) !== 0);
    show('thruster-key', THRUSTER_KEYS[this.values.thrusterButton] ?? THRUSTER_KEYS[0]);
    return view;
  }

  // Fixed steps of 1/60 s, however often the display refreshes.
  run() {
    let last = null;
    let pending = 0;
    const tick = (now) => {
      if (last !== null && !this.paused && !this.manual) {
        pending += Math.min(now - last, LONGEST_CATCH_UP_MS) * this.playback;
        while (pending >= FRAME_MS) {
          this.advance();
          pending -= FRAME_MS;
        }
      } else {
        pending = 0;
      }
      last = now;
      this.render();
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }
}

// The hook the browser tests drive the page through, frame by frame.
function testHook(playground) {
  return {
    manual(on = true) {
      playground.manual = on;
    },
    advance(frames = 1) {
      const rows = [];
      for (let i = 0; i < frames; i++) {
        playground.advance();
        rows.push(playground.view());
      }
      playground.render();
      return rows;
    },
    core: playground.core,
    view: () => playground.render(),
    values: () => ({ ...playground.values }),
    defaults: () => playground.core.defaultSettings(),
    replay: (script, options) => replayHostScript(playground.core, script, options),
    sameSettings(a, b) {
      const { core } = playground;
      const left = core.createSettings(a);
      const right = core.createSettings(b);
      const same = core.x.SettingsIsSame(left, right);
      core.x.SettingsDestroy(left);
      core.x.SettingsDestroy(right);
      return same === 1;
    },
  };
}

async function start() {
  try {
    const core = await loadCore();
    const playground = new Playground(core);
    window.playground = testHook(playground);
    playground.run();
  } catch (error) {
    document.body.insertAdjacentHTML('afterbegin', '<p class="status error" id="load-error"></p>');
    $('load-error').textContent = `The playground could not start: ${error.message}`;
    throw error;
  }
}

window.playgroundReady = start();
