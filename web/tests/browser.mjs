// Debian's chromium, headless, driven by playwright-core, with the playground
// served from the assembled site. Every console error and page error is kept so
// that a test can insist there were none.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './static-server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SITE_DIR = resolve(process.env.TORVANE_SITE ?? join(here, '../../build/wasm/site'));
export const CHROMIUM = process.env.TORVANE_CHROMIUM ?? '/usr/bin/chromium';

const ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

export async function openPlayground({ width = 1400, height = 1000 } = {}) {
  const server = await serve(SITE_DIR);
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
  await page.goto(server.url);
  await page.evaluate(() => window.playgroundReady);
  // Frames from now on come only from the test.
  await page.evaluate(() => window.playground.manual(true));
  return {
    page,
    errors,
    async close() {
      await context.close();
      await server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
