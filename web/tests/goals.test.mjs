// The Goals panel in the browser: the same goals give the same settings, the
// same measured figures and the same conflicts as `torvane tune` on the command
// line (the tuning's C++ compiled to tune.wasm, not a second solver); the
// answer flies at once and the goals stay in the link.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPlayground, SETTING, SITE_DIR } from './browser.mjs';
import { schemaRefusals } from './schemas.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SIM = process.env.TORVANE_SIM ?? join(ROOT, 'build/native-release/sim/torvane');
const OUT = join(SITE_DIR, '..', 'browser-test', 'goals');
const BUTTONS = ['up', 'fire1', 'fire2'];

// Goal sets, each as the command line writes it and as the panel's fields take it.
const GOAL_SETS = [
  {
    name: 'the new author: a half turn in about a second, a slow climb against gravity 10, never sluggish',
    args: ['--half-turn', '1s', '--gravity', '10', '--climb', '15px/s2', '--sideways', '60px/s2'],
    fields: { halfTurn: ['1s'], gravity: ['10'], climb: ['15px/s2'], sideways: ['60px/s2'] },
  },
  {
    name: 'a lander that holds still when idle and stops short',
    args: ['--gravity', '24px/s2', '--climb', '30px/s2', '--hover-idle', '--stop', '300px/s', '80px', '--turn-rate', '90deg/s'],
    fields: { gravity: ['24px/s2'], climb: ['30px/s2'], hoverIdle: true, stop: ['300px/s', '80px'], turnRate: ['90deg/s'] },
  },
  {
    name: 'a racer across a gravity-free field, with a wider tolerance',
    args: ['--gravity', '0', '--reach', '600px/s', '1.5s', '--initial-direction', 'right', '--thruster', 'fire1',
      '--tolerance', '10%'],
    fields: { gravity: ['0'], reach: ['600px/s', '1.5s'], initialDirection: ['right'], thrusterButton: ['fire1'] },
    tolerance: '10%',
  },
  {
    name: 'a limit, any turn and a winner: gravity 60 met exactly though the push across cannot stay below 40',
    args: ['--gravity', '60px/s2', '--climb', '50px/s2', '--sideways', '<=40px/s2', '--turn', '90deg', '0.5s', '--prefer', 'gravity'],
    fields: { gravity: ['60px/s2'], climb: ['50px/s2'], sideways: ['<=40px/s2'], turn: ['90deg', '0.5s'] },
    wins: ['gravity'],
  },
];

// The settings file `torvane tune` writes, as the page holds settings.
function pageSettings(json) {
  const settings = {};
  for (const [key, value] of Object.entries(json)) {
    if (key === '$schema') continue;  // the file names its schema for the author's editor
    if (Array.isArray(value)) settings[key] = value.reduce((mask, d) => (mask | (1 << d)) >>> 0, 0);
    else if (typeof value === 'string') settings[key] = BUTTONS.indexOf(value);
    else settings[key] = value;
  }
  return settings;
}

function tuneOnCommandLine(set, file) {
  const printed = execFileSync(SIM, ['tune', ...set.args, '--settings', file], { encoding: 'utf8' });
  // The command line's lines, unwrapped, without the options it names for each alternative.
  const flat = printed.replace(/\s+/g, ' ').replace(/ \((?:without --prefer|--prefer [^)]*)\)/g, '');
  return { printed: flat, settings: pageSettings(JSON.parse(readFileSync(file, 'utf8'))) };
}

async function fillGoals(page, set) {
  await page.click('#clear-goals');
  await page.evaluate(() => (document.querySelector('#goals .more-goals').open = true));
  for (const [key, parts] of Object.entries(set.fields)) {
    if (parts === true) {
      await page.check(`#goals input[name="${key}"]`);
      continue;
    }
    const controls = await page.$$(`#goals .goal[data-key="${key}"] .goal-inputs > *`);
    for (let i = 0; i < parts.length; i++) {
      const tag = await controls[i].evaluate((element) => element.tagName);
      if (tag === 'SELECT') await controls[i].selectOption(parts[i]);
      else await controls[i].fill(parts[i]);
    }
  }
  for (const key of set.wins ?? []) await page.check(`#goals input[name="${key}.wins"]`);
  if (set.tolerance) await page.fill('#goals input[name="tolerance"]', set.tolerance);
}

