// The determinism check in the page: every fixed run (each scenario and the
// 100,000-frame random flight, written as host scripts into
// TORVANE_DETERMINISM_DIR by tests/determinism/state_hashes.py) executed on the
// WebAssembly build, its state hash against the one pinned for every build in
// tests/determinism/expected_state_hashes.txt.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPlayground } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const DIR = process.env.TORVANE_DETERMINISM_DIR;
const EXPECTED = resolve(here, '../../tests/determinism/expected_state_hashes.txt');
const SUFFIX = '.script.json';
const NAMES = DIR ? readdirSync(DIR).filter((f) => f.endsWith(SUFFIX)).map((f) => f.slice(0, -SUFFIX.length)).sort() : [];

function pinnedHashes() {
  const hashes = {};
  for (const line of readFileSync(EXPECTED, 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const [name, value] = line.split(/\s+/);
    hashes[name] = value;
  }
  return hashes;
}

describe('the page gives every run the pinned state hash', { skip: !DIR && 'no runs (TORVANE_DETERMINISM_DIR is not set)' }, () => {
  const pinned = pinnedHashes();
  let browser;
  before(async () => {
    assert.ok(NAMES.length > 0, `no host scripts in ${DIR}`);
    browser = await openPlayground();
  });
  after(async () => {
    if (browser) assert.deepEqual(browser.errors, []);
    await browser?.close();
  });

  test('every pinned run is there to check', () => {
    assert.deepEqual(NAMES, Object.keys(pinned).filter((name) => name !== 'all').sort());
  });

  for (const name of NAMES) {
    test(name, async (t) => {
      const script = JSON.parse(readFileSync(join(DIR, `${name}${SUFFIX}`), 'utf8'));
      const started = Date.now();
      const { stateHash } = await browser.page.evaluate((s) => window.playground.replay(s, { record: false }), script);
      t.diagnostic(`${name}: ${stateHash} in ${Date.now() - started} ms`);
      assert.equal(stateHash, pinned[name]);
    });
  }
});
