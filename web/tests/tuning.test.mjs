// The page's pure parts without a browser: the growing slider scale, a setting
// given as text (typed, or in the link), the tuning in the link, the undo history.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { MODULE_DEFAULTS as DEFAULTS, pageModule, SETTING, WASM_FILE } from './browser.mjs';

const { AmountScale, SLIDER_POSITIONS, LINEAR_TOP } = await pageModule('amount-scale.js');
const { defaultTuning, linkOfTuning, sameTuning, tuningOfLink } = await pageModule('tuning.js');
const { TuningHistory } = await pageModule('history.js');
const { applyOf, SETTINGS_PANEL } = await pageModule('settings-fields.js');
const { SETTINGS_FIELDS } = await pageModule('host-contract.js');
const { readSettingText } = await pageModule('setting-text.js');
const { loadReaders } = await pageModule('readers.js');
const {
  deceleration, gravityDirections, gravityStrength, initialDirections, player, rotationSpeed, thrusterButton, thrustPower,
} = SETTING;

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '../..');
const SIM = process.env.TORVANE_SIM ?? join(ROOT, 'build/native-release/sim/torvane');
const readers = await loadReaders(readFileSync(join(dirname(WASM_FILE), 'readers.wasm')));

test('the slider scale runs 0..250 one by one, then grows to the largest stored value', () => {
  for (const max of [4294967295, 2147483647]) {
    const scale = new AmountScale(max);
    assert.equal(scale.valueAt(0), 0);
    assert.equal(scale.valueAt(137), 137);
    assert.equal(scale.valueAt(LINEAR_TOP), 250);
    assert.equal(scale.valueAt(SLIDER_POSITIONS), max);
    let previous = -1;
    for (let position = 0; position <= SLIDER_POSITIONS; position++) {
      const value = scale.valueAt(position);
      assert.ok(value > previous, `position ${position} gives ${value}, not above ${previous}`);
      assert.equal(scale.positionOf(value), position, `${value} sits back at position ${position}`);
      previous = value;
    }
    // Values between positions sit at the nearest one; below 0 at the start.
    assert.equal(scale.positionOf(-5), 0);
    assert.ok(Math.abs(scale.valueAt(scale.positionOf(1000)) - 1000) / 1000 < 0.04);
  }
});

// Each text with the settings file it stands for, and what the settings hold
// after it (undefined: refused). Whatever the page says of a text, torvane says
// of that file.
const SETTING_TEXTS = [
  [thrustPower, '300', 300, 300],
  [thrustPower, ' 300 ', 300, 300],
  [thrustPower, '4294967295', 4294967295, 4294967295],
  [thrustPower, '-5', -5, 4294967291], // a file's -5, as the unsigned field holds it
  [gravityStrength, '4294967295', 4294967295, -1],
  [rotationSpeed, '-3', -3, -3],
  [deceleration, '20.0', 20.0, 20],
  [player, '3', 3, 3],
  [thrusterButton, 'fire2', 'fire2', 2],
  [thrusterButton, '1', 1, 1],
  [initialDirections, '0,3', [0, 3], 0b1001],
  [initialDirections, '8, 24', [8, 24], 0x1000100],
  [gravityDirections, '', [], 0],
  [gravityStrength, '99999999999', 99999999999],
  [thrustPower, '4294967296', 4294967296],
  [deceleration, '2.5', 2.5],
  [rotationSpeed, 'lots', 'lots'],
  [thrustPower, '', ''],
  [thrustPower, '+5', '+5'],
  [thrustPower, '007', '007'],
  [thrustPower, '1e400'],
  [thrusterButton, 'fire3', 'fire3'],
  [initialDirections, '40', [40]],
  [initialDirections, '8,up', [8, 'up']],
  [initialDirections, '8,', [8, '']],
];

