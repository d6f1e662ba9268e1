// tune.wasm without a browser: the tuning's own module asks the page for
// nothing but the file routines the core it measures with declares (no C math:
// the browser's Math decides no figure), and answers goals through tuner.js.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageModule, SETTING, WASM_FILE } from './browser.mjs';

const TUNE_FILE = join(dirname(WASM_FILE), 'tune.wasm');
const SIM = process.env.TORVANE_SIM ?? join(resolve(dirname(fileURLToPath(import.meta.url)), '../..'), 'build/native-release/sim/torvane');
const { loadTuner } = await pageModule('tuner.js');
const { loadReaders } = await pageModule('readers.js');
const readers = await loadReaders(readFileSync(join(dirname(WASM_FILE), 'readers.wasm')));

test('tune.wasm imports only the file routines, never refused by a measurement', () => {
  const module = new WebAssembly.Module(readFileSync(TUNE_FILE));
  const imports = WebAssembly.Module.imports(module).map(({ module: from, name, kind }) => `${from}.${name} (${kind})`);
  assert.deepEqual(imports.sort(), ['file.read (function)', 'file.write (function)']);
});

test('goals in, settings and words out; a bad value named with what it takes', async () => {
  const tuner = await loadTuner(readFileSync(TUNE_FILE), readers);
  const answer = tuner.answer({
    goals: [{ key: 'halfTurn', parts: ['1s'] }, { key: 'gravity', parts: ['10'] }, { key: 'climb', parts: ['15px/s2'] }],
  });
  const { gravityStrength, rotationSpeed, thrustPower } = SETTING;
  assert.deepEqual([answer.settings[rotationSpeed], answer.settings[gravityStrength], answer.settings[thrustPower]], [27, 10, 16]);
  assert.deepEqual(answer.goals.map((g) => [g.asked, g.measured, g.verdict]), [
    ['half a turn in 1 s', '1 s (60 frames)', 'met'],
    ['gravity strength 10', '10', 'as stated'],
    ['climbing 15 px/s² with thrust held against gravity', '14.4 px/s²', 'met, -0.6 px/s² (4%)'],
  ]);
  assert.deepEqual(answer.conflicts, []);
  const refused = tuner.answer({ goals: [{ key: 'reach', parts: ['300px/s', 'soon'] }] });
  assert.deepEqual(refused.error, { key: 'reach', message: 'in: expected a time such as 1s, 500ms or 60f (frames), got "soon"' });
  assert.match(tuner.answer({ goals: [{ key: 'climb', parts: ['hover'] }], tolerance: 'lots' }).error.message, /^expected a share such as 5%/);
  assert.equal(tuner.answer({ goals: [{ key: 'climb', parts: ['hover'] }], tolerance: '<=5%' }).error.message,
    'takes no limit (<= or >=), only a share such as 5% (or 5), from 0 to 100; got "<=5%"');
});

test('goals that pull every way at once: the answer says where the bound on its work stopped it, as torvane tune does', async () => {
  const tuner = await loadTuner(readFileSync(TUNE_FILE), readers);
  const headings = ['up', 'sideways', 'down'];
  const reach = Array.from({ length: 12 }, (_, r) => ({ to: `${100 + 50 * r}px/s`, in: `${200 + 300 * r}ms`, heading: headings[r % 3] }));
  const stop = Array.from({ length: 10 }, (_, s) => ({
    from: `${100 + 60 * s}px/s`,
    in: s % 2 ? `${300 + 400 * Math.floor(s / 2)}ms` : `${10 + 60 * Math.floor(s / 2)}px`,
  }));
  const file = { gravity: '24px/s2', hoverIdle: true, reach, stop };
  const answer = tuner.answer({
    goals: [
      { key: 'gravity', parts: [file.gravity] },
      { key: 'hoverIdle', parts: [] },
      ...reach.map((r) => ({ key: 'reach', parts: [r.to, r.in, r.heading] })),
      ...stop.map((s) => ({ key: 'stop', parts: [s.from, s.in] })),
    ],
  });
  assert.match(answer.workNote, /stopped after \d+ minutes of trial flight.*fewer goals at once/);
  const path = join(mkdtempSync(join(tmpdir(), 'tuner-')), 'pulling.goals.json');
  writeFileSync(path, JSON.stringify(file));
  const printed = execFileSync(SIM, ['tune', path], { encoding: 'utf8' }).replace(/\s+/g, ' ');
  assert.ok(printed.includes(answer.workNote), `"${answer.workNote}" not in\n${printed}`);
  // A small task is answered in full, with nothing to say.
  assert.equal(tuner.answer({ goals: [{ key: 'halfTurn', parts: ['1s'] }] }).workNote, '');
});

