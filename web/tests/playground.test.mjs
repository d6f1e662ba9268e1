// The playground in Debian's chromium, frame by frame through the page's test hook.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chooseFile, MODULE_DEFAULTS as DEFAULTS, openPlayground, SETTING, SITE_DIR } from './browser.mjs';
import { flyScriptedFlight, setAmount } from './flight.mjs';

const {
  deceleration, gravityDirections, gravityStrength, initialDirections, initialSpeed, player, rotationSpeed, thrusterButton,
  thrustPower,
} = SETTING;

// The module's texts the panel shows for each setting, trimmed of the blank and
// colon the module's strings end with.
const ROWS = [
  [thrustPower, 'Power of thrust', 'Enter the strength of the reactor'],
  [initialSpeed, 'Initial speed', 'Enter the initial speed value'],
  [initialDirections, 'Initial direction', 'Choose the initial direction of the object'],
  [deceleration, 'Deceleration', 'Choose the deceleration factor'],
  [gravityStrength, 'Gravity strength', 'Choose the strength of the gravity'],
  [gravityDirections, 'Gravity direction', 'Choose the direction of the gravity'],
  [rotationSpeed, 'Rotation speed', 'Choose the rotation speed of the object'],
  [thrusterButton, 'Thruster', 'Choose the button to use to start the thruster'],
];
const THRUSTER_CHOICES = ['Up button', 'Fire 1 button', 'Fire 2 button'];
const GRAVITY_PER_FRAME = 20 / 150; // default gravity 20, applied as x (1/150)
const FLOOR_Y = 600 - 24;

// What the panel shows for each setting, read from the page itself.
async function panelShows(page) {
  return page.evaluate(() => {
    const shown = {};
    for (const row of document.querySelectorAll('.setting')) {
      const number = row.querySelector('input[type="text"]');
      const select = row.querySelector('select');
      const dial = row.querySelector('svg.dial');
      shown[row.dataset.key] = {
        label: row.querySelector('label').textContent,
        hint: row.querySelector('.hint').textContent,
        value: Number(number?.value ?? select?.value ?? dial.dataset.mask),
        choices: select ? [...select.options].map((o) => o.textContent) : null,
        note: row.querySelector('.note').textContent,
        unit: row.querySelector('.unit')?.textContent ?? null,
      };
    }
    return shown;
  });
}

const advance = (page, frames) => page.evaluate((n) => window.playground.advance(n), frames);
const view = (page) => page.evaluate(() => window.playground.view());
const values = (page) => page.evaluate(() => window.playground.values());
const reset = (page) => page.click('#reset');
const text = (page, selector) => page.textContent(selector);

