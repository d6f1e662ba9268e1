// The playground in Debian's chromium, frame by frame through the page's test hook.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openPlayground, SITE_DIR } from './browser.mjs';
import { flyScriptedFlight, setAmount } from './flight.mjs';

// What a new object gets, and the module's texts the panel must show for it.
const DEFAULTS = {
  thrustPower: 20, rotationSpeed: 10, initialSpeed: 0, initialDirections: 0x100, deceleration: 0,
  gravityStrength: 20, gravityDirections: 0x1000000, player: 0, thrusterButton: 0,
};
const ROWS = [
  ['thrustPower', 'Power of thrust :', 'Enter the strength of the reactor'],
  ['initialSpeed', 'Initial speed :', 'Enter the initial speed value'],
  ['initialDirections', 'Initial direction :', 'Choose the initial direction of the object'],
  ['deceleration', 'Deceleration :', 'Choose the deceleration factor'],
  ['gravityStrength', 'Gravity strength :', 'Choose the strength of the gravity'],
  ['gravityDirections', 'Gravity direction :', 'Choose the direction of the gravity'],
  ['rotationSpeed', 'Rotation speed :', 'Choose the rotation speed of the object'],
  ['thrusterButton', 'Thruster ', 'Choose the button to use to start the thruster'],
];
const THRUSTER_CHOICES = ['Up button', 'Fire 1 button', 'Fire 2 button'];
const GRAVITY_PER_FRAME = 20 / 150; // default gravity 20, applied as x (1/150)

// What the panel shows for each setting, read from the page itself.
async function panelShows(page) {
  return page.evaluate(() => {
    const shown = {};
    for (const row of document.querySelectorAll('.setting')) {
      const number = row.querySelector('input[type="number"]');
      const select = row.querySelector('select');
      const dial = row.querySelector('svg.dial');
      shown[row.dataset.key] = {
        label: row.querySelector('label').textContent,
        hint: row.querySelector('.hint').textContent,
        value: Number(number?.value ?? select?.value ?? dial.dataset.mask),
        choices: select ? [...select.options].map((o) => o.textContent) : null,
      };
    }
    return shown;
  });
}

