// The page at the sizes authors use, and opened as a plain file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPlayground, SETTING } from './browser.mjs';

const { gravityStrength, thrustPower } = SETTING;

// Where the parts of the page are, and how far the page itself scrolls, once the
// browser has drawn the page (after two animation frames).
async function measure(page) {
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
  return page.evaluate(() => {
    const box = (selector) => {
      const r = document.querySelector(selector).getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width, height: r.height };
    };
    const panel = document.querySelector('.panel');
    return {
      pageHeight: document.documentElement.scrollHeight,
      pageWidth: document.documentElement.scrollWidth,
      panelScrolls: panel.scrollHeight > panel.clientHeight,
      field: box('#field'),
      toolbar: box('.toolbar'),
      keys: box('#keys'),
      readouts: box('.readouts'),
      graph: box('#graph'),
      explain: box('#explain'),
      preset: box('#preset'),
      panel: box('.panel'),
    };
  });
}

// The Goals panel's fields that cut their value short, with every goal shown:
// each text field filled with a long value ("<=24.5px/s2"), each list at each of
// its choices in turn.
function cutGoalFields(page) {
  return page.evaluate((value) => {
    document.querySelector('#goals .more-goals').open = true;
    // A list shows its whole choice when it is as wide as the same list sized to that choice alone.
    const needed = (select) => {
      const alone = select.cloneNode(false);
      alone.append(new Option(select.selectedOptions[0].text));
      alone.style.cssText = 'width: auto; min-width: 0; flex: none; position: absolute; visibility: hidden';
      select.parentElement.append(alone);
      const width = alone.clientWidth;
      alone.remove();
      return width;
    };
    const cut = [];
    for (const field of document.querySelectorAll('#goals .goal-inputs input[type="text"]')) {
      field.value = value;
      if (field.clientWidth === 0 || field.scrollWidth > field.clientWidth) cut.push(`${field.name}: ${field.scrollWidth} > ${field.clientWidth}`);
    }
    for (const select of document.querySelectorAll('#goals .goal-inputs select')) {
      for (const option of select.options) {
        select.value = option.value;
        const width = needed(select);
        if (select.clientWidth < width) cut.push(`${select.name} "${option.text}": ${width} > ${select.clientWidth}`);
      }
    }
    return cut;
  }, '<=24.5px/s2');
}

test('at 1280 x 720 everything is in the window; only the settings panel scrolls, inside itself', async () => {
  const browser = await openPlayground({ width: 1280, height: 720 });
  try {
    const at = await measure(browser.page);
    assert.ok(at.pageHeight <= 720 && at.pageWidth <= 1280, `the page is ${at.pageWidth} x ${at.pageHeight}`);
    for (const part of ['field', 'toolbar', 'keys', 'readouts', 'graph', 'explain', 'preset', 'panel'])
      assert.ok(at[part].top >= 0 && at[part].bottom <= 720 && at[part].right <= 1280, `${part} at ${JSON.stringify(at[part])}`);
    assert.ok(at.panelScrolls, 'the settings panel scrolls inside itself');
    assert.ok(at.field.width >= 560, `the field is ${at.field.width} px wide`);
    assert.ok(Math.abs(at.field.width / at.field.height - 1.6) < 0.02, 'the field keeps its proportions');
    assert.ok(at.panel.left > at.field.right, 'the settings beside the field');
    assert.deepEqual(await cutGoalFields(browser.page), []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('a narrow window stacks the field, then the settings, then the readouts, with nothing wider than it', async () => {
  const browser = await openPlayground({ width: 600, height: 900 });
  try {
    const at = await measure(browser.page);
    assert.ok(at.pageWidth <= 600, `the page is ${at.pageWidth} px wide`);
    assert.ok(at.field.right <= 600 && at.field.width > 500, `the field spans the window: ${at.field.width}`);
    assert.ok(at.toolbar.top > at.field.top && at.panel.top > at.toolbar.bottom, 'settings below the field and its toolbar');
    assert.ok(at.readouts.top > at.panel.bottom, 'readouts below the settings');
    assert.ok(at.preset.bottom < 900, 'the preset list is in the first screen');
    assert.deepEqual(await cutGoalFields(browser.page), []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('opened as a plain file, the page runs, flies and keeps its link', async () => {
  const browser = await openPlayground({ fromFile: true, hash: `#${thrustPower}=90&${gravityStrength}=30&edges=wrap` });
  const { page } = browser;
  try {
    assert.match(page.url(), /^file:\/\//);
    const values = await page.evaluate(() => window.playground.values());
    assert.equal(values[thrustPower], 90);
    assert.equal(values[gravityStrength], 30);
    await page.keyboard.down('ArrowUp');
    const rows = await page.evaluate(() => window.playground.advance(30));
    await page.keyboard.up('ArrowUp');
    assert.ok(rows.at(-1).Y < 300, 'thrust 90 against gravity 30 climbs');
    await page.selectOption('#edges', 'bounce');
    assert.match(await page.evaluate(() => location.href), new RegExp(`^file:.*#${thrustPower}=90&.*edges=bounce`));
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
