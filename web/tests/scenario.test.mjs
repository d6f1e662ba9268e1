// The page's readers (the simulator's own, readers.wasm), its writers of the
// simulator's scenarios and of goals files, held to the published schemas, and
// the recorder that turns a flight into a scenario, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { MODULE_DEFAULTS as DEFAULTS, pageModule, scenarioFiles, SETTING, WASM_FILE } from './browser.mjs';
import { schemaRefusals } from './schemas.mjs';

const { writeScenario, heldBits, timeScalingAt } = await pageModule('scenario.js');
const { loadReaders } = await pageModule('readers.js');
const { FlightRecorder } = await pageModule('recorder.js');
const { goalsFileText, goalsOfFileText } = await pageModule('goals-file.js');
const { emptyGoals } = await pageModule('goals.js');
const { SETTINGS_FIELDS } = await pageModule('host-contract.js');
const { ENUMS } = await pageModule('author-formats.js');

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '../..');
const SIM = process.env.TORVANE_SIM ?? join(ROOT, 'build/native-release/sim/torvane');
const READERS_FILE = join(dirname(WASM_FILE), 'readers.wasm');
const readers = await loadReaders(readFileSync(READERS_FILE));
const table = (name) => JSON.parse(readFileSync(join(ROOT, 'sim/tests', name), 'utf8'));

test('readers.wasm asks the page for nothing but system calls it refuses', () => {
  const module = new WebAssembly.Module(readFileSync(READERS_FILE));
  const imports = WebAssembly.Module.imports(module).map(({ module: from, name }) => `${from}.${name}`);
  // The readers hold plain settings (torvane/settings.h), never the module's objects, so
  // not even the platform's file routines of the saved state come along.
  assert.deepEqual(imports.filter((name) => !name.startsWith('wasi_snapshot_preview1.fd_')).sort(), []);
});

