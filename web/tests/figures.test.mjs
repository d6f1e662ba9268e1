// The page's conversions to authors' units (author-units.js, from the formats'
// unit table) and its figures, without a browser. The expected
// figures are worked out by hand from the motion model (0.1 px a frame per speed
// unit, 1/150 per thrust or gravity unit, 0.004 per deceleration unit, 100 turn
// credit a 1/32 turn) at 60 frames a second, so a wrong constant shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule, SETTING } from './browser.mjs';

const units = await pageModule('author-units.js');
const figures = await pageModule('figures.js');
const checks = await pageModule('file-checks.js');
const { SETTINGS_FIELDS } = await pageModule('host-contract.js');

const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual}, expected ${expected}`);

test('speeds, accelerations and turns in px/s, px/s² and °/s', () => {
  const cases = [
    // conversion, input, expected
    ['pxPerSecondOfSpeed', 1, 6], // one speed unit: 0.1 px a frame
    ['pxPerSecondOfSpeed', 250, 1500], // the host's cap
    ['pxPerSecond2OfPower', 20, 48], // 20/150 units a frame, every frame
    ['pxPerSecond2OfPower', 150, 360],
    ['pxPerSecond2OfDeceleration', 25, 36], // 0.1 units a frame, every frame
    ['degreesPerSecondOfRotation', 10, 67.5], // a 1/32 turn every 10 frames
    ['degreesPerSecondOfRotation', 100, 675],
    ['degreesOfDirection', 8, 90],
    ['degreesOfDirection', 24, 270],
    ['secondsOfFrames', 90, 1.5],
    ['framesOfSeconds', 1.5, 90],
    ['speedOfPxPerSecond', 1500, 250],
  ];
  for (const [name, input, expected] of cases) close(units[name](input), expected, `${name}(${input})`);
  assert.equal(figures.SPEED_CAP_PX_PER_SECOND, 1500);
});

test('each amount setting is described in its unit, the others have none', () => {
  const { deceleration, gravityStrength, initialDirections, initialSpeed, rotationSpeed, thrustPower } = SETTING;
  assert.equal(figures.settingMeaning(thrustPower, 20), '48 px/s² push');
  assert.equal(figures.settingMeaning(gravityStrength, 50), '120 px/s² pull');
  assert.equal(figures.settingMeaning(deceleration, 40), '57.6 px/s² brake');
  assert.equal(figures.settingMeaning(rotationSpeed, 30), '202.5 °/s turn');
  assert.equal(figures.settingMeaning(initialSpeed, 40), '240 px/s');
  assert.equal(figures.settingMeaning(initialDirections, 256), null);
  // Every amount the contract has, and only those, whatever their names.
  for (const { name, kind } of SETTINGS_FIELDS) assert.equal(figures.settingMeaning(name, 1) !== null, kind === 'amount', name);
  assert.equal(figures.formatNumber(-0.0001, 2), '0');
  assert.equal(figures.formatNumber(-1.25, 1), '-1.3');
});

test('a count and its noun agree, in the page\'s words about files', () => {
  const cases = [
    [figures.counted(1, 'frame'), '1 frame'],
    [figures.counted(2, 'frame'), '2 frames'],
    [figures.counted(0, 'operation'), '0 operations'],
    [checks.readHexText('a').error, '1 hex digit is an odd number: each byte takes two.'],
    [checks.readHexText('abc').error, '3 hex digits is an odd number: each byte takes two.'],
    [checks.blockProblem(new Uint8Array(1)), '1 byte: a settings block is exactly 41 bytes (82 hex digits).'],
    [checks.stateProblem(new Uint8Array(1)), '1 byte: a saved state is exactly 104 bytes.'],
    [checks.stateProblem(new Uint8Array(2)), '2 bytes: a saved state is exactly 104 bytes.'],
    [checks.blockOfFile(Uint8Array.of(0x80)).error, '1 byte, not hex text: a settings block file is exactly 41 bytes.'],
    [checks.blockOfFile(new Uint8Array(7).fill(0x80)).error, '7 bytes, not hex text: a settings block file is exactly 41 bytes.'],
  ];
  for (const [said, expected] of cases) assert.equal(said, expected);
});
