// The JavaScript side of the WebAssembly build, without a browser: the modf the
// module imports, and the placement operations that depend on it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { MODULES_DIR, WASM_FILE } from './browser.mjs';

// The page's modules as the build assembles them, beside the contract's module it generates.
const site = (file) => import(pathToFileURL(join(MODULES_DIR, file)).href);
const { modfParts } = await site('math-imports.js');
const { loadCore } = await site('core.js');
const { Host } = await site('host.js');

test('modf answers as C does, signs of zero included', () => {
  const cases = [
    // value, integral part, fraction
    [2.5, 2, 0.5],
    [-2.5, -2, -0.5],
    [-3, -3, -0],
    [3, 3, 0],
    [-0, -0, -0],
    [0.75, 0, 0.75],
    [-0.75, -0, -0.75],
    [Infinity, Infinity, 0],
    [-Infinity, -Infinity, -0],
    [1e300, 1e300, 0],
    [-4503599627370497, -4503599627370497, -0], // beyond 2^52 every double is whole
    [-12.25, -12, -0.25],
  ];
  for (const [value, whole, fraction] of cases) {
    const parts = modfParts(value);
    assert.ok(Object.is(parts.whole, whole), `whole part of ${value}: ${parts.whole}`);
    assert.ok(Object.is(parts.fraction, fraction), `fraction of ${value}: ${parts.fraction}`);
  }
  const nan = modfParts(NaN);
  assert.ok(Number.isNaN(nan.whole) && Number.isNaN(nan.fraction));
});

test('placing an object keeps its sub-pixel fraction with the sign modf gives', async () => {
  const core = await loadCore(readFileSync(WASM_FILE));
  const host = new Host();
  const object = core.createHost(host);
  // Speed 25 to the left, no gravity: the internal X goes 0, -2.5, -5, ...
  const settings = core.createSettings({
    ...core.defaultSettings(), initialSpeed: 25, initialDirections: 1 << 16, gravityStrength: 0,
  });
  const instance = core.x.InstanceCreate(settings);
  core.x.InstanceInitialise(instance, settings, object);
  core.x.InstanceStepFrame(instance, object);
  assert.equal(core.instanceState(instance).x, -2.5);
  assert.equal(core.objectFields(object).x, -2);

  const PLACE_AT_X = 6;
  core.x.InstanceCall(instance, object, PLACE_AT_X, 100, 0);
  assert.equal(core.instanceState(instance).x, 99.5, 'old fraction -0.5 plus the new 100');
  assert.equal(core.objectFields(object).x, 100);

  // The object keeps the low 16 bits of a far placement, the movement all of it.
  core.x.InstanceCall(instance, object, PLACE_AT_X, 70000, 0);
  assert.equal(core.instanceState(instance).x, 70000.5);
  assert.equal(core.objectFields(object).x, 4464);

  core.x.InstanceDestroy(instance);
  core.x.SettingsDestroy(settings);
  core.destroyHost(object);
});
