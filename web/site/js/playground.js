// The playground: one object flown with the keyboard on the movement's WebAssembly
// build, at the host's 60 frames a second, with its tuning changed live, undone,
// shared as a link, and its flights saved as scenarios the simulator replays.
import { loadCore } from './core.js';
import { Flight } from './flight.js';
import { Keyboard, THRUSTER_KEYS } from './keyboard.js';
import { Renderer } from './renderer.js';
import { SpeedGraph } from './graph.js';
import { SettingsPanel } from './panel.js';
import { applyOf } from './settings-fields.js';
import { edgeOperations } from './edges.js';
import { FileTable } from './files.js';
import { TuningHistory } from './history.js';
import { PRESETS, presetOf, presetSettings } from './presets.js';
import { defaultTuning, linkOfTuning, sameTuning, tuningOfLink } from './tuning.js';
import { heldBits, MAX_FRAMES, timeScalingAt } from './scenario.js';
import { liveNote, liveOperation, startNote } from './live-settings.js';
import { PageFiles } from './page-files.js';
import { replayHostScript } from './host-script.js';
import { HOST_PLAYERS } from './host-contract.js';
import { degreesOfDirection, formatNumber, pxPerSecond, secondsOfFrames } from './units.js';

const FRAME_MS = 1000 / 60;
const LONGEST_CATCH_UP_MS = 250; // after a stall, skip time rather than race through it
const MOVES = new Set(['PlaceAt', 'PlaceAtX', 'PlaceAtY', 'BounceBack', 'load']);

const $ = (id) => document.getElementById(id);

class Playground {
  constructor(core) {
    this.core = core;
    this.renderer = new Renderer($('field'));
    this.field = { width: this.renderer.width, height: this.renderer.height };
    this.graph = new SpeedGraph($('graph'));
    this.defaults = core.defaultSettings();
    this.files = new FileTable(); // the saved state lives here, across flights
    this.flight = null;
    this.plan = null; // a scenario being flown, or null while the keys steer
    this.paused = false;
    this.manual = false; // frames advance only when told (tests)
    this.playback = 1;
    this.resets = 0;

    const { tuning, errors } = this.tuningFromLink(location.hash);
    this.tuning = tuning;
    this.history = new TuningHistory(tuning);
    this.panel = new SettingsPanel($('settings'), (key, value, commit) => this.changeSetting(key, value, commit));
    this.keyboard = new Keyboard(document, {
      commands: {
        KeyP: () => this.togglePause(),
        Period: () => this.stepOnce(),
        KeyR: () => this.restart(),
        KeyS: () => this.files$.saveState(),
        KeyL: () => this.files$.loadState(),
      },
      shortcuts: { undo: () => this.undo(), redo: () => this.redo() },
      onChange: () => this.showKeys(),
    });
    this.files$ = new PageFiles(this);
    this.wireControls();
    this.showTuning();
    this.linkErrors(errors);
    this.restart();
  }

  // ---- the flight ----

  // A new flight from the tuning (or from a scenario's plan): a fresh host object
  // in the middle of the field and an instance initialised on it, as a host does
  // when an object comes to life. The flight before it stays as the ghost.
  restart(plan = null) {
    this.flight?.destroy();
    this.plan = plan;
    const config = plan ?? {
      settings: this.tuning.settings,
      start: { x: this.field.width / 2, y: this.field.height / 2 },
      pick: this.tuning.pick,
      seed: ++this.resets,
      bounce: { x: 0, y: 0, first: 0, second: 0 },
    };
    this.flight = new Flight(this.core, config, this.files);
    this.renderer.startFlight();
    this.graph.clear();
    const { x, y } = this.core.instanceState(this.flight.instance);
    this.renderer.record(x, y, false, true);
    for (const [key, value] of Object.entries(config.settings)) this.panel.note(key, startNote(key, value));
    this.flightStatus();
  }

  // One host frame. With the keys: the steering player's input byte, StepFrame,
  // then what the host does at the field's edges. With a scenario: its time
  // scaling, inputs and operations for this frame, then StepFrame. Returns the
  // frame's trace row, or null once a scenario has run all its frames.
  advance() {
    const { flight, plan } = this;
    const frame = flight.frame + 1;
    let moved = false;
    let inputs;
    let timeScaling;
    if (plan) {
      if (frame > plan.frames) return this.finishPlan();
      for (const { op } of plan.operations.filter((scheduled) => scheduled.frame === frame)) {
        flight.perform(op);
        moved ||= MOVES.has(op.do);
      }
      inputs = Array.from({ length: HOST_PLAYERS }, (_, p) => heldBits(plan, p, frame));
      timeScaling = timeScalingAt(plan, frame);
    } else {
      const { player } = flight.objectFields();
      inputs = Array.from({ length: HOST_PLAYERS }, (_, p) => (p === player ? this.keyboard.bits : 0));
      timeScaling = this.tuning.timeScaling;
    }
    const row = flight.step(inputs, timeScaling);
    if (row.frame === MAX_FRAMES) this.flightStatus();
    if (!plan) {
      for (const op of edgeOperations(this.tuning.edges, { x: row.X, y: row.Y }, this.field)) {
        flight.perform(op);
        moved = true;
      }
    }
    this.graph.add(row.speed, Math.hypot(row.vx, row.vy), row.direction);
    // The trail follows the sub-pixel position, so slow flight draws smooth lines.
    const { x, y } = this.core.instanceState(flight.instance);
    this.renderer.record(x, y, row.thrusting, moved);
    return row;
  }

