// The JavaScript side of the WebAssembly build, without a browser: what the module
// imports, and the placement operations that depend on its own modf.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { pageModule, SETTING, WASM_FILE } from './browser.mjs';

const { gravityStrength, initialDirections, initialSpeed } = SETTING;

const { loadCore } = await pageModule('core.js');
const { Host } = await pageModule('host.js');

// The module computes its own math; it asks the page for nothing but the host's
// routines and file I/O (a C math import here would mean the browser's Math
// decides the movement's bits).
test('the module imports only the host routines and file I/O', () => {
  const module = new WebAssembly.Module(readFileSync(WASM_FILE));
  const imports = WebAssembly.Module.imports(module).map(({ module: from, name, kind }) => `${from}.${name} (${kind})`);
  assert.deepEqual(imports.sort(), [
    'file.read (function)',
    'file.write (function)',
    'host.finishMove (function)',
    'host.pickDirection (function)',
    'host.reportMotionState (function)',
    'host.resolveBouncePosition (function)',
  ]);
});

test('placing an object keeps its sub-pixel fraction with the sign modf gives', async () => {
  const core = await loadCore(readFileSync(WASM_FILE));
  const host = new Host();
  const object = core.createHost(host);
  // Speed 25 to the left, no gravity: the internal X goes 0, -2.5, -5, ...
  const settings = core.createSettings({
    ...core.defaultSettings(), [initialSpeed]: 25, [initialDirections]: 1 << 16, [gravityStrength]: 0,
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
