// The page's pure parts without a browser: the growing slider scale, typed
// amounts, the tuning in the link, the undo history.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MODULE_DEFAULTS as DEFAULTS, pageModule, SETTING } from './browser.mjs';

const { AmountScale, parseAmount, SLIDER_POSITIONS, LINEAR_TOP } = await pageModule('amount-scale.js');
const { defaultTuning, linkOfTuning, sameTuning, tuningOfLink } = await pageModule('tuning.js');
const { TuningHistory } = await pageModule('history.js');
const { applyOf, SETTINGS_PANEL } = await pageModule('settings-fields.js');
const { SETTINGS_FIELDS } = await pageModule('host-contract.js');
const { gravityDirections, gravityStrength, initialDirections, rotationSpeed, thrustPower } = SETTING;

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

test('typed amounts: whole numbers the field stores, anything else refused with the reason', () => {
  const unsigned = { min: 0, max: 4294967295 };
  const signed = { min: -2147483648, max: 2147483647 };
  assert.deepEqual(parseAmount(' 300 ', unsigned), { value: 300 });
  assert.deepEqual(parseAmount('-5', signed), { value: -5 });
  assert.deepEqual(parseAmount('4294967295', unsigned), { value: 4294967295 });
  const refused = [
    ['-5', unsigned, /-5 does not fit: expected a whole number from 0 to 4294967295/],
    ['99999999999', signed, /does not fit/],
    ['2.5', signed, /expected a whole number .* got "2.5"/],
    ['', signed, /got ""/],
    ['1e3', signed, /got "1e3"/],
  ];
  for (const [text, range, message] of refused) assert.match(parseAmount(text, range).error, message, text);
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
  assert.deepEqual(tuningOfLink(`#${link}`, defaultTuning(DEFAULTS)), { tuning, errors: [], more: 0 });

  const { tuning: read, errors } = tuningOfLink(`#${thrustPower}=-1&${gravityStrength}=60&edges=sideways&${initialDirections}=40&time=9&colour=red`,
    defaultTuning(DEFAULTS));
  assert.equal(read.settings[gravityStrength], 60);
  assert.equal(read.settings[thrustPower], 20);
  assert.equal(read.settings[initialDirections], 0x100);
  assert.equal(read.edges, 'floor');
  assert.deepEqual(errors.map((e) => e.split(':')[0]), [thrustPower, 'edges', initialDirections, 'time', 'colour']);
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
  const { tuning: read, errors } = tuningOfLink(`#${link}`, defaultTuning(DEFAULTS));
  assert.deepEqual(errors, []);
  assert.deepEqual(read.goals.parts, { halfTurn: ['1s'], climb: ['15px/s2'], reach: ['300px/s', '2s', 'up'], hoverIdle: ['true'] });
  assert.deepEqual([read.goals.tolerance, read.goals.prefer], ['10%', ['climb']]);
  assert.ok(sameTuning(read, { ...tuning, goals: { ...tuning.goals, parts: read.goals.parts, prefer: ['climb'] } }));
  const bad = tuningOfLink('#goal.clmb=15px%2Fs2&goal.prefer=climbing', defaultTuning(DEFAULTS));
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