  finishPlan() {
    if (!this.paused) this.togglePause();
    this.flightStatus(`Scenario finished after ${this.plan.frames} frames. Reset (R) to fly with the keys again.`);
    return null;
  }

  flightStatus(text) {
    const { flight, plan } = this;
    const recording = flight.recorder.full
      ? `The recording holds the flight's first ${MAX_FRAMES} frames, as many as a scenario runs: Save as scenario writes those.`
      : 'The flight is recorded from its start: Save as scenario writes it for torvane sim.';
    $('flight-status').textContent = text ?? (plan
      ? `Flying the scenario${plan.title ? ` "${plan.title}"` : ''}: ${plan.frames} frames; the keys do not steer it.`
      : recording);
  }

  // ---- the tuning ----

  tuningFromLink(hash) {
    const base = defaultTuning(this.defaults);
    return hash.length > 1 ? tuningOfLink(hash, base) : { tuning: base, errors: [] };
  }

  linkErrors(errors) {
    const line = $('link-errors');
    line.textContent = errors.length ? `The link's ${errors.join('; ')}. Those keep their defaults.` : '';
  }

  // A settings change from the panel. A live setting reaches the flying object at
  // once through the movement's own operations; the others start the flight
  // again when the change is made (not while a slider is still moving).
  changeSetting(key, value, commit) {
    this.tuning.settings[key] = value;
    if (applyOf(key) === 'live') this.applyLive(key);
    else if (commit) this.restart();
    if (commit) this.commit();
    this.render();
  }

  applyLive(key) {
    const value = this.tuning.settings[key];
    const op = liveOperation(key, value, this.flight.host);
    this.flight.perform(op);
    this.panel.note(key, liveNote(key, value, op, this.core.instanceState(this.flight.instance)));
  }

  // A whole tuning at once (undo, redo, a preset, a link, an imported block).
  setTuning(tuning, { restart = false } = {}) {
    const before = this.tuning;
    this.tuning = structuredClone(tuning);
    this.showTuning();
    const changed = Object.keys(tuning.settings).filter((key) => tuning.settings[key] !== before.settings[key]);
    if (restart || this.plan || changed.some((key) => applyOf(key) !== 'live')) this.restart();
    else for (const key of changed) this.applyLive(key);
    this.flight.host.policy = this.tuning.pick;
  }

  // The tuning as it stands becomes a step of the history and the page's link.
  commit() {
    this.history.push(this.tuning, sameTuning);
    this.showTuning();
  }

  undo() {
    const tuning = this.history.undo();
    if (tuning) this.setTuning(tuning);
    this.showTuning();
  }

  redo() {
    const tuning = this.history.redo();
    if (tuning) this.setTuning(tuning);
    this.showTuning();
  }

  showTuning() {
    const { tuning } = this;
    this.panel.show(tuning.settings);
    $('edges').value = tuning.edges;
    $('pick-policy').value = tuning.pick;
    $('time-scaled').checked = tuning.timeScaling.on;
    $('coefficient').value = String(tuning.timeScaling.coefficient);
    $('coefficient-value').textContent = tuning.timeScaling.coefficient.toFixed(2);
    $('undo').disabled = !this.history.canUndo();
    $('redo').disabled = !this.history.canRedo();
    const preset = presetOf(tuning, this.defaults);
    $('preset').value = preset ? preset.id : 'custom';
    $('preset-line').textContent = preset ? preset.line : 'Your own tuning: Copy link makes a link that brings it back.';
    this.writeLink();
  }

  writeLink() {
    const link = `#${linkOfTuning(this.tuning)}`;
    if (location.hash !== link) history.replaceState(null, '', link);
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
    $('reset').addEventListener('click', () => this.restart());
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    $('copy-link').addEventListener('click', () => this.copyLink());
    const preset = $('preset');
    for (const { id, name } of PRESETS) preset.append(new Option(name, id));
    preset.append(Object.assign(new Option('Custom tuning', 'custom'), { disabled: true }));
    preset.addEventListener('change', () => this.choosePreset(preset.value));
    const tuned = (change) => () => {
      change(this.tuning);
      this.commit();
      this.render();
    };
    $('time-scaled').addEventListener('change', tuned((t) => (t.timeScaling.on = $('time-scaled').checked)));
    $('coefficient').addEventListener('input', () => {
      this.tuning.timeScaling.coefficient = Number($('coefficient').value);
      $('coefficient-value').textContent = this.tuning.timeScaling.coefficient.toFixed(2);
    });
    $('coefficient').addEventListener('change', tuned((t) => (t.timeScaling.coefficient = Number($('coefficient').value))));
    $('edges').addEventListener('change', tuned((t) => (t.edges = $('edges').value)));
    $('pick-policy').addEventListener('change', tuned((t) => {
      t.pick = $('pick-policy').value;
      this.flight.host.policy = t.pick;
    }));
    $('playback').addEventListener('change', (e) => (this.playback = Number(e.target.value)));
    window.addEventListener('hashchange', () => this.followLink());
    // Sized now, not only when the observer first reports (a frame later, or more
    // on a busy machine), so the field never shows at the canvas's own 960 x 600.
    const frame = $('field-frame');
    this.renderer.fitInto(frame);
    new ResizeObserver(() => this.renderer.fitInto(frame)).observe(frame);
  }

