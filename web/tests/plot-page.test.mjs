// The page `torvane sim --plot run.html` writes, opened from disk in Debian's
// chromium with every request beyond the file refused: it plays, pauses, and
// each frame the slider picks shows the position, direction and speed the
// simulator's trace holds for that frame, for one flight and for compared ones.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium, pageModule, SITE_DIR } from './browser.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SIM = process.env.TORVANE_SIM ?? join(ROOT, 'build/native-release/sim/torvane');
const OUT = join(SITE_DIR, '..', 'browser-test', 'plot-page');

// The trace of one scenario as the simulator writes it: rows by frame, from 1.
function traceOf(scenario, name) {
  const file = join(OUT, `${name}.csv`);
  execFileSync(SIM, ['sim', join(ROOT, scenario), '--trace', file]);
  const [head, ...lines] = readFileSync(file, 'utf8').trim().split('\n');
  const fields = head.split(',');
  return lines.map((line) => Object.fromEntries(line.split(',').map((value, i) => [fields[i], Number(value)])));
}

// The page for these scenarios, opened from disk; `requests` lists every URL it asked for.
async function openPage(scenarios, name) {
  const file = join(OUT, `${name}.html`);
  rmSync(file, { force: true });
  const printed = execFileSync(SIM, ['sim', ...scenarios.map((s) => join(ROOT, s)), '--plot', file], { encoding: 'utf8' });
  assert.match(printed, new RegExp(`wrote ${file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`));
  const browser = await launchChromium({ width: 1280, height: 1000 });
  // Every request the page makes but those for data: URLs, which hold what they give;
  // any that would go out to a network is refused.
  const requests = [];
  browser.page.on('request', (request) => {
    if (!request.url().startsWith('data:')) requests.push(request.url());
  });
  await browser.context.route(/^https?:/, (route) => route.abort());
  const url = pathToFileURL(file).href;
  await browser.page.goto(url);
  await browser.page.waitForFunction(() => window.player !== undefined);
  return { ...browser, url, requests };
}

const frameShown = (page) => page.evaluate(() => window.player.frame);

