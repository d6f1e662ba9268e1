// Records a flight as it is flown: per frame the input byte of each player and
// the time scaling the host held, and every operation the host carried out
// between frames. The record becomes a scenario plan (scenario.js) that the
// simulator runs to the very same trace.
import { HOST_PLAYERS } from './host-contract.js';
import { MAX_FRAMES, ScenarioError } from './scenario.js';

export class FlightRecorder {
  // `start`: { settings, start: {x, y}, pick, seed, bounce } of the flight.
  constructor({ settings, start, pick, seed, bounce }) {
    this.start = structuredClone({ settings, start, pick, seed, bounce });
    this.inputs = []; // per frame: the input bytes of players 0..HOST_PLAYERS-1
    this.coefficients = []; // per frame: the coefficient, 1 while time scaling is off
    this.scaled = false;
    this.operations = []; // { frame, op }: op comes just before the step of frame
    this.written = new Set(); // files saved within this flight
    this.problem = null; // why this flight cannot become a scenario
  }

  get frames() {
    return this.inputs.length;
  }

  get full() {
    return this.frames >= MAX_FRAMES;
  }

  // One host frame is about to step with these inputs and this time scaling.
  frame(inputBytes, timeScaling) {
    if (this.full) return;
    this.inputs.push(Uint8Array.from({ length: HOST_PLAYERS }, (_, p) => inputBytes[p] ?? 0));
    this.coefficients.push(timeScaling.on ? timeScaling.coefficient : 1);
    this.scaled ||= timeScaling.on;
  }

  // An operation carried out before the next frame.
  operation(op) {
    if (this.full) return;
    if (op.do === 'save') this.written.add(op.file);
    if (op.do === 'load' && !this.written.has(op.file))
      this.problem ??= `frame ${this.frames + 1} loads a state that was not saved during this flight, which a scenario cannot carry`;
    this.operations.push({ frame: this.frames + 1, op: structuredClone(op) });
  }

  // A file's contents came from elsewhere (a state file opened from disk).
  replacedFromOutside(file) {
    this.written.delete(file);
  }

  // The plan of frames 1..frames. Operations after the last frame changed
  // nothing in it and are left out; `leftOut` counts them.
  plan(title) {
    if (this.problem) throw new ScenarioError(`This flight cannot be saved as a scenario: ${this.problem}.`);
    if (this.frames === 0) throw new ScenarioError('Nothing to save yet: fly at least one frame.');
    const operations = this.operations.filter(({ frame }) => frame <= this.frames);
    return {
      plan: {
        title,
        frames: this.frames,
        ...structuredClone(this.start),
        coefficients: this.scaled ? trimmedCoefficients(this.coefficients) : [],
        inputs: heldRanges(this.inputs),
        operations,
      },
      leftOut: this.operations.length - operations.length,
    };
  }
}

// The last value holds after a list ends, so repeats at the end are dropped.
function trimmedCoefficients(list) {
  let end = list.length;
  while (end > 1 && Object.is(list[end - 1], list[end - 2])) end--;
  return list.slice(0, end);
}

// Runs of frames in which a player held the same buttons, in time order.
function heldRanges(inputs) {
  const ranges = [];
  for (let player = 0; player < HOST_PLAYERS; player++) {
    let run = null;
    inputs.forEach((bytes, index) => {
      const bits = bytes[player];
      if (run && run.bits === bits) {
        run.to = index + 1;
        return;
      }
      run = bits ? { player, from: index + 1, to: index + 1, bits } : null;
      if (run) ranges.push(run);
    });
  }
  return ranges.sort((a, b) => a.from - b.from || a.player - b.player);
}
