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
  // config: { settings, start: {x, y}, pick, seed, bounce: {x, y, first, second} };
  // files: the page's file table, which outlives a flight.
  constructor(core, config, files) {
    this.core = core;
    this.config = structuredClone(config);
    this.files = files;
    this.host = new Host({
      policy: config.pick,
      seed: config.seed,
      logging: false,
      resolveBounce: () => [config.bounce.x, config.bounce.y],
    });
    this.object = core.createHost(this.host);
    this.settings = this.object ? core.createSettings(config.settings) : 0;
    this.instance = this.settings ? core.x.InstanceCreate(this.settings) : 0;
    if (!this.instance) {
      this.destroy();
      throw new Error('the movement could not be created (out of memory)');
    }
    core.setObjectField(this.object, 'x', config.start.x);
    core.setObjectField(this.object, 'y', config.start.y);
    core.setObjectField(this.object, 'bounceFirst', config.bounce.first);
    core.setObjectField(this.object, 'bounceSecond', config.bounce.second);
    core.x.InstanceInitialise(this.instance, this.settings, this.object);
    this.frame = 0;
    this.code = 0;
    this.recorder = new FlightRecorder(config);
  }

  destroy() {
    const { core } = this;
    if (this.instance) core.x.InstanceDestroy(this.instance);
    if (this.settings) core.x.SettingsDestroy(this.settings);
    if (this.object) core.destroyHost(this.object);
    this.instance = this.settings = this.object = 0;
  }

  objectFields() {
    return this.core.objectFields(this.object);
  }

  // One host frame: the players' input bytes and the time scaling, StepFrame, and
  // the row a trace holds for it (the object and the movement right after the step).
  step(inputBytes, timeScaling) {
    const { core, object } = this;
    this.recorder.frame(inputBytes, timeScaling);
    for (let p = 0; p < HOST_PLAYERS; p++) core.x.HostSetInput(object, p, inputBytes[p] ?? 0);
    core.x.HostSetTimeScaling(object, timeScaling.on ? 1 : 0, timeScaling.coefficient);
    core.x.InstanceStepFrame(this.instance, object);
    this.frame++;
    this.code = this.host.lastReportCode;
    return this.row();
  }

  row() {
    const fields = this.objectFields();
    const state = this.core.instanceState(this.instance);
    return {
      frame: this.frame, X: fields.x, Y: fields.y, direction: fields.direction, speed: fields.speed, code: this.code,
      player: fields.player, ...state, thrusting: this.code === MOTION.report_thrusted,
    };
  }

  // An operation between frames, in the scenario's form (scenario.js); returns the
  // movement's result (0 for operations without one).
  perform(op) {
    const { core, object, instance } = this;
    this.recorder.operation(op);
    if (op.do === 'setObject') {
      core.setObjectField(object, op.field, op.value);
      return 0;
    }
    if (op.do === 'control') return core.x.InstanceControl(instance, object, op.code, op.value);
    if (FILE_CODES[op.do]) {
      const [code, mode] = FILE_CODES[op.do];
      const handle = core.openFiles.openFile(this.files, op.file, mode);
      try {
        return core.x.InstanceControl(instance, object, code, handle);
      } finally {
        core.openFiles.close(handle);
      }
    }
    const [a = 0, b = 0] = op.args;
    return core.x.InstanceCall(instance, object, SLOT_OF[op.do], a, b);
  }
}
