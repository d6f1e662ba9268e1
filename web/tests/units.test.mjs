// The page's conversions to authors' units, without a browser. The expected
// figures are worked out by hand from the motion model (0.1 px a frame per speed
// unit, 1/150 per thrust or gravity unit, 0.004 per deceleration unit, 100 turn
// credit a 1/32 turn) at 60 frames a second, so a wrong constant shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './browser.mjs';

const units = await pageModule('units.js');

const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual}, expected ${expected}`);

test('speeds, accelerations and turns in px/s, px/s² and °/s', () => {
  const cases = [
    // conversion, input, expected
    ['pxPerSecond', 1, 6], // one speed unit: 0.1 px a frame
    ['pxPerSecond', 250, 1500], // the host's cap
    ['accelerationPxPerSecond2', 20, 48], // 20/150 units a frame, every frame
    ['accelerationPxPerSecond2', 150, 360],
    ['decelerationPxPerSecond2', 25, 36], // 0.1 units a frame, every frame
    ['degreesPerSecond', 10, 67.5], // a 1/32 turn every 10 frames
    ['degreesPerSecond', 100, 675],
    ['degreesOfDirection', 8, 90],
    ['degreesOfDirection', 24, 270],
    ['secondsOfFrames', 90, 1.5],
  ];
  for (const [name, input, expected] of cases) close(units[name](input), expected, `${name}(${input})`);
  assert.equal(units.SPEED_CAP_PX_PER_SECOND, 1500);
});

test('each amount setting is described in its unit, the others have none', () => {
  assert.equal(units.settingMeaning('thrustPower', 20), '48 px/s² push');
  assert.equal(units.settingMeaning('gravityStrength', 50), '120 px/s² pull');
  assert.equal(units.settingMeaning('deceleration', 40), '57.6 px/s² brake');
  assert.equal(units.settingMeaning('rotationSpeed', 30), '202.5 °/s turn');
  assert.equal(units.settingMeaning('initialSpeed', 40), '240 px/s');
  assert.equal(units.settingMeaning('initialDirections', 256), null);
  assert.equal(units.formatNumber(-0.0001, 2), '0');
  assert.equal(units.formatNumber(-1.25, 1), '-1.3');
});
