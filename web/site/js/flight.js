// One flight: the page's host with one object, settings and an instance on it,
// from Initialise to the last frame. Everything the host does to the movement
// goes through step() and perform(), which the recorder follows, so the flight
// can be saved as a scenario and replayed by the simulator.
import { Host } from './host.js';
import { FlightRecorder } from './recorder.js';
import { CONTROL_CODES, HOST_PLAYERS, INSTANCE_OPERATIONS, MOTION } from './host-contract.js';

const SLOT_OF = Object.fromEntries(INSTANCE_OPERATIONS.map((o) => [o.name, o.slot]));
const FILE_CODES = { save: [CONTROL_CODES.SaveState, 'write'], load: [CONTROL_CODES.LoadState, 'read'] };

export class Flight {
  #core;
  #files;
  #host;
  #recorder;
  #object = 0;
  #settings = 0;
  #instance = 0;
  #frame = 0;
  #code = 0;

  // config: { settings, start: {x, y}, pick, seed, bounce: {x, y, first, second} };
  // files: the page's file table, which outlives a flight.
  constructor(core, config, files) {
    this.#core = core;
    this.#files = files;
    this.#host = new Host({
      policy: config.pick,
      seed: config.seed,
      logging: false,
      resolveBounce: () => [config.bounce.x, config.bounce.y],
    });
    this.#object = core.createHost(this.#host);
    this.#settings = this.#object ? core.createSettings(config.settings) : 0;
    this.#instance = this.#settings ? core.x.InstanceCreate(this.#settings) : 0;
    if (!this.#instance) {
      this.destroy();
      throw new Error('the movement could not be created (out of memory)');
    }
    const object = this.#object;
    core.setObjectField(object, 'x', config.start.x);
    core.setObjectField(object, 'y', config.start.y);
    core.setObjectField(object, 'bounceFirst', config.bounce.first);
    core.setObjectField(object, 'bounceSecond', config.bounce.second);
    core.x.InstanceInitialise(this.#instance, this.#settings, object);
    this.#recorder = new FlightRecorder(config);
  }

  destroy() {
    const core = this.#core;
    if (this.#instance) core.x.InstanceDestroy(this.#instance);
    if (this.#settings) core.x.SettingsDestroy(this.#settings);
    if (this.#object) core.destroyHost(this.#object);
    this.#instance = this.#settings = this.#object = 0;
  }

  // Frames stepped so far.
  get frame() {
    return this.#frame;
  }

  objectFields() {
    return this.#core.objectFields(this.#object);
  }

  // The movement's own state now: sub-pixel position, velocity, turn credit, ...
  state() {
    return this.#core.instanceState(this.#instance);
  }

  // One host frame: the players' input bytes and the time scaling, StepFrame, and
  // the row a trace holds for it (the object and the movement right after the step).
  step(inputBytes, timeScaling) {
    const core = this.#core;
    const object = this.#object;
    this.#recorder.frame(inputBytes, timeScaling);
    for (let p = 0; p < HOST_PLAYERS; p++) core.x.HostSetInput(object, p, inputBytes[p] ?? 0);
    core.x.HostSetTimeScaling(object, timeScaling.on ? 1 : 0, timeScaling.coefficient);
    core.x.InstanceStepFrame(this.#instance, object);
    this.#frame++;
    this.#code = this.#host.lastReportCode;
    return this.row();
  }

  row() {
    const fields = this.objectFields();
    const code = this.#code;
    return {
      frame: this.#frame, X: fields.x, Y: fields.y, direction: fields.direction, speed: fields.speed, code,
      player: fields.player, ...this.state(), thrusting: code === MOTION.report_thrusted,
    };
  }

  // An operation between frames, in the scenario's form (scenario.js); returns the
  // movement's result (0 for operations without one).
  perform(op) {
    const core = this.#core;
    const object = this.#object;
    const instance = this.#instance;
    this.#recorder.operation(op);
    if (op.do === 'setObject') {
      core.setObjectField(object, op.field, op.value);
      return 0;
    }
    if (op.do === 'control') return core.x.InstanceControl(instance, object, op.code, op.value);
    if (FILE_CODES[op.do]) {
      const [code, mode] = FILE_CODES[op.do];
      const handle = core.openFiles.openFile(this.#files, op.file, mode);
      try {
        return core.x.InstanceControl(instance, object, code, handle);
      } finally {
        core.openFiles.close(handle);
      }
    }
    const [a = 0, b = 0] = op.args;
    return core.x.InstanceCall(instance, object, SLOT_OF[op.do], a, b);
  }

  // The direction the host picks from a mask of allowed ones, as it does for Initialise.
  pick(mask) {
    return this.#host.pick(mask);
  }

  // How the host picks from here on: 'lowest', 'highest' or 'random'.
  setPickPolicy(policy) {
    this.#host.policy = policy;
  }

  // True once the recording holds as many frames as a scenario runs.
  get recordingFull() {
    return this.#recorder.full;
  }

  // A file's contents came from outside the flight (a state file opened from disk).
  fileReplaced(name) {
    this.#recorder.replacedFromOutside(name);
  }

  // The flight so far as a scenario plan, and how many operations after its last
  // frame were left out (recorder.js).
  recordedPlan(title) {
    return this.#recorder.plan(title);
  }
}