// What the panel shows: each answered goal's line, and the conflicts' lines.
function panelAnswer(page) {
  return page.evaluate(() => ({
    results: [...document.querySelectorAll('#goals .goal')]
      .filter((row) => row.querySelector('.goal-result').textContent !== '')
      .map((row) => ({ key: row.dataset.key, text: row.querySelector('.goal-result').textContent, met: row.classList.contains('met') })),
    conflicts: [...document.querySelectorAll('#goal-conflicts li p')].map((p) => p.textContent),
    status: document.getElementById('goals-status').textContent,
  }));
}

describe('Goals panel', () => {
  let browser;
  before(async () => {
    mkdirSync(OUT, { recursive: true });
    browser = await openPlayground();
  });
  after(() => browser?.close());

  for (const [index, set] of GOAL_SETS.entries()) {
    test(`the same answer as torvane tune: ${set.name}`, async () => {
      const { page, errors } = browser;
      const expected = tuneOnCommandLine(set, join(OUT, `set-${index}.json`));
      await fillGoals(page, set);
      await page.click('#tune');
      // The answer's settings are the flight's at once.
      assert.deepEqual(await page.evaluate(() => window.playground.values()), expected.settings);
      const shown = await panelAnswer(page);
      assert.ok(shown.results.length >= Object.keys(set.fields).length, JSON.stringify(shown));
      // Each goal's figure and verdict are the command line's own words ("goal: figure; verdict").
      for (const { key, text } of shown.results) {
        const [measured, verdict] = text.split(' · ');
        assert.ok(expected.printed.includes(`: ${measured}; ${verdict}`), `${key}: "${text}" not in\n${expected.printed}`);
      }
      for (const line of shown.conflicts) assert.ok(expected.printed.includes(line), `"${line}" not in\n${expected.printed}`);
      assert.deepEqual(errors, []);
    });
  }

  test('the new author sees the conflict, the compromise and each goal winning', async () => {
    const { page } = browser;
    // The field keeps its place while the answer and its conflicts fill the panel, and as the new flight runs.
    const field = () => page.evaluate(() => {
      const box = document.getElementById('field').getBoundingClientRect();
      return [box.left + scrollX, box.top + scrollY, box.width, box.height];
    });
    const before = await field();
    await fillGoals(page, GOAL_SETS[0]);
    await page.click('#tune');
    assert.deepEqual(await field(), before);
    await page.evaluate(() => window.playground.advance(60));
    assert.deepEqual(await field(), before);
    const { conflicts, results, status } = await panelAnswer(page);
    assert.match(status, /Not every goal can be met/);
    assert.match(conflicts[0], /^Thrusting across gravity pushes as hard as the climb plus gravity's pull of 24 px\/s²/);
    assert.equal(conflicts[1], 'Now, the closest compromise: climb 19.2 px/s², push across 43.2 px/s²');
    assert.match(conflicts[2], /^No goal wins, so the miss is shared/);
    assert.equal(conflicts[3], 'If climb wins: climb 14.4 px/s², push across 38.4 px/s²');
    assert.equal(conflicts[4], 'If push across wins: climb 36 px/s², push across 60 px/s²');
    assert.deepEqual(results.map((r) => [r.key, r.met]), [['halfTurn', true], ['gravity', true], ['climb', false], ['sideways', false]]);
    // The climb wins when it is ticked: thrust 16, the climb met.
    await page.check('#goals input[name="climb.wins"]');
    await page.click('#tune');
    assert.equal((await page.evaluate(() => window.playground.values()))[SETTING.thrustPower], 16);
    assert.match((await panelAnswer(page)).results.find((r) => r.key === 'climb').text, /^14.4 px\/s² · met/);
  });

  test('the goals stay in the link, and a link brings them back answered', async () => {
    const { page } = browser;
    await fillGoals(page, GOAL_SETS[0]);
    await page.click('#tune');
    const hash = await page.evaluate(() => location.hash);
    assert.match(hash, /&goal\.halfTurn=1s&goal\.gravity=10&goal\.climb=15px%2Fs2&goal\.sideways=60px%2Fs2/);
    const other = await openPlayground({ hash });
    try {
      assert.deepEqual(await other.page.evaluate(() => window.playground.goals().parts.climb), ['15px/s2']);
      assert.equal((await other.page.evaluate(() => window.playground.values()))[SETTING.thrustPower], 18);
      const shown = await panelAnswer(other.page);
      assert.equal(shown.results.find((r) => r.key === 'sideways').text, '43.2 px/s² · misses: -16.8 px/s² (28% under)');
      assert.deepEqual(other.errors, []);
    } finally {
      await other.close();
    }
    // Undo goes back past the answer, goals and settings together.
    await page.click('#undo');
    assert.notEqual(await page.evaluate(() => location.hash), hash);
  });

  test('goals files: the page saves the file torvane tune reads, and opens the examples', async () => {
    const { page, errors } = browser;
    await fillGoals(page, GOAL_SETS[1]);
    await page.click('#tune');
    const [saved] = await Promise.all([page.waitForEvent('download'), page.click('#save-goals')]);
    const file = join(OUT, 'saved.goals.json');
    await saved.saveAs(file);
    assert.equal(JSON.parse(readFileSync(file, 'utf8')).$schema, 'goals.schema.json');
    assert.deepEqual(schemaRefusals([['goals.schema.json', readFileSync(file, 'utf8')]]), []);
    const fromFile = tuneOnCommandLine({ args: [file] }, join(OUT, 'saved.settings.json'));
    assert.deepEqual(await page.evaluate(() => window.playground.values()), fromFile.settings);

    await page.click('#clear-goals');
    const example = join(ROOT, 'examples/new-author.goals.json');
    await page.setInputFiles('#goals-file', example);
    await page.waitForFunction(() => document.getElementById('goals-status').textContent !== '');
    const expected = tuneOnCommandLine({ args: [example] }, join(OUT, 'new-author.settings.json'));
    assert.deepEqual(await page.evaluate(() => window.playground.values()), expected.settings);
    assert.deepEqual(await page.evaluate(() => window.playground.goals().parts.sideways), ['60px/s2']);

    const bad = join(OUT, 'bad.goals.json');
    writeFileSync(bad, '{"climb": "15px/s2", "clim": "hover"}');
    await page.setInputFiles('#goals-file', bad);
    await page.waitForFunction(() => document.getElementById('goals-status').classList.contains('error'));
    assert.match((await panelAnswer(page)).status, /^bad\.goals\.json: clim: unknown field; did you mean climb\? expected one of /);
    assert.deepEqual(errors, []);
  });

  test('a value the goals format does not take is refused at its goal, and nothing changes', async () => {
    const { page } = browser;
    await page.click('#clear-goals');
    const before = await page.evaluate(() => window.playground.values());
    await page.fill('#goals input[name="climb"]', 'fast');
    await page.click('#tune');
    const { status } = await panelAnswer(page);
    assert.equal(status, 'Climb: expected an acceleration such as 15px/s2, or hover, got "fast"');
    assert.deepEqual(await page.evaluate(() => window.playground.values()), before);
    await page.fill('#goals input[name="climb"]', '');
    await page.fill('#goals .goal[data-key="reach"] input[name="reach.to"]', '300px/s');
    await page.click('#tune');
    assert.equal((await panelAnswer(page)).status, 'Reach: in: missing; expected a time such as 1s, 500ms or 60f (frames)');
    // Every bad goal is flagged at once, with the fix where there is one.
    await page.click('#clear-goals');
    await page.fill('#goals input[name="halfTurn"]', '1');
    await page.fill('#goals input[name="climb"]', 'fast');
    await page.fill('#goals input[name="sideways"]', '<=40px/s2');
    await page.click('#tune');
    const refused = await page.evaluate(() => [...document.querySelectorAll('#goals .goal.refused')].map((row) => row.dataset.key));
    assert.deepEqual(refused, ['halfTurn', 'climb']);
    assert.match((await panelAnswer(page)).status, /^Half turn in: expected a time .*, got "1"; did you mean 1s\? · Climb: expected/);
  });
});