  choosePreset(id) {
    const preset = PRESETS.find((p) => p.id === id);
    if (!preset) return;
    this.setTuning({ ...this.tuning, settings: presetSettings(preset, this.defaults), edges: preset.edges }, { restart: true });
    this.commit();
  }

  // A link pasted into the address bar of an open page.
  followLink() {
    if (location.hash === `#${linkOfTuning(this.tuning)}`) return;
    const { tuning, errors } = this.tuningFromLink(location.hash);
    this.linkErrors(errors);
    this.setTuning(tuning, { restart: true });
    this.commit();
  }

  async copyLink() {
    this.writeLink();
    const status = $('link-status');
    try {
      await navigator.clipboard.writeText(location.href);
      status.textContent = 'Link copied: it opens this page with these settings.';
    } catch {
      status.textContent = `Copy this link: ${location.href}`;
    }
  }

  // ---- drawing ----

  view() {
    const row = this.flight.row();
    return {
      ...row, paused: this.paused, follow: this.plan !== null || this.tuning.edges === 'follow',
      edges: this.plan ? 'follow' : this.tuning.edges,
    };
  }

  showKeys() {
    const bits = this.plan ? 0 : this.keyboard.bits;
    for (const key of document.querySelectorAll('kbd[data-bit]'))
      key.classList.toggle('held', (bits & Number(key.dataset.bit)) !== 0);
    $('input-byte').textContent = `0x${bits.toString(16).padStart(2, '0')}`;
  }

  render() {
    const view = this.view();
    this.renderer.draw(view);
    this.graph.draw();
    const show = (id, text) => ($(id).textContent = text);
    const v = Math.hypot(view.vx, view.vy);
    show('out-X', view.X);
    show('out-Y', view.Y);
    show('out-direction', view.direction);
    show('out-direction-deg', `${formatNumber(degreesOfDirection(view.direction))}°`);
    show('out-speed', view.speed);
    show('out-speed-px', `${formatNumber(pxPerSecond(view.speed), 1)} px/s`);
    show('out-v', v.toFixed(3));
    show('out-v-px', `${formatNumber(pxPerSecond(v), 1)} px/s`);
    show('out-x', view.x.toFixed(3));
    show('out-y', view.y.toFixed(3));
    show('out-vx', view.vx.toFixed(3));
    show('out-vy', view.vy.toFixed(3));
    show('out-velocity-px', `${formatNumber(pxPerSecond(view.vx), 1)}, ${formatNumber(pxPerSecond(view.vy), 1)} px/s`);
    show('out-accumulator', view.rotationAccumulator);
    show('out-frame', view.frame);
    show('out-time', `${formatNumber(secondsOfFrames(view.frame))} s`);
    show('thruster-key', THRUSTER_KEYS[this.flight.config.settings.thrusterButton] ?? THRUSTER_KEYS[0]);
    this.showKeys();
    return view;
  }

  // Fixed steps of 1/60 s, however often the display refreshes.
  run() {
    let last = null;
    let pending = 0;
    const tick = (now) => {
      if (last !== null && !this.paused && !this.manual) {
        pending += Math.min(now - last, LONGEST_CATCH_UP_MS) * this.playback;
        while (pending >= FRAME_MS && !this.paused) {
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
    // Trace rows of the frames, as the simulator's trace holds them.
    advance(frames = 1) {
      const rows = [];
      for (let i = 0; i < frames; i++) {
        const row = playground.advance();
        if (row) rows.push(row);
      }
      playground.render();
      return rows;
    },
    core: playground.core,
    view: () => playground.render(),
    values: () => ({ ...playground.tuning.settings }),
    tuning: () => structuredClone(playground.tuning),
    defaults: () => ({ ...playground.defaults }),
    paused: () => playground.paused,
    ghost: () => playground.renderer.ghost.map(({ x, y }) => [x, y]),
    scenario: () => playground.files$.flightScenarioText(),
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

// Starts the page on the module's bytes.
export function start(wasm) {
  window.playgroundReady = (async () => {
    try {
      const core = await loadCore(wasm);
      const playground = new Playground(core);
      window.playground = testHook(playground);
      playground.run();
    } catch (error) {
      document.body.insertAdjacentHTML('afterbegin', '<p class="status error" id="load-error"></p>');
      $('load-error').textContent = `The playground could not start: ${error.message}`;
      throw error;
    }
  })();
}