test('a setting given as text is read as torvane reads a settings file with that value, and refused in its words', () => {
  const directory = mkdtempSync(join(tmpdir(), 'torvane-setting-'));
  const file = join(directory, 'typed.settings.json');
  try {
    for (const [name, text, ...row] of SETTING_TEXTS) {
      // 1e400 is no value JavaScript holds: the file is written as the text.
      const written = row.length ? JSON.stringify({ [name]: row[0] }) : `{"${name}": ${text}}`;
      const held = row[1];
      const read = readSettingText(readers, name, text);
      writeFileSync(file, written);
      const simulator = spawnSync(SIM, ['sim', file], { encoding: 'utf8' });
      if (held !== undefined) {
        assert.deepEqual(read, { value: held }, `${name}=${text}`);
        assert.equal(simulator.status, 0, `${written}: ${simulator.stderr}`);
      } else {
        assert.equal(read.value, undefined, `${name}=${text} is refused`);
        assert.equal(simulator.status, 1, written);
        assert.equal(`torvane: ${file}: ${read.error}\n`, simulator.stderr, `${name}=${text}`);
      }
    }
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
});

test('every setting of the contract reaches the flight live or by a new flight, and the panel shows it so', () => {
  for (const { name } of SETTINGS_FIELDS) assert.ok(['live', 'restart'].includes(applyOf(name)), `${name}: ${applyOf(name)}`);
  for (const { key, apply } of SETTINGS_PANEL) assert.equal(apply, applyOf(key), key);
});

test('a tuning survives its link, and a bad field in a link is named and keeps its default', () => {
  const tuning = defaultTuning(DEFAULTS);
  Object.assign(tuning.settings, { [thrustPower]: 4294967295, [rotationSpeed]: -3, [initialDirections]: 0b1001, [gravityDirections]: 0 });
  Object.assign(tuning, { edges: 'bounce', pick: 'random', timeScaling: { on: true, coefficient: 1.35 } });
  const link = linkOfTuning(tuning);
  assert.match(link, new RegExp(`${initialDirections}=0,3&`));
  assert.match(link, new RegExp(`${gravityDirections}=&`));
  assert.deepEqual(tuningOfLink(`#${link}`, defaultTuning(DEFAULTS), readers), { tuning, errors: [], more: 0 });
  // A link as the page has always written it: numbers, and masks as lists of directions.
  const written = `#${thrustPower}=60&${rotationSpeed}=-30&${initialDirections}=8&${gravityDirections}=8,24&${thrusterButton}=2`
    + `&${player}=1&${SETTING.trailingValue}=-7&edges=wrap&time=1.5&pick=highest`;
  assert.deepEqual(tuningOfLink(written, defaultTuning(DEFAULTS), readers), {
    tuning: {
      ...defaultTuning(DEFAULTS),
      settings: {
        ...DEFAULTS, [thrustPower]: 60, [rotationSpeed]: -30, [initialDirections]: 0x100, [gravityDirections]: 0x1000100,
        [thrusterButton]: 2, [player]: 1, [SETTING.trailingValue]: -7,
      },
      edges: 'wrap', timeScaling: { on: true, coefficient: 1.5 }, pick: 'highest',
    },
    errors: [],
    more: 0,
  });

  const { tuning: read, errors } = tuningOfLink(`#${thrustPower}=lots&${gravityStrength}=60&edges=sideways&${initialDirections}=8,40&time=9&colour=red`,
    defaultTuning(DEFAULTS), readers);
  assert.equal(read.settings[gravityStrength], 60);
  assert.equal(read.settings[thrustPower], 20);
  assert.equal(read.settings[initialDirections], 0x100);
  assert.equal(read.edges, 'floor');
  assert.deepEqual(errors.map((e) => e.split(':')[0]), [thrustPower, 'edges', `${initialDirections}[1]`, 'time', 'colour']);
  // A setting in the settings reader's words, as torvane says of a settings file.
  assert.equal(errors[0], `${thrustPower}: expected an integer from -2147483648 to 4294967295, got "lots"`);
  assert.match(errors[1], /expected one of wrap, bounce, floor, follow, got "sideways"/);
});

test('the goals ride in the link beside the settings, each as the author typed it', () => {
  const tuning = defaultTuning(DEFAULTS);
  tuning.goals.parts = { halfTurn: ['1s'], climb: ['15px/s2'], reach: ['300px/s', '2s', 'up'], hoverIdle: ['true'], sink: [''] };
  tuning.goals.tolerance = '10%';
  tuning.goals.prefer = ['climb', 'sink'];
  const link = linkOfTuning(tuning);
  // Only the goals asked for, in the format's order; prefer keeps only those.
  assert.match(link, /&goal\.halfTurn=1s&goal\.climb=15px%2Fs2&goal\.hoverIdle=true&goal\.reach=300px%2Fs%2C2s%2Cup&goal\.tolerance=10%25&goal\.prefer=climb$/);
  const { tuning: read, errors } = tuningOfLink(`#${link}`, defaultTuning(DEFAULTS), readers);
  assert.deepEqual(errors, []);
  assert.deepEqual(read.goals.parts, { halfTurn: ['1s'], climb: ['15px/s2'], reach: ['300px/s', '2s', 'up'], hoverIdle: ['true'] });
  assert.deepEqual([read.goals.tolerance, read.goals.prefer], ['10%', ['climb']]);
  assert.ok(sameTuning(read, { ...tuning, goals: { ...tuning.goals, parts: read.goals.parts, prefer: ['climb'] } }));
  const bad = tuningOfLink('#goal.clmb=15px%2Fs2&goal.prefer=climbing', defaultTuning(DEFAULTS), readers);
  assert.deepEqual(bad.errors.map((e) => e.split(':')[0]), ['goal.clmb', 'goal.prefer']);
});

test('undo and redo walk the history; a new change drops what was undone', () => {
  const tuning = (thrust) => ({ ...defaultTuning(DEFAULTS), settings: { ...DEFAULTS, [thrustPower]: thrust } });
  const history = new TuningHistory(tuning(20));
  assert.ok(history.push(tuning(30), sameTuning));
  assert.ok(!history.push(tuning(30), sameTuning), 'the same tuning again is no step');
  assert.ok(history.push(tuning(40), sameTuning));
  assert.equal(history.undo().settings[thrustPower], 30);
  assert.equal(history.undo().settings[thrustPower], 20);
  assert.equal(history.undo(), null);
  assert.equal(history.redo().settings[thrustPower], 30);
  history.push(tuning(99), sameTuning);
  assert.equal(history.redo(), null, 'the undone 40 is gone');
  assert.equal(history.undo().settings[thrustPower], 30);
});