describe('playground page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPlayground();
    page = browser.page;
  });
  after(async () => {
    assert.deepEqual(browser.errors, [], 'console errors over the whole run');
    await browser?.close();
  });

  test('opens on the module defaults with the module texts, and says why they cannot climb', async () => {
    assert.deepEqual(browser.errors, []);
    const shown = await panelShows(page);
    for (const [key, label, hint] of ROWS) {
      assert.equal(shown[key].label, label, `label of ${key}`);
      assert.equal(shown[key].hint, hint, `hint of ${key}`);
    }
    assert.deepEqual(shown[thrusterButton].choices, THRUSTER_CHOICES);
    assert.deepEqual(shown[player].choices, ['Player 1 (0 in files)', 'Player 2 (1 in files)', 'Player 3 (2 in files)', 'Player 4 (3 in files)']);
    for (const [key, value] of Object.entries(DEFAULTS)) if (shown[key]) assert.equal(shown[key].value, value, `default of ${key}`);
    assert.equal(await page.inputValue('#preset'), 'defaults');
    assert.match(await text(page, '#preset-line'), /Thrust 20 exactly cancels gravity 20 .* hovers but never climbs/);
    // A new flight starts in the middle of the 960 x 600 field, heading up.
    await reset(page);
    const now = await view(page);
    assert.deepEqual([now.X, now.Y, now.direction, now.speed], [480, 300, 8, 0]);
  });

  test('left alone, the page advances frames by itself from requestAnimationFrame', async () => {
    await reset(page);
    await page.evaluate(() => window.playground.manual(false));
    await page.waitForFunction(() => window.playground.view().frame >= 5, null, { timeout: 10000 });
    await page.evaluate(() => window.playground.manual(true));
  });

  test('holding left turns one step on the tenth frame at rotation speed 10, and the held key shows', async () => {
    await reset(page);
    await page.keyboard.down('ArrowLeft');
    const rows = await advance(page, 12);
    assert.equal(await page.getAttribute('kbd[data-bit="4"]', 'class'), 'held');
    assert.equal(await text(page, '#input-byte'), '0x04');
    await page.keyboard.up('ArrowLeft');
    assert.deepEqual(rows.map((row) => row.direction), [8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9]);
    assert.deepEqual(rows.map((r) => r.rotationAccumulator), [10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10, 20]);
    assert.equal(await text(page, '#input-byte'), '0x00');
  });

  test('the game keys steer whatever control was touched last; they never reach that control', async () => {
    const controls = [
      ['slider', `.setting[data-key="${gravityStrength}"] input[type="range"]`, (p) => p.inputValue(`.setting[data-key="${gravityStrength}"] input[type="range"]`)],
      ['checkbox', '#time-scaled', (p) => p.isChecked('#time-scaled')],
      ['select', '#edges', (p) => p.inputValue('#edges')],
      ['preset list', '#preset', (p) => p.inputValue('#preset')],
      ['button', '#pause', (p) => p.evaluate(() => window.playground.paused())],
    ];
    for (const [name, selector, state] of controls) {
      await reset(page);
      await page.focus(selector);
      const before = await state(page);
      await page.keyboard.down('ArrowLeft');
      const rows = await advance(page, 10);
      await page.keyboard.up('ArrowLeft');
      await page.keyboard.press('Space');
      assert.equal(rows.at(-1).direction, 9, `${name}: left turned the ship`);
      assert.deepEqual(await state(page), before, `${name}: the control kept its value`);
    }
    // P pauses after the checkbox was clicked.
    await page.click('#time-scaled');
    await page.click('#time-scaled');
    await page.keyboard.press('KeyP');
    assert.ok(await page.evaluate(() => window.playground.paused()));
    await page.keyboard.press('KeyP');
    assert.ok(!(await page.evaluate(() => window.playground.paused())));
  });

  test('while typing in a number field the keys are text; Enter hands them back; Space never scrolls', async () => {
    await reset(page);
    const field = `.setting[data-key="${gravityStrength}"] input[type="text"]`;
    await page.click(field);
    await page.keyboard.down('ArrowLeft');
    assert.equal((await advance(page, 10)).at(-1).direction, 8, 'no turn while the field has the keys');
    await page.keyboard.up('ArrowLeft');
    await page.press(field, 'Enter');
    await page.keyboard.down('ArrowLeft');
    assert.equal((await advance(page, 10)).at(-1).direction, 9);
    await page.keyboard.up('ArrowLeft');

    const prevented = await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('keydown', (event) => resolve(event.defaultPrevented), { once: true });
      document.querySelector('#reset').focus();
      document.querySelector('#reset').dispatchEvent(new KeyboardEvent('keydown', { code: 'Space', key: ' ', bubbles: true, cancelable: true }));
    }));
    assert.ok(prevented, 'Space on a focused button is held back from scrolling or pressing it');
  });

  test('holding up with the module defaults thrusts upward exactly against gravity', async () => {
    await reset(page);
    const falling = await advance(page, 30);
    await reset(page);
    await page.keyboard.down('ArrowUp');
    const thrusting = await advance(page, 30);
    await page.keyboard.up('ArrowUp');
    for (const [frame, row] of thrusting.entries()) {
      assert.equal(row.code, 7, `frame ${frame + 1} reports thrust`);
      const lift = falling[frame].vy - row.vy;
      assert.ok(Math.abs(lift - (frame + 1) * GRAVITY_PER_FRAME) < 1e-9, `upward push on frame ${frame + 1}: ${lift}`);
    }
    assert.ok(falling.at(-1).y > 300.5 && thrusting.at(-1).y < 300.001, 'the free object falls, the thrusting one hovers');
  });

  test('every preset sets its tuning; the drone and the lander climb, the tank brakes to a stop', async () => {
    const presets = await page.$$eval('#preset option:not([disabled])', (options) => options.map((o) => o.value));
    assert.deepEqual(presets, ['defaults', 'drone', 'lander', 'drifter', 'tank']);
    const climbs = {};
    for (const id of presets) {
      await page.selectOption('#preset', id);
      assert.equal(await page.inputValue('#preset'), id);
      assert.ok((await text(page, '#preset-line')).length > 40, `${id} explains itself`);
      await page.keyboard.down('ArrowUp');
      const rows = await advance(page, 90);
      await page.keyboard.up('ArrowUp');
      climbs[id] = 300 - rows.at(-1).Y;
      const coasting = await advance(page, 240);
      if (id === 'tank') assert.equal(coasting.at(-1).speed, 0, 'the tank stops by itself');
      if (id === 'drifter') assert.ok(coasting.at(-1).speed > 0, 'the drifter keeps going');
    }
    assert.ok(climbs.drone > 20 && climbs.lander > 20, `climbs ${JSON.stringify(climbs)}`);
    assert.ok(climbs.defaults <= 0, 'the defaults hover at best');
    // Changing one setting of a preset makes it a custom tuning.
    await setAmount(page, thrustPower, 61);
    assert.equal(await page.inputValue('#preset'), 'custom');
    await page.click('#defaults');
    assert.deepEqual(await values(page), DEFAULTS);
  });

  test('live settings reach the flying object at once; the others start the flight again', async () => {
    await page.selectOption('#preset', 'defaults');
    await advance(page, 20);
    await setAmount(page, gravityStrength, 0);
    const [first, ...rest] = await advance(page, 10);
    assert.ok(rest.every((row) => row.vy === first.vy), 'without gravity the vertical velocity stays');
    assert.ok(first.frame > 20, 'the flight went on');

    await page.selectOption(`.setting[data-key="${thrusterButton}"] select`, '1');
    assert.equal((await view(page)).frame, 0, 'a new thruster button starts the flight again');
    await page.keyboard.down('ArrowUp');
    assert.equal((await advance(page, 1))[0].code, 1, 'up no longer thrusts');
    await page.keyboard.up('ArrowUp');
    await page.keyboard.down('z');
    assert.equal((await advance(page, 1))[0].code, 7, 'fire 1 (Z) thrusts');
    await page.keyboard.up('z');
    assert.equal(await text(page, '#thruster-key'), 'Z');
    await page.click('#defaults');
  });

  test('values beyond the slider are honoured with a note or refused with a message, never clamped', async () => {
    await page.click('#defaults');
    // 1000 is stored and Initialise takes it; the live operation clamps, and says so.
    await setAmount(page, gravityStrength, 1000);
    let shown = (await panelShows(page))[gravityStrength];
    assert.equal(shown.value, 1000);
    assert.match(shown.note, /The flying object got 250: ApplyGravityStrength clamps .* Reset \(R\) to start with 1000/);
    await reset(page);
    assert.equal((await view(page)).gravityStrength, 1000);
    const position = Number(await page.inputValue(`.setting[data-key="${gravityStrength}"] input[type="range"]`));
    assert.ok(position > 250 && position < 500, `1000 sits on the growing part of the slider, at ${position}`);
    // The slider's far end is the largest stored value.
    await page.fill(`.setting[data-key="${thrustPower}"] input[type="range"]`, '500');
    assert.equal((await values(page))[thrustPower], 4294967295);
    assert.equal((await view(page)).frame, 0);

    const refusals = [
      // In the words torvane says them of a settings file with that value.
      [gravityStrength, '99999999999', `${gravityStrength}: expected an integer from -2147483648 to 4294967295, got 99999999999; the setting stays 1000.`],
      [thrustPower, '4294967296', `${thrustPower}: expected an integer from -2147483648 to 4294967295, got 4294967296; the setting stays 4294967295.`],
      [deceleration, '2.5', `${deceleration}: expected an integer from -2147483648 to 4294967295, got 2.5; the setting stays 0.`],
      [deceleration, 'lots', `${deceleration}: expected an integer from -2147483648 to 4294967295, got "lots"; the setting stays 0.`],
    ];
    for (const [key, typed, message] of refusals) {
      const before = (await values(page))[key];
      await setAmount(page, key, typed);
      shown = (await panelShows(page))[key];
      assert.equal(shown.note, message);
      assert.equal((await values(page))[key], before, `${key} unchanged`);
      assert.equal(await page.getAttribute(`.setting[data-key="${key}"] input[type="text"]`, 'aria-invalid'), 'true');
    }
    // A negative rotation speed is the module's to take, with what it means.
    await setAmount(page, rotationSpeed, -3);
    assert.match((await panelShows(page))[rotationSpeed].note, /Below 0 the turn credit wraps round/);
    assert.equal((await values(page))[rotationSpeed], -3);
    await page.click('#defaults');
  });

  test('undo and redo step through settings changes, and the link holds the tuning', async () => {
    await page.click('#defaults');
    await setAmount(page, thrustPower, 45);
    await setAmount(page, deceleration, 7);
    await page.selectOption('#edges', 'bounce');
    const hash = await page.evaluate(() => location.hash);
    assert.match(hash, new RegExp(`${thrustPower}=45&.*${deceleration}=7&.*edges=bounce`));
    await page.click('#undo');
    assert.equal(await page.inputValue('#edges'), 'floor');
    await page.keyboard.press('Control+z');
    assert.equal((await values(page))[deceleration], 0);
    assert.equal((await values(page))[thrustPower], 45);
    await page.keyboard.press('Control+Shift+z');
    await page.click('#redo');
    assert.deepEqual((await values(page)), { ...DEFAULTS, [thrustPower]: 45, [deceleration]: 7 });
    assert.equal(await page.evaluate(() => location.hash), hash);
    assert.ok(await page.isDisabled('#redo'));

    // A link pasted into the open page brings its tuning, and names what it could not read.
    await page.evaluate((hash) => (location.hash = hash), `#${gravityStrength}=60&edges=wrap&${rotationSpeed}=lots`);
    await page.waitForFunction((key) => window.playground.values()[key] === 60, gravityStrength);
    assert.equal(await page.inputValue('#edges'), 'wrap');
    assert.match(await text(page, '#link-errors'), new RegExp(`${rotationSpeed}: expected an integer .* got "lots"`));
    await page.click('#defaults');
  });

  test('the previous flight stays as a ghost; the graph and the readouts speak in units', async () => {
    await page.selectOption('#preset', 'drifter');
    await advance(page, 60);
    await reset(page);
    await advance(page, 30);
    const ghost = await page.evaluate(() => {
      const points = window.playground.ghost();
      const canvas = document.getElementById('field');
      const ratio = canvas.width / 960;
      const context = canvas.getContext('2d');
      // The first flight's second half lies beyond where the new one has been yet.
      const lit = points.slice(45).filter(([x, y]) => {
        const pixels = context.getImageData(Math.round(x * ratio) - 1, Math.round(y * ratio) - 1, 3, 3).data;
        for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 150) return true;
        return false;
      });
      return { points: points.length, lit: lit.length };
    });
    assert.equal(ghost.points, 61, 'the whole first flight, start included');
    assert.ok(ghost.lit >= 8, `${ghost.lit} of 16 points of the ghost's far half are drawn`);

    const now = await view(page);
    assert.equal(await text(page, '#out-speed-px'), `${now.speed * 6} px/s`);
    assert.match(await text(page, '#out-v-px'), /^240 px\/s$/);
    assert.equal(await text(page, '#out-direction-deg'), '45°');
    assert.match(await text(page, '#explain'), /never written above 250 \(1500 px\/s\).*Turn credit/s);
    assert.equal((await panelShows(page))[rotationSpeed].unit, '270 °/s turn');
    const graph = await page.evaluate(() => {
      const canvas = document.getElementById('graph');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let coloured = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 3] > 0) coloured++;
      return coloured;
    });
    assert.ok(graph > 500, `${graph} pixels drawn in the graph`);
  });

  test('the floor edge lands the object and stops it there; thrust lifts it off again', async () => {
    await page.selectOption('#preset', 'lander');
    const falling = await advance(page, 240);
    const landed = falling.findIndex((row) => row.Y === FLOOR_Y);
    assert.ok(landed > 0, 'it reaches the floor');
    for (const row of falling.slice(landed + 1)) assert.ok(row.Y <= FLOOR_Y + 1, `frame ${row.frame}: Y ${row.Y}`);
    const resting = await view(page);
    assert.equal(resting.Y, FLOOR_Y);
    assert.ok(resting.speed <= 1, `speed ${resting.speed} on the floor`);
    await page.keyboard.down('ArrowUp');
    const lifting = await advance(page, 60);
    await page.keyboard.up('ArrowUp');
    assert.ok(lifting.at(-1).Y < FLOOR_Y - 20, 'it lifts off');
  });

  test('the settings block: export and import round trip; refusals say what is wrong', async () => {
    await page.click('#defaults');
    const tuned = { [thrustPower]: 137, [rotationSpeed]: 55, [initialSpeed]: 12, [deceleration]: 9, [gravityStrength]: 31 };
    for (const [key, value] of Object.entries(tuned)) await setAmount(page, key, value);
    await page.click(`.setting[data-key="${initialDirections}"] circle[data-direction="3"]`);
    await page.click(`.setting[data-key="${gravityDirections}"] circle[data-direction="20"]`);
    await page.selectOption(`.setting[data-key="${thrusterButton}"] select`, '2');
    await page.selectOption(`.setting[data-key="${player}"] select`, '2');
    const chosen = await values(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-block')]);
    assert.equal(download.suggestedFilename(), 'torvane-settings.block');
    const file = readFileSync(await download.path());
    const hex = await page.inputValue('#block-hex');
    assert.equal(file.toString('hex'), hex);
    assert.equal(hex.slice(2, 10), '89000000', 'thrust power 137, little-endian, after the version byte');

    await page.click('#defaults');
    await page.fill('#block-hex', hex);
    await page.click('#import-block');
    assert.deepEqual(await values(page), chosen);
    assert.ok(await page.evaluate(([a, b]) => window.playground.sameSettings(a, b), [await values(page), chosen]));

    const refusals = [
      ['zz12', /"z" \(character 1\) is not a hex digit/],
      ['00'.repeat(40), /40 bytes: a settings block is exactly 41 bytes \(82 hex digits\)/],
      ['ff'.repeat(41), /The version byte \(the first\) is 255 \(0xff\): this module reads only version 0/],
      ['abc', /3 hex digits is an odd number/],
    ];
    for (const [typed, message] of refusals) {
      await page.fill('#block-hex', typed);
      await page.click('#import-block');
      assert.match(await text(page, '#file-status'), message, typed);
      assert.deepEqual(await values(page), chosen, 'nothing changed');
    }
    const status = await chooseFile(page, '#block-file', { name: 'short.bin', mimeType: 'application/octet-stream', buffer: Buffer.alloc(7, 0x80) });
    assert.match(status, /7 bytes, not hex text: a settings block file is exactly 41 bytes/);
    // A settings file opens in a block's place, read as torvane block reads it.
    const settingsFile = (text) => chooseFile(page, '#block-file', { name: 'ship.settings.json', mimeType: 'application/json', buffer: Buffer.from(text) });
    const misspelt = thrustPower.slice(0, -2) + thrustPower.at(-1); // one letter left out
    assert.match(await settingsFile(JSON.stringify({ [misspelt]: 5 })),
      new RegExp(`^Not a settings file: ${misspelt}: unknown field; did you mean ${thrustPower}\\?`));
    assert.deepEqual(await values(page), chosen, 'nothing changed');
    const opened = { $schema: 'settings.schema.json', [thrustPower]: 33, [initialDirections]: [0, 8] };
    assert.match(await settingsFile(JSON.stringify(opened)), /^Opened the settings file/);
    assert.deepEqual(await values(page), { ...DEFAULTS, [thrustPower]: 33, [initialDirections]: 0x101 }, 'over the module\'s defaults');
    await page.click('#defaults');
  });

  test('a saved state downloads as its 104 bytes and opens again into the flight', async () => {
    await reset(page);
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowLeft');
    const saved = (await advance(page, 40)).at(-1);
    await page.keyboard.press('KeyS');
    const later = (await advance(page, 30)).at(-1);
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('ArrowUp');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-state')]);
    const record = readFileSync(await download.path());
    assert.equal(record.length, 104);
    assert.equal(record.readDoubleLE(0), saved.x, 'the record starts with x');

    await page.click('#load-state');
    const restored = await view(page);
    for (const key of ['x', 'y', 'vx', 'vy', 'rotationAccumulator']) assert.equal(restored[key], saved[key], key);
    assert.equal(restored.direction, later.direction, 'a load leaves the host object\'s direction as it was');

    await reset(page);
    assert.match(await chooseFile(page, '#state-file', { name: 'state.bin', mimeType: 'application/octet-stream', buffer: record }), /State loaded/);
    assert.equal((await view(page)).vx, saved.vx, 'opening the file loads it');
    const status = await chooseFile(page, '#state-file', { name: 'state.bin', mimeType: 'application/octet-stream', buffer: record.subarray(0, 100) });
    assert.match(status, /Not a saved state: 100 bytes: a saved state is exactly 104 bytes/);
  });

  test('the allocator gives null when memory runs out and reuses what is released', async () => {
    const outcome = await page.evaluate(() => {
      const x = window.playground.core.x;
      const held = [];
      for (let address = x.SettingsCreate(); address; address = x.SettingsCreate()) held.push(address);
      const full = x.SettingsCreate();
      const freed = held[held.length >> 1];
      x.SettingsDestroy(freed);
      const again = x.SettingsCreate();
      held[held.length >> 1] = again;
      for (const address of held) x.SettingsDestroy(address);
      const host = x.HostCreate();
      x.HostDestroy(host);
      return { count: held.length, full, reused: again === freed, host };
    });
    assert.ok(outcome.count > 1000, `${outcome.count} settings before memory ran out`);
    assert.equal(outcome.full, 0);
    assert.ok(outcome.reused, 'the released block is handed out again');
    assert.notEqual(outcome.host, 0);
  });

  test('a scripted flight draws the ship and its trail', async () => {
    const row = await flyScriptedFlight(page);
    assert.equal(row.code, 7);
    const out = join(SITE_DIR, '..', 'browser-test');
    mkdirSync(out, { recursive: true });
    await page.screenshot({ path: join(out, 'playground.png') });
    // Pixels around the ship are the ship's, not the background's.
    const lit = await page.evaluate(({ X, Y }) => {
      const canvas = document.getElementById('field');
      const ratio = canvas.width / 960;
      const pixels = canvas.getContext('2d').getImageData((X - 6) * ratio, (Y - 6) * ratio, 12 * ratio, 12 * ratio).data;
      let bright = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 300) bright++;
      return bright;
    }, row);
    assert.ok(lit > 10, `${lit} bright pixels at the ship`);
  });
});
