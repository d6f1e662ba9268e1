// The page's link in the browser, read as strictly as a file: a field given
// twice, a value with a NUL or a control character inside, a value longer than
// the page reads, and links far longer than any the page makes. Each is answered
// at once with a message; nothing is read short or taken silently.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { MODULE_DEFAULTS as DEFAULTS, openPlayground, SETTING } from './browser.mjs';

const { gravityStrength, initialDirections, thrustPower } = SETTING;

const GIVEN_TWICE = 'given twice; each field may appear only once';

// Links opened in the page, each with what the link's line says, what the Goals
// panel says when Tune is pressed (if the link asks goals) and settings the flight
// must then have.
const LINKS = [
  {
    name: 'a setting given twice keeps its default, as a file with a field twice is refused',
    hash: `#${thrustPower}=30&${gravityStrength}=60&${thrustPower}=40`,
    linkErrors: `The link's ${thrustPower}: ${GIVEN_TWICE}. Those keep their defaults.`,
    settings: { [thrustPower]: DEFAULTS[thrustPower], [gravityStrength]: 60 },
  },
  {
    name: 'a bad setting is named in the words torvane has for that value in a settings file',
    hash: `#${thrustPower}=lots&${initialDirections}=8,40&${gravityStrength}=60`,
    linkErrors: `The link's ${thrustPower}: expected an integer from -2147483648 to 4294967295, got "lots"; `
      + `${initialDirections}[1]: expected an integer from 0 to 31, got 40. Those keep their defaults.`,
    settings: { [thrustPower]: DEFAULTS[thrustPower], [initialDirections]: DEFAULTS[initialDirections], [gravityStrength]: 60 },
  },
  {
    name: 'a goal given twice is asked neither way',
    hash: '#goal.halfTurn=1s&goal.climb=hover&goal.halfTurn=2s',
    linkErrors: `The link's goal.halfTurn: ${GIVEN_TWICE}. Those keep their defaults.`,
    goals: /^Every goal is met/,
    asked: ['climb'],
  },
  {
    name: 'a NUL inside a goal value is no end of it',
    hash: '#goal.halfTurn=1s%00junk',
    goals: /^Half turn[^:]*: expected a time such as 1s, 500ms or 60f \(frames\), got "1s\\u0000junk"/,
  },
  {
    name: 'a control character inside a value is refused, shown escaped',
    hash: '#goal.climb=15px%2Fs2%1B%5B0m',
    goals: /^Climb[^:]*: expected an acceleration such as 15px\/s2, or hover, got "15px\/s2\\u001b\[0m"$/,
  },
  {
    name: 'a NUL inside the tolerance',
    hash: '#goal.halfTurn=1s&goal.tolerance=5%25%00x',
    goals: /^Tolerance: expected a share such as 5%.*got "5%\\u0000x"/,
  },
  {
    name: 'a value past what the page reads is refused whole, never cut to one that reads',
    hash: `#goal.halfTurn=1s${'%20'.repeat(9000)}x`,
    goals: /^Half turn[^:]*: 9003 bytes, more than the page reads for one goal \(at most 8191\); shorten it$/,
  },
  {
    name: 'many bad fields: the first few named, the rest counted',
    hash: `#${Array.from({ length: 40 }, (_, i) => `colour${i}=red`).join('&')}`,
    linkErrors: /^The link's colour0: not a setting .*; colour7: not a setting .*; and 32 more\. Those keep their defaults\.$/,
  },
  {
    name: 'a long key is echoed cut short',
    hash: `#${'k'.repeat(5000)}=1`,
    linkErrors: /^The link's k{200}…\. Those keep their defaults\.$/,
  },
  {
    name: 'goal.prefer naming one goal thousands of times, under the size a link may have',
    hash: `#goal.climb=hover&goal.gravity=60&goal.prefer=${Array(10000).fill('climb').join(',')}`,
    goals: /^Every goal is met/,
    asked: ['climb', 'gravity'],
    preferred: ['climb'],
  },
  {
    name: 'thousands of unknown fields under the size a link may have',
    hash: `#${Array.from({ length: 7000 }, (_, i) => `x${i}=1`).join('&')}`,
    linkErrors: /; and 6992 more\. Those keep their defaults\.$/,
  },
  {
    name: '100,000 fields: longer than any link of the page, not read at all',
    hash: `#${Array.from({ length: 100000 }, (_, i) => `${thrustPower}=${i}`).join('&')}`,
    linkErrors: /^This link is 1[0-9]{3} KB, longer than any link of this page \(at most 64 KB\), so none of it is read: the page opens with its defaults\. Copy the link again/,
    settings: DEFAULTS,
  },
  {
    name: '150,000 goal.prefer entries: not read at all',
    hash: `#goal.climb=hover&goal.prefer=${Array(150000).fill('climb').join(',')}`,
    linkErrors: /^This link is 879 KB, longer than any link of this page/,
    asked: [],
  },
];

describe('the page\'s link', () => {
  let browser;
  let site;
  before(async () => {
    browser = await openPlayground();
    site = browser.page.url().split('#')[0];
  });
  after(() => browser?.close());

  // The page opened afresh with `hash`, ready.
  async function open(hash) {
    const { page } = browser;
    await page.goto('about:blank');
    await page.goto(`${site}${hash}`);
    await page.evaluate(() => window.playgroundReady);
  }

  for (const link of LINKS) {
    test(link.name, async () => {
      const { page, errors } = browser;
      await open(link.hash);
      const linkErrors = await page.textContent('#link-errors');
      if (link.linkErrors instanceof RegExp) assert.match(linkErrors, link.linkErrors);
      else assert.equal(linkErrors, link.linkErrors ?? '');
      if (link.asked) {
        const asked = await page.evaluate(() => Object.entries(window.playground.tuning().goals.parts)
          .filter(([, parts]) => (parts[0] ?? '') !== '').map(([key]) => key));
        assert.deepEqual(asked.sort(), [...link.asked].sort());
      }
      if (link.preferred) assert.deepEqual(await page.evaluate(() => window.playground.tuning().goals.prefer), link.preferred);
      if (link.goals) {
        const before = await page.evaluate(() => window.playground.values());
        await page.click('#tune');
        const status = await page.textContent('#goals-status');
        assert.match(status, link.goals);
        // A refused goal changes nothing.
        if (!/^Every goal/.test(status)) assert.deepEqual(await page.evaluate(() => window.playground.values()), before);
      }
      if (link.settings) {
        const values = await page.evaluate(() => window.playground.values());
        for (const [key, value] of Object.entries(link.settings)) assert.equal(values[key], value, key);
      }
      assert.deepEqual(errors, []);
    });
  }
});
