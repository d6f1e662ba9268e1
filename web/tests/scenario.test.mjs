// The page's reader and writer of the simulator's scenarios, and the recorder
// that turns a flight into one, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { MODULE_DEFAULTS as DEFAULTS, pageModule } from './browser.mjs';

const { readScenario, writeScenario, heldBits, timeScalingAt } = await pageModule('scenario.js');
const { FlightRecorder } = await pageModule('recorder.js');

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '../..');

function scenarioFiles() {
  return ['examples', 'emu/scenarios'].flatMap((dir) =>
    readdirSync(join(ROOT, dir)).filter((f) => f.endsWith('.json')).map((f) => join(ROOT, dir, f)));
}

test('every scenario of the repository reads, and reads the same after the page writes it', () => {
  let read = 0;
  for (const file of scenarioFiles()) {
    const json = JSON.parse(readFileSync(file, 'utf8'));
    if (typeof json.settings === 'string') {
      assert.throws(() => readScenario(json, DEFAULTS), /settings: a settings block file cannot be opened from the page/);
      continue;
    }
    if ((json.operations ?? []).some((op) => 'path' in op)) {
      assert.throws(() => readScenario(json, DEFAULTS), /\.path: a state file cannot be opened from the page/);
      continue;
    }
    const plan = readScenario(json, DEFAULTS);
    const again = readScenario(JSON.parse(JSON.stringify(writeScenario(plan))), DEFAULTS);
    // Frame by frame the written scenario holds the same inputs and time scaling.
    for (let frame = 1; frame <= plan.frames; frame++) {
      assert.deepEqual(timeScalingAt(again, frame), timeScalingAt(plan, frame), `${file} frame ${frame}`);
      for (let player = 0; player < 4; player++) assert.equal(heldBits(again, player, frame), heldBits(plan, player, frame));
    }
    assert.deepEqual({ ...again, inputs: [] }, { ...plan, inputs: [] }, file);
    read++;
  }
  assert.ok(read >= 5, `${read} scenarios read`);
});

test('a bad scenario is refused with the field at fault and what was expected', () => {
  const cases = [
    [{ frames: 0 }, 'frames: expected an integer from 1 to 100000, got 0'],
    [{ frame: 10 }, 'frame: unknown field; expected one of title, frames, settings'],
    [{ settings: { thrust: 5 } }, 'settings.thrust: unknown field'],
    [{ settings: { initialDirections: [8, 32] } }, 'settings.initialDirections[1]: expected an integer from 0 to 31, got 32'],
    [{ settings: { thrusterButton: 'fire3' } }, 'settings.thrusterButton: expected "up", "fire1", "fire2" or a number, got "fire3"'],
    [{ inputs: [{ from: 5, to: 4, hold: ['up'] }] }, 'inputs[0].to: expected an integer from 5 to 100000, got 4'],
    [{ inputs: [{ player: 0, hold: ['jump'] }] }, 'inputs[0].hold[0]: expected one of up, down, left, right, fire1, fire2, got "jump"'],
    [{ operations: [{ frame: 3, do: 'PlaceAt', args: [1] }] }, 'operations[0].args: expected 2 integers (x, y) for PlaceAt, got a list'],
    [{ operations: [{ frame: 3, do: 'Fly' }] }, 'operations[0].do: expected control, save, load, setObject or one of PlaceAt'],
    [{ operations: [{ frame: 3, do: 'control', code: 'Jump' }] }, 'operations[0].code: expected a control code number or one of SetThrust'],
    [{ operations: [{ frame: 3, do: 'ControlEntry', args: [4112, 0] }] }, 'operations[0].args[0]: expected a code other than save and load'],
    [{ operations: [{ frame: 3, do: 'save' }] }, 'operations[0].file: missing; expected the name of the file'],
    [{ operations: [{ frame: 3, do: 'save', file: 'path:x.state' }] }, 'operations[0].file: expected a name that does not start with "path:"'],
    [{ timeScaling: [] }, 'timeScaling: expected "off", a coefficient'],
  ];
  for (const [json, message] of cases) {
    assert.throws(() => readScenario(json, DEFAULTS), (error) => error.message.startsWith(message), JSON.stringify(json));
  }
});

test('a recorded flight becomes held-key ranges, a trimmed time scaling list and operations within its frames', () => {
  const recorder = new FlightRecorder({
    settings: DEFAULTS, start: { x: 480, y: 300 }, pick: 'random', seed: 3, bounce: { x: 0, y: 0, first: 0, second: 0 },
  });
  const off = { on: false, coefficient: 1 };
  const fast = { on: true, coefficient: 1.5 };
  const frames = [[1, off], [1, off], [5, off], [0, fast], [0, fast], [4, fast]];
  frames.forEach(([bits, scaling], i) => {
    if (i === 2) recorder.operation({ do: 'save', file: 'saved-state' });
    recorder.frame([bits, 0, 0, 0], scaling);
    if (i === 4) recorder.operation({ do: 'PlaceAtY', args: [5] });
  });
  recorder.operation({ do: 'load', file: 'saved-state' }); // after the last frame
  const { plan, leftOut } = recorder.plan('test');
  assert.equal(leftOut, 1);
  const json = writeScenario(plan);
  assert.deepEqual(json.inputs, [
    { player: 0, from: 1, to: 2, hold: ['up'] },
    { player: 0, from: 3, to: 3, hold: ['up', 'left'] },
    { player: 0, from: 6, to: 6, hold: ['left'] },
  ]);
  assert.deepEqual(json.timeScaling, [1, 1, 1, 1.5]);
  assert.deepEqual(json.operations, [{ frame: 3, do: 'save', file: 'saved-state' }, { frame: 6, do: 'PlaceAtY', args: [5] }]);
  assert.deepEqual(json.host, { pick: 'random', seed: 3 });
  assert.equal(json.frames, 6);
});

test('a flight that loads a state saved outside it cannot become a scenario', () => {
  const recorder = new FlightRecorder({ settings: DEFAULTS, start: { x: 0, y: 0 }, pick: 'lowest', seed: 0, bounce: { x: 0, y: 0, first: 0, second: 0 } });
  assert.throws(() => recorder.plan('empty'), /fly at least one frame/);
  recorder.frame([0, 0, 0, 0], { on: false, coefficient: 1 });
  recorder.operation({ do: 'save', file: 'saved-state' });
  recorder.replacedFromOutside('saved-state');
  recorder.operation({ do: 'load', file: 'saved-state' });
  recorder.frame([0, 0, 0, 0], { on: false, coefficient: 1 });
  assert.throws(() => recorder.plan('outside'), /frame 2 loads a state that was not saved during this flight/);
});