const advance = (page, frames) => page.evaluate((n) => window.playground.advance(n), frames);
const reset = async (page) => {
  await page.click('#reset');
  await page.evaluate(() => document.activeElement?.blur());
};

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

  test('loads without console errors and the panel shows the defaults with the module texts', async () => {
    assert.deepEqual(browser.errors, []);
    const shown = await panelShows(page);
    for (const [key, label, hint] of ROWS) {
      assert.equal(shown[key].label, label, `label of ${key}`);
      assert.equal(shown[key].hint, hint, `hint of ${key}`);
    }
    assert.deepEqual(shown.thrusterButton.choices, THRUSTER_CHOICES);
    for (const [key, value] of Object.entries(DEFAULTS)) assert.equal(shown[key].value, value, `default of ${key}`);
    // A new flight starts in the middle of the 960 x 600 field, heading up.
    await reset(page);
    const view = await page.evaluate(() => window.playground.view());
    assert.deepEqual([view.X, view.Y, view.direction, view.speed], [480, 300, 8, 0]);
    assert.equal(await page.textContent('#out-direction'), '8');
  });

  test('left alone, the page advances frames by itself from requestAnimationFrame', async () => {
    await reset(page);
    await page.evaluate(() => window.playground.manual(false));
    await page.waitForFunction(() => window.playground.view().frame >= 5, null, { timeout: 10000 });
    await page.evaluate(() => window.playground.manual(true));
  });

  test('holding left turns one step on the tenth frame at rotation speed 10', async () => {
    await reset(page);
    await page.keyboard.down('ArrowLeft');
    const rows = await advance(page, 12);
    await page.keyboard.up('ArrowLeft');
    const directions = rows.map((row) => row.direction);
    assert.deepEqual(directions, [8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9]);
    assert.deepEqual(rows.map((r) => r.rotationAccumulator), [10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10, 20]);
  });

  test('holding up with the default settings thrusts upward against gravity', async () => {
    await reset(page);
    const falling = await advance(page, 30);
    await reset(page);
    await page.keyboard.down('ArrowUp');
    const thrusting = await advance(page, 30);
    await page.keyboard.up('ArrowUp');
    for (const [frame, row] of thrusting.entries()) {
      assert.equal(row.code, 7, `frame ${frame + 1} reports thrust`);
      // Thrust 20 straight up takes back exactly what gravity 20 adds each frame.
      const lift = falling[frame].vy - row.vy;
      assert.ok(Math.abs(lift - (frame + 1) * GRAVITY_PER_FRAME) < 1e-9, `upward push on frame ${frame + 1}: ${lift}`);
      assert.ok(Math.abs(row.vx) < 1e-9);
    }
    assert.equal(falling.at(-1).code, 1);
    assert.ok(falling.at(-1).y > 300.5 && thrusting.at(-1).y < 300.001, 'the free object falls, the thrusting one hovers');
  });

  test('settings changed in the panel reach the flying object at once', async () => {
    await reset(page);
    await advance(page, 20);
    await setAmount(page, 'gravityStrength', 0);
    const [before, ...rest] = await advance(page, 10);
    assert.ok(rest.every((row) => row.vy === before.vy), 'without gravity the vertical velocity stays');

    await page.selectOption('.setting[data-key="thrusterButton"] select', '1');
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.down('ArrowUp');
    assert.equal((await advance(page, 1))[0].code, 1, 'up no longer thrusts');
    await page.keyboard.up('ArrowUp');
    await page.keyboard.down('z');
    assert.equal((await advance(page, 1))[0].code, 7, 'fire 1 (Z) thrusts');
    await page.keyboard.up('z');
    assert.equal(await page.textContent('#thruster-key'), 'Z');
    await page.click('#defaults');
  });

  test('a saved state, loaded later, puts the movement back where it was', async () => {
    await reset(page);
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowLeft');
    const [saved] = (await advance(page, 40)).slice(-1);
    await page.click('#save-state');
    const [later] = (await advance(page, 30)).slice(-1);
    assert.notEqual(later.x, saved.x);
    await page.click('#load-state');
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('ArrowUp');
    const restored = await page.evaluate(() => window.playground.view());
    for (const key of ['x', 'y', 'vx', 'vy', 'rotationAccumulator']) assert.equal(restored[key], saved[key], key);
    // The object's own record is the host's: a load leaves its direction as it was.
    assert.equal(restored.direction, later.direction);
  });

  test('export then import of a settings block restores the same settings', async () => {
    const tuned = { thrustPower: 137, rotationSpeed: 55, initialSpeed: 12, deceleration: 9, gravityStrength: 31 };
    for (const [key, value] of Object.entries(tuned)) await setAmount(page, key, value);
    await page.click('.setting[data-key="initialDirections"] circle[data-direction="3"]');
    await page.click('.setting[data-key="gravityDirections"] circle[data-direction="20"]');
    await page.selectOption('.setting[data-key="thrusterButton"] select', '2');
    await page.selectOption('.setting[data-key="player"] select', '2');
    const chosen = await page.evaluate(() => window.playground.values());
    assert.equal(chosen.initialDirections, 0x100 | 0x8);
    assert.equal(chosen.gravityDirections, (0x1000000 | 0x100000) >>> 0);

    await page.click('#export-block');
    const hex = await page.inputValue('#block-hex');
    assert.match(hex, /^00[0-9a-f]{80}$/);
    assert.equal(hex.slice(2, 10), '89000000', 'thrust power 137, little-endian, after the version byte');

    await page.click('#defaults');
    assert.equal((await panelShows(page)).thrustPower.value, 20);
    await page.fill('#block-hex', hex);
    await page.click('#import-block');
    const restored = await page.evaluate(() => window.playground.values());
    assert.deepEqual(restored, chosen);
    assert.ok(await page.evaluate(([a, b]) => window.playground.sameSettings(a, b), [restored, chosen]));
    const shown = await panelShows(page);
    for (const key of Object.keys(DEFAULTS)) assert.equal(shown[key].value, chosen[key], `panel shows ${key}`);

    // A block the movement refuses (version byte 1) changes nothing.
    await page.fill('#block-hex', `01${hex.slice(2)}`);
    await page.click('#import-block');
    assert.match(await page.textContent('#block-status'), /Not a settings block/);
    assert.deepEqual(await page.evaluate(() => window.playground.values()), chosen);
    await page.click('#defaults');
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
      // After everything is released, a large request fits again.
      const host = x.HostCreate();
      x.HostDestroy(host);
      return { count: held.length, full, reused: again === freed, host };
    });
    assert.ok(outcome.count > 1000, `${outcome.count} settings before memory ran out`);
    assert.equal(outcome.full, 0);
    assert.ok(outcome.reused, 'the released block is handed out again');
    assert.notEqual(outcome.host, 0);
  });

  test('a scripted flight draws the ship and its trail (the README picture)', async () => {
    const view = await flyScriptedFlight(page);
    assert.equal(view.code, 7);
    assert.ok(view.speed > 0);
    const out = join(SITE_DIR, '..', 'browser-test');
    mkdirSync(out, { recursive: true });
    const file = join(out, 'playground.png');
    await page.screenshot({ path: file, fullPage: true });
    const png = readFileSync(file);
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    // Pixels around the ship are the ship's, not the background's.
    const lit = await page.evaluate(({ X, Y }) => {
      const canvas = document.getElementById('field');
      const ratio = canvas.width / 960;
      const pixels = canvas.getContext('2d').getImageData((X - 6) * ratio, (Y - 6) * ratio, 12 * ratio, 12 * ratio).data;
      let bright = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 300) bright++;
      return bright;
    }, view);
    assert.ok(lit > 10, `${lit} bright pixels at the ship`);
  });
});