// The unit table of spellings: every spelling the goals format lists is taken by
// the page's tune.wasm and by torvane tune alike, and a near miss gets the same fix.
test('every spelling of a unit reads in the page as on the command line, and a near miss gets the same fix', async () => {
  const tuner = await loadTuner(readFileSync(TUNE_FILE), readers);
  const { QUANTITIES } = await pageModule('author-formats.js');
  const time = QUANTITIES.find((q) => q.name === 'time');
  const acceleration = QUANTITIES.find((q) => q.name === 'acceleration');
  const cases = [
    ...time.units.map((unit) => ({ key: 'halfTurn', option: '--half-turn', text: `${unit === 'ms' ? 900 : unit.startsWith('f') ? 54 : 0.9}${unit}` })),
    ...acceleration.units.map((unit) => ({ key: 'sideways', option: '--sideways', text: `60${unit}` })),
    { key: 'turnRate', option: '--turn-rate', text: '180deg/sec' },
    { key: 'turnRate', option: '--turn-rate', text: '180°/s' },
    { key: 'turn', option: '--turn', text: '0.25turn', parts: ['0.25turn', '<=0.5s'] },
    { key: 'turn', option: '--turn', text: '1/4', parts: ['1/4', '0.5s'] },
  ];
  for (const { key, option, text, parts = [text] } of cases) {
    const answer = tuner.answer({ goals: [{ key, parts }] });
    assert.equal(answer.error, undefined, `${key} ${text}: ${answer.error?.message}`);
    const printed = execFileSync(SIM, ['tune', option, ...parts], { encoding: 'utf8' }).replace(/\s+/g, ' ');
    assert.ok(printed.includes(`${answer.goals[0].asked}: ${answer.goals[0].measured}; ${answer.goals[0].verdict}`), printed);
  }
  for (const [text, fix] of [['1', '1s'], ['0.6sex', '0.6sec'], ['<=2', '<=2s']]) {
    const refused = tuner.answer({ goals: [{ key: 'halfTurn', parts: [text] }] });
    assert.match(refused.error.message, new RegExp(`did you mean ${fix.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\?$`), text);
    let message = '';
    try {
      execFileSync(SIM, ['tune', '--half-turn', text], { encoding: 'utf8', stdio: 'pipe' });
    } catch (error) {
      message = error.stderr;
    }
    assert.ok(message.includes(refused.error.message), `${message} lacks ${refused.error.message}`);
  }
  // Every bad goal at once, each named.
  const both = tuner.answer({ goals: [{ key: 'halfTurn', parts: ['1'] }, { key: 'climb', parts: ['fast'] }] });
  assert.deepEqual(both.errors.map((e) => e.key), ['halfTurn', 'climb']);
});

// A value is read whole or refused: a NUL or a control character inside it, or a
// value longer than tune.wasm's buffer, never leaves a shorter value that reads.
test('a NUL or control character inside a value is refused with torvane tune\'s words, and no value is cut', async () => {
  const tuner = await loadTuner(readFileSync(TUNE_FILE), readers);
  const dir = mkdtempSync(join(tmpdir(), 'tuner-'));
  const cases = [
    { key: 'halfTurn', text: '1s\u0000junk' },
    { key: 'halfTurn', text: '1s\u0001' },
    { key: 'climb', text: '\u001b[1m15px/s2' },
    { key: 'halfTurn', text: `1s${' '.repeat(3000)}x` },  // fits, and is echoed cut short
    { key: 'tolerance', text: '5%\u0000x' },
  ];
  for (const { key, text } of cases) {
    const request = key === 'tolerance' ? { goals: [{ key: 'halfTurn', parts: ['1s'] }], tolerance: text } : { goals: [{ key, parts: [text] }] };
    const refused = tuner.answer(request);
    assert.equal(refused.error?.key, key, JSON.stringify(text));
    const file = join(dir, 'bad.goals.json');
    writeFileSync(file, JSON.stringify(key === 'tolerance' ? { halfTurn: '1s', tolerance: text } : { [key]: text }));
    let printed = '';
    try {
      execFileSync(SIM, ['tune', file], { encoding: 'utf8', stdio: 'pipe' });
    } catch (error) {
      printed = error.stderr;
    }
    assert.ok(printed.includes(`${key}: ${refused.error.message}\n`), `${JSON.stringify(printed)} lacks ${JSON.stringify(refused.error.message)}`);
  }
  // Past the buffer: refused as too long, where cutting it would leave "1s" and spaces, which reads.
  const size = tuner.answer({ goals: [{ key: 'halfTurn', parts: [`1s${' '.repeat(9000)}x`] }] });
  assert.equal(size.error.message, '9003 bytes, more than the page reads for one goal (at most 8191); shorten it');
  // Parts that fit one by one but not together.
  const parts = [`300px/s${' '.repeat(4500)}`, `1s${' '.repeat(4500)}`, 'up'];
  assert.match(tuner.answer({ goals: [{ key: 'reach', parts }] }).error.message, /^9011 bytes, more than the page reads/);
  assert.equal(tuner.answer({ goals: [{ key: 'halfTurn', parts: [`1s${' '.repeat(8000)}`] }] }).goals[0].met, true);
});
