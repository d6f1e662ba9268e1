// Flights and scenarios between the page and the native simulator: a flight
// flown in the page with the keys, live settings changes, edges, time scaling,
// saves and loads is saved as a scenario, which `torvane sim` must run to the
// page's own trace, frame for frame; the page's Test flight flies its settings
// as `torvane sim` flies a settings file or a block; and the repository's
// example scenarios, opened in the page, fly there exactly as the simulator runs
// them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chooseFile, openPlayground, scenarioFiles, SETTING, SITE_DIR } from './browser.mjs';
import { flyLegs, setAmount } from './flight.mjs';
import { schemaRefusals } from './schemas.mjs';
import { doubleOfHex } from '../site/js/hex.js';

const {
  deceleration, gravityDirections, gravityStrength, initialDirections, player, rotationSpeed, thrusterButton, thrustPower,
} = SETTING;
const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SIM = process.env.TORVANE_SIM ?? join(ROOT, 'build/native-release/sim/torvane');
const OUT = join(SITE_DIR, '..', 'browser-test', 'flights');
const FIELDS = ['frame', 'X', 'Y', 'direction', 'speed', 'code', 'x', 'y', 'vx', 'vy'];

// The simulator's trace of a scenario file; its doubles read back to the very bits.
function simulatorTrace(scenarioFile, name) {
  const traceFile = join(OUT, `${name}.trace.json`);
  execFileSync(SIM, ['sim', scenarioFile, '--trace', traceFile]);
  // A NaN or an infinity comes as a string: the 16 hex digits of its bits.
  const number = (value) => (typeof value === 'string' ? doubleOfHex(value) : value);
  return JSON.parse(readFileSync(traceFile, 'utf8')).trace.map((row) =>
    Object.fromEntries(FIELDS.map((field) => [field, number(row[field])])));
}

// Every field of every frame the same, doubles to the bit (NaN equal to NaN).
function assertSameTrace(pageRows, simRows, what) {
  assert.equal(pageRows.length, simRows.length, `${what}: frames`);
  simRows.forEach((sim, i) => {
    const page = Object.fromEntries(FIELDS.map((field) => [field, pageRows[i][field]]));
    for (const field of FIELDS)
      assert.ok(Object.is(page[field], sim[field]), `${what}, frame ${sim.frame}, ${field}: page ${page[field]}, simulator ${sim[field]}`);
  });
}