// Picks a frame with the slider as a hand would drag it.
async function slideTo(page, frame) {
  await page.$eval('#frame', (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, frame);
}

// What the page shows of flight `n` (from 1): the readouts' texts by field.
const readouts = (page, n) =>
  page.evaluate((i) => {
    const shown = {};
    for (const cell of document.querySelectorAll(`#flight-${i} td[id]`)) shown[cell.id.replace(`flight-${i}-`, '')] = cell.textContent;
    return shown;
  }, n);

describe('the page sim --plot run.html writes', () => {
  let units;
  let figures;
  before(async () => {
    assert.ok(existsSync(SIM), `${SIM} is missing: build the native-release preset's torvane`);
    mkdirSync(OUT, { recursive: true });
    units = await pageModule('author-units.js');
    figures = await pageModule('figures.js');
  });

  // The trace's row as the page should show it.
  const expected = (row) => ({
    X: String(row.X),
    Y: String(row.Y),
    direction: `${row.direction} (${figures.formatNumber(units.degreesOfDirection(row.direction))}°)`,
    speed: `${figures.formatNumber(units.pxPerSecondOfSpeed(row.speed), 1)} px/s`,
    thrust: row.code === 7 ? 'on' : 'off',
  });
  const pick = (shown) => Object.fromEntries(['X', 'Y', 'direction', 'speed', 'thrust'].map((k) => [k, shown[k]]));

  describe('one flight', () => {
    let browser;
    let trace;
    before(async () => {
      trace = traceOf('examples/bounce-save-load.json', 'bounce');
      browser = await openPage(['examples/bounce-save-load.json'], 'bounce');
    });
    after(async () => {
      if (browser) {
        assert.deepEqual(browser.errors, [], 'console errors');
        assert.deepEqual(browser.requests, [browser.url], 'the page asks for nothing but itself');
      }
      await browser?.close();
    });

    test('the slider shows each chosen frame as the trace has it', async () => {
      const { page } = browser;
      assert.equal(await page.getAttribute('#frame', 'max'), String(trace.length));
      for (const frame of [1, 17, 35, 36, 61, 100, 101, 149, trace.length]) {
        await slideTo(page, frame);
        assert.equal(await frameShown(page), frame);
        assert.deepEqual(pick(await readouts(page, 1)), expected(trace[frame - 1]), `frame ${frame}`);
        assert.match(await page.textContent('#frame-text'), new RegExp(`^frame ${frame} of ${trace.length} `));
      }
    });

    test('the operations are listed where they came, and a click goes there', async () => {
      const { page } = browser;
      const items = await page.$$eval('#operations li', (list) => list.map((li) => [li.dataset.frame, li.textContent]));
      assert.deepEqual(items.map(([frame]) => frame), ['35', '60', '61', '100', '150']);
      assert.match(items[0][1], /^35: BounceBack\(1\)/);
      await page.click('#operations li:nth-child(3)');
      assert.equal(await frameShown(page), 61);
      assert.deepEqual(pick(await readouts(page, 1)), expected(trace[60]));
      assert.deepEqual(await page.$$eval('#operations li.reached', (list) => list.length), 3);
    });

    test('it plays at the host\'s rate, pauses, and plays again from the start once at the end', async () => {
      const { page } = browser;
      await slideTo(page, 1);
      const drawing = () => page.$eval('#field', (canvas) => canvas.toDataURL());
      const before = await drawing();
      await page.click('#play');
      assert.equal(await page.textContent('#play'), 'Pause');
      await page.waitForFunction(() => window.player.frame >= 20, null, { timeout: 10000 });
      await page.click('#play');
      const paused = await frameShown(page);
      assert.notEqual(await drawing(), before, 'the field is drawn anew as it plays');
      await page.waitForTimeout(300);
      assert.equal(await frameShown(page), paused, 'paused');
      assert.deepEqual(pick(await readouts(page, 1)), expected(trace[paused - 1]));
      // At 4x to the end, where it stops; Play then starts from the first frame.
      await page.selectOption('#playback', '4');
      await page.keyboard.press('Space');
      await page.waitForFunction((last) => window.player.frame === last && !window.player.playing, trace.length, { timeout: 20000 });
      assert.equal(await page.textContent('#play'), 'Play');
      await page.click('#play');
      assert.ok((await frameShown(page)) < 30);
      await page.click('#play');
    });

    test('the keys step frames', async () => {
      const { page } = browser;
      await page.keyboard.press('End');
      assert.equal(await frameShown(page), trace.length);
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await frameShown(page), trace.length - 2);
      await page.keyboard.press('Home');
      await page.keyboard.press('ArrowRight');
      assert.equal(await frameShown(page), 2);
      assert.deepEqual(pick(await readouts(page, 1)), expected(trace[1]));
    });
  });

  test('compared flights each show their own traced frame, a shorter one its last', async () => {
    const scenarios = ['examples/turn-rate-10.json', 'examples/free-fall.json'];
    const traces = scenarios.map((scenario, i) => traceOf(scenario, `compared-${i + 1}`));
    const browser = await openPage(scenarios, 'compared');
    try {
      const { page } = browser;
      const longest = Math.max(...traces.map((t) => t.length));
      assert.equal(await page.getAttribute('#frame', 'max'), String(longest));
      assert.deepEqual(await page.$$eval('#readouts tbody tr', (rows) => rows.length), 2);
      for (const frame of [1, 42, longest]) {
        await slideTo(page, frame);
        for (const [i, trace] of traces.entries()) {
          const row = trace[Math.min(frame, trace.length) - 1];
          assert.deepEqual(pick(await readouts(page, i + 1)), expected(row), `flight ${i + 1}, frame ${frame}`);
        }
      }
      assert.deepEqual(browser.errors, []);
      assert.deepEqual(browser.requests, [browser.url]);
    } finally {
      await browser.close();
    }
  });
});
