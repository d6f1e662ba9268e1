// The flight being flown, one host frame at a time. With the keys, the page's
// host writes the steering player's input byte and handles the field's edges;
// with a scenario, its plan gives each frame's inputs, time scaling and
// operations. Pause, single steps and the playback rate are kept here; the
// frame clock (frame-clock.js) drives it, and what it does is handed to `show`.
import { Flight } from './flight.js';
import { edgeOperations } from './edges.js';
import { heldBits, MAX_FRAMES, timeScalingAt } from './scenario.js';
import { liveNote, liveOperation } from './live-settings.js';
import { runFrameClock } from './frame-clock.js';
import { HOST_PLAYERS } from './host-contract.js';
import { counted } from './figures.js';

// Operations that put the object somewhere rather than fly it there: no trail to it.
const MOVES = new Set(['PlaceAt', 'PlaceAtX', 'PlaceAtY', 'BounceBack', 'load']);
const NO_BOUNCE = Object.freeze({ x: 0, y: 0, first: 0, second: 0 });

export class FlightLoop {
  #core;
  #files;
  #field;
  #tuning;
  #heldBits;
  #show;
  #flight = null;
  #plan = null; // a scenario being flown, or null while the keys steer
  #paused = false;
  #manual = false; // frames advance only when told (tests)
  #playback = 1;
  #resets = 0;

  // files: the page's file table, which outlives flights; field: { width, height };
  // tuning(): the tuning in force (tuning.js), read and never changed here;
  // heldBits(): the input byte of the keys held; show: { started(settings, state),
  // stepped(row, state, jumped), status(text), paused(on), redraw() }, where
  // `state` is the movement's own (Flight.state) and `jumped` marks a move that
  // was not flight (an edge, a placement, a load).
  constructor(core, files, { field, tuning, heldBits, show }) {
    this.#core = core;
    this.#files = files;
    this.#field = field;
    this.#tuning = tuning;
    this.#heldBits = heldBits;
    this.#show = show;
  }

  // A new flight from the tuning (or from a scenario's plan): a fresh host object
  // in the middle of the field and an instance initialised on it, as a host does
  // when an object comes to life.
  restart(plan = null) {
    this.#flight?.destroy();
    this.#plan = plan;
    const tuning = this.#tuning();
    const config = plan ?? {
      settings: tuning.settings,
      start: { x: this.#field.width / 2, y: this.#field.height / 2 },
      pick: tuning.pick,
      seed: ++this.#resets,
      bounce: NO_BOUNCE,
    };
    this.#flight = new Flight(this.#core, config, this.#files);
    this.#show.started(config.settings, this.#flight.state());
    this.#showStatus();
  }

  // A scenario's plan flown from its first frame, running.
  fly(plan) {
    this.restart(plan);
    if (this.#paused) this.togglePause();
  }

  // One host frame. With the keys: the steering player's input byte, StepFrame,
  // then what the host does at the field's edges. With a scenario: its
  // operations, inputs and time scaling for this frame, then StepFrame. Returns
  // the frame's trace row, or null once a scenario has run all its frames.
  advance() {
    const flight = this.#flight;
    const plan = this.#plan;
    const frame = flight.frame + 1;
    const tuning = this.#tuning();
    let jumped = false;
    let inputs;
    let timeScaling;
    if (plan) {
      if (frame > plan.frames) return this.#finishPlan();
      for (const { op } of plan.operations.filter((scheduled) => scheduled.frame === frame)) {
        flight.perform(op);
        jumped ||= MOVES.has(op.do);
      }
      inputs = Array.from({ length: HOST_PLAYERS }, (_, p) => heldBits(plan, p, frame));
      timeScaling = timeScalingAt(plan, frame);
    } else {
      const { player } = flight.objectFields();
      inputs = Array.from({ length: HOST_PLAYERS }, (_, p) => (p === player ? this.#heldBits() : 0));
      timeScaling = tuning.timeScaling;
    }
    const row = flight.step(inputs, timeScaling);
    if (row.frame === MAX_FRAMES) this.#showStatus();
    if (!plan) {
      for (const op of edgeOperations(tuning.edges, { x: row.X, y: row.Y }, this.#field)) {
        flight.perform(op);
        jumped = true;
      }
    }
    // The trail follows the sub-pixel position after the edges, so slow flight draws smooth lines.
    this.#show.stepped(row, flight.state(), jumped);
    return row;
  }

  #finishPlan() {
    if (!this.#paused) this.togglePause();
    this.#showStatus(`Scenario finished after ${counted(this.#plan.frames, 'frame')}. Reset (R) to fly with the keys again.`);
    return null;
  }

  #showStatus(text) {
    const plan = this.#plan;
    const recording = this.#flight.recordingFull
      ? `The recording holds the flight's first ${MAX_FRAMES} frames, as many as a scenario runs: Save as scenario writes those.`
      : 'The flight is recorded from its start: Save as scenario writes it for torvane sim.';
    this.#show.status(text ?? (plan
      ? `Flying the scenario${plan.title ? ` "${plan.title}"` : ''}: ${counted(plan.frames, 'frame')}; the keys do not steer it.`
      : recording));
  }

  // ---- what the host does between frames, for the settings and the files ----

  // A settings change carried to the flying object by the movement's own
  // operation; returns the note on what the object got (live-settings.js).
  applyLive(key, value) {
    const flight = this.#flight;
    const op = liveOperation(key, value, flight);
    flight.perform(op);
    return liveNote(key, value, op, flight.state());
  }

  setPickPolicy(policy) {
    this.#flight.setPickPolicy(policy);
  }

  get flyingScenario() {
    return this.#plan !== null;
  }

  // An operation in the scenario's form, recorded with the flight; the movement's result.
  perform(op) {
    return this.#flight.perform(op);
  }

  fileReplaced(name) {
    this.#flight.fileReplaced(name);
  }

  // The flight as a scenario plan, titled as the scenario it flies or else `title`.
  recordedPlan(title) {
    return this.#flight.recordedPlan(this.#plan?.title || title);
  }

  // ---- pause, steps and playback ----

  get paused() {
    return this.#paused;
  }

  togglePause() {
    this.#paused = !this.#paused;
    this.#show.paused(this.#paused);
  }

  stepOnce() {
    if (!this.#paused) return;
    this.advance();
    this.#show.redraw();
  }

  setManual(on) {
    this.#manual = on;
  }

  setPlayback(rate) {
    this.#playback = rate;
  }

  // Frames at the host's rate from now on, with the page drawn at every refresh.
  run() {
    runFrameClock({
      running: () => !this.#paused && !this.#manual,
      playback: () => this.#playback,
      step: () => this.advance(),
      draw: () => this.#show.redraw(),
    });
  }

  // ---- what is on screen ----

  // The frame's row with how to draw it: paused or not, and whether the camera
  // follows the object (a scenario has no edges: it always follows).
  view() {
    const { edges } = this.#tuning();
    return {
      ...this.#flight.row(), paused: this.#paused, follow: this.#plan !== null || edges === 'follow',
      edges: this.#plan ? 'follow' : edges,
    };
  }

  // The input byte the keys give the flight: none while a scenario flies.
  steeringBits() {
    return this.#plan ? 0 : this.#heldBits();
  }
}