describe('flights and scenarios replay between the page and the simulator', () => {
  let browser;
  let page;
  before(async () => {
    assert.ok(existsSync(SIM), `${SIM} is missing: build the native-release preset's torvane`);
    mkdirSync(OUT, { recursive: true });
    browser = await openPlayground();
    page = browser.page;
  });
  after(async () => {
    if (browser) assert.deepEqual(browser.errors, []);
    await browser?.close();
  });

  test('a flight saved as a scenario runs in the simulator to the page\'s own trace', async () => {
    const rows = [];
    const fly = async (legs) => rows.push(...(await flyLegs(page, legs)));
    await page.selectOption('#preset', 'drone');
    await page.selectOption('#pick-policy', 'random');
    // Three allowed initial directions: the host's seeded pick chooses one.
    for (const direction of [4, 12]) await page.click(`.setting[data-key="${initialDirections}"] circle[data-direction="${direction}"]`);
    await fly([{ keys: ['ArrowUp', 'ArrowLeft'], frames: 60 }, { keys: ['ArrowUp'], frames: 40 }]);

    await page.selectOption('#edges', 'wrap');
    const gravitySpot = (direction) => page.click(`.setting[data-key="${gravityDirections}"] circle[data-direction="${direction}"]`);
    await gravitySpot(16); // down or left: the host picks one
    await gravitySpot(24); // left only
    await setAmount(page, gravityStrength, 300); // the live operation clamps it to 250
    await setAmount(page, rotationSpeed, 45);
    await page.check('#time-scaled');
    await page.fill('#coefficient', '1.5');
    await fly([{ keys: ['ArrowUp', 'ArrowRight'], frames: 80 }, { keys: [], frames: 40 }]);

    await page.keyboard.press('KeyS');
    await fly([{ keys: ['ArrowUp'], frames: 30 }]);
    await page.keyboard.press('KeyL');
    await page.selectOption('#edges', 'bounce');
    await setAmount(page, thrustPower, 90);
    await setAmount(page, deceleration, 5);
    await fly([{ keys: ['ArrowUp', 'ArrowRight'], frames: 100 }, { keys: ['ArrowDown'], frames: 20 }]);

    await page.selectOption(`.setting[data-key="${player}"] select`, '1'); // the keys now steer player 2's byte
    await page.uncheck('#time-scaled');
    await page.selectOption('#edges', 'floor');
    await gravitySpot(24);
    await gravitySpot(16); // down again
    await fly([{ keys: ['ArrowLeft', 'ArrowUp'], frames: 30 }, { keys: [], frames: 150 }]);
    assert.equal(rows.length, 550);
    assert.equal(rows.at(-1).frame, 550);

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-flight')]);
    assert.equal(download.suggestedFilename(), 'torvane-flight.json');
    const file = join(OUT, 'flight.json');
    writeFileSync(file, readFileSync(await download.path()));
    const scenario = JSON.parse(readFileSync(file, 'utf8'));
    assert.equal(scenario.frames, 550);
    assert.deepEqual(schemaRefusals([['scenario.schema.json', readFileSync(file, 'utf8')]]), []);
    assert.equal(scenario.host.pick, 'random');
    const kinds = new Set(scenario.operations.map((op) => op.code ?? op.do));
    for (const kind of ['PlaceAtX', 'PlaceAtY', 'BounceBack', 'ApplySpeed', 'SetGravityDirection', 'SetThrust',
      'ApplyGravityStrength', 'ApplyRotationSpeed', 'ApplyDeceleration', 'save', 'load', 'setObject'])
      assert.ok(kinds.has(kind), `the flight did ${kind}: ${[...kinds]}`);
    assert.ok(scenario.operations.every((op) => op.frame >= 1 && op.frame <= scenario.frames), 'operations within the frames');
    assert.ok(Array.isArray(scenario.timeScaling) && scenario.timeScaling.includes(1.5));
    assert.match(await page.textContent('#file-status'), /Saved torvane-flight.json: 550 frames/);

    assertSameTrace(rows, simulatorTrace(file, 'flight'), 'the saved flight');
  });

  test('Test flight flies the panel\'s settings on the standard test flight, as torvane sim flies settings alone', async () => {
    const flight = JSON.parse(readFileSync(join(ROOT, 'examples/standard/test-flight.json'), 'utf8'));
    await page.selectOption('#preset', 'drone');
    await page.selectOption('#pick-policy', 'random'); // the test flight's host picks the lowest, as the simulator's does
    for (const direction of [4, 12]) await page.click(`.setting[data-key="${initialDirections}"] circle[data-direction="${direction}"]`);
    await setAmount(page, rotationSpeed, 45);
    await setAmount(page, thrustPower, 300); // beyond the slider
    await page.selectOption(`.setting[data-key="${thrusterButton}"] select`, '2'); // the flight holds every thruster button
    const settings = await page.evaluate(() => window.playground.values());

    await page.click('#test-flight');
    assert.match(await page.textContent('#file-status'), new RegExp(`^Test flight: these settings on the standard test flight, ${flight.frames} frames`));
    const rows = await page.evaluate((n) => window.playground.advance(n), flight.frames + 5);
    assert.ok(await page.evaluate(() => window.playground.paused()), 'the page pauses at the test flight\'s end');
    assert.match(await page.textContent('#flight-status'), new RegExp(`Scenario finished after ${flight.frames} frames`));
    assert.deepEqual(await page.evaluate(() => window.playground.values()), settings, 'the tuning is the same after it');
    assert.equal(await page.inputValue('#pick-policy'), 'random');

    // The simulator flies the same settings, as a settings file and as the page's block, to the same trace.
    const settingsFile = join(OUT, 'test-flight.settings.json');
    writeFileSync(settingsFile, JSON.stringify(settings));
    assertSameTrace(rows, simulatorTrace(settingsFile, 'test-flight-settings'), 'the test flight of a settings file');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-block')]);
    const blockFile = join(OUT, 'test-flight.bin');
    writeFileSync(blockFile, readFileSync(await download.path()));
    assertSameTrace(rows, simulatorTrace(blockFile, 'test-flight-block'), 'the test flight of a block');
    assert.ok(rows.some((row) => row.code === 7) && rows.some((row) => row.direction !== rows[0].direction), 'it thrust and turned');
    await page.keyboard.press('KeyP');
  });

  // Scenarios whose settings are a block file beside them cannot be opened in a page.
  const examples = scenarioFiles(join(ROOT, 'examples'))
    .filter((file) => typeof JSON.parse(readFileSync(file, 'utf8')).settings !== 'string');
  for (const file of examples) {
    const name = basename(file);
    test(`${name} opened in the page flies as the simulator runs it`, async () => {
      const json = JSON.parse(readFileSync(file, 'utf8'));
      assert.match(await chooseFile(page, '#scenario-file', file), /Opened the scenario/);
      const frames = json.frames ?? 100;
      const rows = await page.evaluate((n) => window.playground.advance(n), frames + 5);
      assert.ok(await page.evaluate(() => window.playground.paused()), 'the page pauses at the scenario\'s end');
      assert.match(await page.textContent('#flight-status'), new RegExp(`Scenario finished after ${frames} frames`));
      assertSameTrace(rows, simulatorTrace(file, name.replace('.json', '')), name);

      // Saved again from the page, the flight is the same scenario for the simulator.
      const again = join(OUT, `again-${name}`);
      writeFileSync(again, (await page.evaluate(() => window.playground.scenario())).text);
      assertSameTrace(rows, simulatorTrace(again, `again-${name.replace('.json', '')}`), `${name} saved again`);
      await page.keyboard.press('KeyP');
    });
  }

  test('a scenario of one frame and one operation is counted so in every line about it', async () => {
    const scenario = { frames: 1, operations: [{ frame: 1, do: 'Halt', args: [0] }] };
    const file = { name: 'one.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(scenario)) };
    assert.equal(await chooseFile(page, '#scenario-file', file), 'Opened the scenario: 1 frame.');
    assert.match(await page.textContent('#flight-status'), /^Flying the scenario: 1 frame; /);
    await page.evaluate(() => window.playground.advance(2));
    assert.match(await page.textContent('#flight-status'), /^Scenario finished after 1 frame\. /);
    await Promise.all([page.waitForEvent('download'), page.click('#export-flight')]);
    assert.match(await page.textContent('#file-status'), /^Saved torvane-flight\.json: 1 frame, 1 operation\. /);
    await page.keyboard.press('KeyP');
  });

  test('a scenario the page cannot fly is refused with the field at fault', async () => {
    const cases = [
      ['{"frames": 10, "inputs": [{"hold": ["jump"]}]}', /Not a scenario: inputs\[0\]\.hold\[0\]: expected one of up, down, left, right, fire1, fire2, got "jump"/],
      ['{"frames": 10,}', /Not a scenario: line 1, column 15: not valid JSON/],
      ['{"settings": "blocks/heavy.bin"}', /settings: a settings block file cannot be opened from the page/],
    ];
    for (const [text, message] of cases) {
      const status = await chooseFile(page, '#scenario-file', { name: 'bad.json', mimeType: 'application/json', buffer: Buffer.from(text) });
      assert.match(status, message);
    }
  });
});
