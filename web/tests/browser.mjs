// Debian's chromium, headless, driven by playwright-core, with the playground
// served from the assembled site (or opened as a plain file). Every console error
// and page error is kept so that a test can insist there were none.
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './static-server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const BUILD_DIR = resolve(process.env.TORVANE_WASM_BUILD ?? join(here, '../../build/wasm'));
export const SITE_DIR = join(BUILD_DIR, 'site');
export const MODULES_DIR = join(BUILD_DIR, 'modules'); // the page's modules, for tests without a browser
export const WASM_FILE = join(BUILD_DIR, 'torvane.wasm');
export const CHROMIUM = process.env.TORVANE_CHROMIUM ?? '/usr/bin/chromium';

// One of the page's modules as the build assembles them, beside the contract's
// module it generates.
export const pageModule = (file) => import(pathToFileURL(join(MODULES_DIR, file)).href);

// The scenarios of a folder of examples: every .json file but the schemas,
// settings files and goals files beside them (formats/example_files.py).
const NOT_SCENARIOS = ['.schema.json', '.settings.json', '.goals.json'];
export function scenarioFiles(dir) {
  return readdirSync(dir).filter((f) => f.endsWith('.json') && !NOT_SCENARIOS.some((end) => f.endsWith(end)))
    .sort().map((f) => join(dir, f));
}

// The settings' names as the contract's module exports them, for the tests to
// name a setting with: a name the contract no longer exports throws, as importing
// it fails the page's bundle (the module is imported from the build folder, where
// a missing named import would read as undefined).
const contract = await pageModule('host-contract.js');
export const SETTING = new Proxy(Object.freeze(Object.fromEntries(contract.SETTINGS_FIELDS.map(({ name }) => [name, contract[name]]))), {
  get(names, name) {
    if (typeof name === 'string' && names[name] === undefined) throw new Error(`the contract exports no setting named ${name}`);
    return names[name];
  },
});
const {
  deceleration, gravityDirections, gravityStrength, initialDirections, initialSpeed, player, rotationSpeed, thrusterButton,
  thrustPower, trailingValue,
} = SETTING;

// What a new object gets: the module's default settings.
export const MODULE_DEFAULTS = Object.freeze({
  [thrustPower]: 20, [rotationSpeed]: 10, [initialSpeed]: 0, [initialDirections]: 0x100, [deceleration]: 0,
  [gravityStrength]: 20, [gravityDirections]: 0x1000000, [player]: 0, [thrusterButton]: 0, [trailingValue]: 0,
});

const ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// Chromium with a page of width x height: { context, page, errors, close() },
// where errors collects every console error and page error.
export async function launchChromium({ width = 1400, height = 1000 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'torvane-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ARGS,
    viewport: { width, height },
    deviceScaleFactor: 1,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return {
    context,
    page,
    errors,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// `fromFile`: open index.html as a file:// page instead of serving it. `hash`: the
// URL fragment to open the page with.
export async function openPlayground({ width = 1400, height = 1000, fromFile = false, hash = '' } = {}) {
  const server = fromFile ? null : await serve(SITE_DIR);
  const browser = await launchChromium({ width, height });
  // Frames come only from the test: the hook is switched to manual the moment the
  // page installs it, before its clock starts, so that no frame runs by itself
  // while the test reaches the page (on a busy machine that can take dozens).
  await browser.context.addInitScript(() => {
    let hook;
    Object.defineProperty(window, 'playground', {
      configurable: true,
      get: () => hook,
      set(installed) {
        hook = installed;
        hook.manual(true);
      },
    });
  });
  const { page } = browser;
  await page.goto(`${server ? server.url : pathToFileURL(join(SITE_DIR, 'index.html')).href}${hash}`);
  await page.evaluate(() => window.playgroundReady);
  return {
    page,
    errors: browser.errors,
    async close() {
      await browser.close();
      await server?.close();
    },
  };
}

// Hands files to a file input and waits for the page's answer in #file-status.
export async function chooseFile(page, selector, files) {
  await page.evaluate(() => (document.getElementById('file-status').textContent = ''));
  await page.setInputFiles(selector, files);
  await page.waitForFunction(() => document.getElementById('file-status').textContent !== '');
  return page.textContent('#file-status');
}