test('every scenario of the repository reads, and reads the same after the page writes it', () => {
  let read = 0;
  for (const file of [...scenarioFiles(join(ROOT, 'examples')), ...scenarioFiles(join(ROOT, 'emu/scenarios'))]) {
    const text = readFileSync(file, 'utf8');
    const json = JSON.parse(text);
    const { value: plan, error } = readers.scenario(text);
    if (typeof json.settings === 'string') {
      assert.match(error, /^settings: a settings block file cannot be opened from the page/, file);
      continue;
    }
    if ((json.operations ?? []).some((op) => 'path' in op)) {
      assert.match(error, /\.path: a state file cannot be opened from the page/, file);
      continue;
    }
    assert.equal(error, undefined, file);
    const again = readers.scenario(JSON.stringify(writeScenario(plan))).value;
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

test('the settings file beside the examples names its schema and holds the module\'s defaults', () => {
  const text = readFileSync(join(ROOT, 'examples/defaults.settings.json'), 'utf8');
  assert.equal(JSON.parse(text).$schema, 'settings.schema.json');
  assert.deepEqual(readers.settings(text), { value: DEFAULTS });
  // Only a file names its schema, not a scenario's settings.
  assert.match(readers.scenario(`{"settings": ${text}}`).error, /^settings\.\$schema: unknown field/);
  const { initialDirections, rotationSpeed, thrusterButton } = SETTING;
  const file = { [initialDirections]: [0, 8], [thrusterButton]: 'fire2', [rotationSpeed]: -3 };
  assert.deepEqual(readers.settings(JSON.stringify(file)).value,
    { ...DEFAULTS, [initialDirections]: 0x101, [thrusterButton]: 2, [rotationSpeed]: -3 });
});

// The malformed scenarios the simulator's tests hold to their messages: the page
// reads with the simulator's reader, so it refuses each with the simulator's
// very message, but where it cannot, as said here with what it says instead.
const text = (scenario) => JSON.stringify(scenario);
const PAGE_DIFFERS = [
  // The page opens one file: it reads no block or state file beside a scenario.
  [/^settings: a settings block file cannot be opened from the page/,
    text({ settings: 'a\nb.bin' }), text({ settings: 'missing.bin' }), text({ settings: '.' })],
  [/^operations\[0\]\.path: a state file cannot be opened from the page/,
    text({ operations: [{ frame: 3, do: 'load', path: 'missing.state' }] }), text({ operations: [{ frame: 3, do: 'load', path: '.' }] })],
  // The page opens a file as a scenario; the simulator tells a file's kind by its
  // content, and names one of no kind for what it looks like.
  [/^line 1, column 1: not valid JSON/, ''],
  [/^the file: expected an object/, text([1, 2])],
  [/^"o\\n\\u0007k": unknown field/, '{"o\\n\\u0007k": 1}'],
];

test('a bad scenario is refused with the simulator\'s message, naming the field and what was expected', () => {
  assert.ok(existsSync(SIM), `${SIM} is missing: build the native-release preset's torvane`);
  const differs = new Map(PAGE_DIFFERS.flatMap(([says, ...texts]) => texts.map((text) => [text, says])));
  const directory = mkdtempSync(join(tmpdir(), 'torvane-malformed-'));
  const file = join(directory, 'bad.json');
  try {
    let same = 0;
    for (const { text: given, scenario, message } of table('malformed_scenarios.json')) {
      const written = given ?? JSON.stringify(scenario);
      const page = readers.scenario(written).error ?? null;
      if (differs.has(written)) {
        assert.match(page ?? '', differs.get(written), written);
        differs.delete(written);
        continue;
      }
      writeFileSync(file, written);
      const simulator = spawnSync(SIM, ['script', file, '-o', join(directory, 'script.json')], { encoding: 'utf8' });
      assert.equal(simulator.status, 1, written);
      assert.ok(page !== null && page.includes(message), `${written}: the page says ${page}`);
      assert.equal(`torvane: ${file}: ${page}\n`, simulator.stderr, written);
      same++;
    }
    assert.deepEqual([...differs.keys()], [], 'cases the page is said to differ on that the table no longer holds');
    assert.ok(same >= 40, `${same} messages the same`);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
});

// The files of the values table (formats/values_table.json) that
// sim/tests/values_table_test.cpp runs through the native readers: each value as
// the only field of a file beside the row's others, and the files beyond what a
// schema says. Python's json writes them, which keeps 256.0 a float as the native
// test's JSON does (JavaScript would write 256): [kind, verdict, text, field, alone].
const VALUES_TABLE_FILES = `
import json, sys
table = json.load(open(sys.argv[1]))
files = [[kind, verdict, json.dumps({**row.get("with", {}), row["field"]: value}), row["field"], "with" not in row]
         for kind in ("goals", "settings") for row in table[kind] for verdict in ("takes", "refuses") for value in row[verdict]]
files += [["goals", "refuses", json.dumps(row["goals"]), None, False] for row in table["beyond_schema"]]
print(json.dumps(files))
`;

test('readers.wasm takes and refuses every file of the values table as torvane does, refusing in its words', () => {
  const python = spawnSync('/usr/bin/python3', ['-c', VALUES_TABLE_FILES, join(ROOT, 'formats/values_table.json')], { encoding: 'utf8' });
  assert.equal(python.status, 0, python.stderr);
  const files = JSON.parse(python.stdout);
  const settingNames = new Set(SETTINGS_FIELDS.map((field) => field.name));
  const goalKeys = new Set(ENUMS.goal);
  const directory = mkdtempSync(join(tmpdir(), 'torvane-values-'));
  try {
    const counted = { takes: 0, refuses: 0, said: 0 };
    for (const [kind, verdict, text, field, alone] of files) {
      const read = readers.read(kind, text);
      counted[verdict]++;
      if (verdict === 'takes') {
        assert.equal(read.error, undefined, `${kind}: ${text}`);
        continue;
      }
      assert.equal(read.value, undefined, `${kind}: ${text} is taken`);
      // torvane tells a file's kind by its content: one whose only field names both
      // a setting and a goal it may read as the other kind, where the page opens
      // it as the kind asked.
      if (alone && settingNames.has(field) && goalKeys.has(field)) continue;
      const file = join(directory, `bad.${kind}.json`);
      writeFileSync(file, text);
      const simulator = spawnSync(SIM, [kind === 'goals' ? 'tune' : 'sim', file], { encoding: 'utf8' });
      assert.equal(simulator.status, 1, text);
      assert.equal(`torvane: ${file}: ${read.error}\n`, simulator.stderr, text);
      counted.said++;
    }
    assert.ok(counted.takes >= 140 && counted.refuses >= 140 && counted.said >= 100, JSON.stringify(counted));
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
});

// Every goal the Goals panel has, each with a value it takes.
const EVERY_GOAL = {
  halfTurn: ['<=1s'], turn: ['0.25turn', '0.5s'], turnRate: ['90deg/s'], stepTime: ['10f'], gravity: ['24px/s2'],
  gravityDirection: ['down'], climb: ['hover'], hoverIdle: ['true'], sideways: ['<=60px/s2'], sink: ['10px/s2'],
  reach: ['300px/s', '1s', 'up'], stop: ['300px/s', '80px'], topSpeed: ['300px/s'], initialSpeed: ['120px/s'],
  initialDirection: ['up'], deceleration: ['3px/s2'], thrusterButton: ['fire1'], player: ['1'],
};

test('the goals files and scenarios the page writes are taken by the published schemas and by torvane\'s readers', () => {
  const goals = [{ ...emptyGoals(), parts: EVERY_GOAL, tolerance: '10%', prefer: ['climb', 'reach'] },
    { ...emptyGoals(), parts: { reach: ['300px/s', '1s'], stop: ['300px/s', '0.5s'] } }];
  for (const file of readdirSync(join(ROOT, 'examples')).filter((name) => name.endsWith('.goals.json')))
    goals.push(goalsOfFileText(readers, readFileSync(join(ROOT, 'examples', file), 'utf8')).goals);
  const files = goals.map((asked) => ['goals.schema.json', goalsFileText(asked)]);
  for (const [, text] of files) assert.equal(readers.goals(text).error, undefined, text);
  // Every example scenario the page opens, written again; its settings as a settings file holds them.
  for (const file of scenarioFiles(join(ROOT, 'examples'))) {
    const { value: plan } = readers.scenario(readFileSync(file, 'utf8'));
    if (!plan) continue;
    const written = writeScenario(plan);
    files.push(['scenario.schema.json', JSON.stringify(written)], ['settings.schema.json', JSON.stringify(written.settings)]);
  }
  assert.ok(files.length >= 10, `${files.length} files`);
  assert.deepEqual(schemaRefusals(files), []);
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
  assert.deepEqual(schemaRefusals([['scenario.schema.json', JSON.stringify(json)]]), []);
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
