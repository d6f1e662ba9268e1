// Each scenario of examples/ and emu/scenarios/, lowered to a host script by the
// native simulator, is executed in the page on the WebAssembly build and compared
// with the native replay result. Integers and the state hash over every frame's
// full state must agree; the doubles' bits are measured too (how many frames differ
// at all and by how much), so that a difference NaNs hide from the hash shows.
// TORVANE_REPLAY_DIR holds NAME.script.json and NAME.result.json pairs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openPlayground } from './browser.mjs';

const DIR = process.env.TORVANE_REPLAY_DIR;
const NAMES = DIR ? readdirSync(DIR).filter((f) => f.endsWith('.script.json')).map((f) => f.slice(0, -12)).sort() : [];
const INTEGER_FIELDS = ['frame', 'X', 'Y', 'direction', 'speed', 'code'];
const DOUBLE_FIELDS = ['x', 'y', 'vx', 'vy'];

const doubleOf = (hex) => new DataView(Uint8Array.from(hex.match(/../g), (b) => parseInt(b, 16)).buffer).getFloat64(0);

// Distance in units in the last place: doubles ordered as integers.
function ulpsBetween(hexA, hexB) {
  const ordered = (hex) => {
    const bits = BigInt(`0x${hex}`);
    return bits >> 63n ? -(bits & ((1n << 63n) - 1n)) : bits;
  };
  const distance = ordered(hexA) - ordered(hexB);
  return distance < 0n ? -distance : distance;
}

// Two NaNs are the same value whatever their payloads: IEEE 754 leaves open which
// payload an operation on two NaNs keeps. Such pairs are counted, not hidden.
const isNaNBits = (hex) => Number.isNaN(doubleOf(hex));

function measureDrift(nativeTrace, webTrace) {
  const drift = { frames: nativeTrace.length, framesDiffering: 0, firstDifferingFrame: null, nanPayloads: 0, fields: {} };
  for (const field of DOUBLE_FIELDS) drift.fields[field] = { framesDiffering: 0, largestDifference: 0, largestUlps: 0 };
  nativeTrace.forEach((native, i) => {
    const web = webTrace[i];
    let differs = false;
    for (const field of DOUBLE_FIELDS) {
      if (native[field] === web[field]) continue;
      if (isNaNBits(native[field]) && isNaNBits(web[field])) {
        drift.nanPayloads++;
        continue;
      }
      differs = true;
      const stats = drift.fields[field];
      stats.framesDiffering++;
      stats.largestDifference = Math.max(stats.largestDifference, Math.abs(doubleOf(native[field]) - doubleOf(web[field])));
      stats.largestUlps = Math.max(stats.largestUlps, Number(ulpsBetween(native[field], web[field])));
    }
    if (differs) {
      drift.framesDiffering++;
      drift.firstDifferingFrame ??= native.frame;
    }
  });
  return drift;
}

function differingBytes(hexA, hexB) {
  if (hexA.length !== hexB.length) return Math.max(hexA.length, hexB.length) / 2;
  let count = 0;
  for (let i = 0; i < hexA.length; i += 2) if (hexA.slice(i, i + 2) !== hexB.slice(i, i + 2)) count++;
  return count;
}

describe('scenarios replayed in the page match the native simulator', { skip: !DIR && 'no scenarios to replay (TORVANE_REPLAY_DIR is not set)' }, () => {
  let browser;
  const report = {};
  before(async () => {
    assert.ok(NAMES.length > 0, `no host scripts in ${DIR}`);
    browser = await openPlayground();
  });
  after(async () => {
    if (DIR) writeFileSync(join(DIR, 'drift.json'), `${JSON.stringify(report, null, 2)}\n`);
    if (browser) assert.deepEqual(browser.errors, []);
    await browser?.close();
  });

  for (const name of NAMES) {
    test(name, async (t) => {
      const script = JSON.parse(readFileSync(join(DIR, `${name}.script.json`), 'utf8'));
      const native = JSON.parse(readFileSync(join(DIR, `${name}.result.json`), 'utf8'));
      const web = await browser.page.evaluate((s) => window.playground.replay(s), script);
      writeFileSync(join(DIR, `${name}.web.json`), `${JSON.stringify(web, null, 1)}\n`);

      assert.equal(web.format, native.format);
      assert.equal(web.trace.length, native.trace.length, 'frames');
      native.trace.forEach((row, i) => {
        const pick = (r) => Object.fromEntries(INTEGER_FIELDS.map((f) => [f, r[f]]));
        assert.deepEqual(pick(web.trace[i]), pick(row), `frame ${row.frame}`);
      });
      assert.deepEqual(web.calls, native.calls, 'host routine calls');
      assert.deepEqual(web.results, native.results, 'operation results');
      assert.deepEqual(Object.keys(web.files).sort(), Object.keys(native.files).sort(), 'files');
      assert.equal(web.stateHash, native.stateHash, 'state hash: every frame\'s full state');

      const drift = measureDrift(native.trace, web.trace);
      drift.fileBytesDiffering = Object.fromEntries(
        Object.keys(native.files).map((file) => [file, differingBytes(native.files[file], web.files[file])]),
      );
      report[name] = drift;
      const worst = Math.max(...DOUBLE_FIELDS.map((f) => drift.fields[f].largestDifference));
      t.diagnostic(`${name}: ${drift.frames} frames, doubles differ on ${drift.framesDiffering} ` +
        `(first at ${drift.firstDifferingFrame ?? '-'}), largest difference ${worst}`);
    });
  }
});
