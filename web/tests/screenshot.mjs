// Writes the playground's pictures in docs/playground.md: at 1280 x 720, the page after
// two scripted flights (the first one stays as the ghost of the second), and the
// first screen of a narrow window after one. Usage: node tests/screenshot.mjs DIR
import { join } from 'node:path';
import { openPlayground, SETTING } from './browser.mjs';
import { FLIGHT_SETTINGS, flyScriptedFlight } from './flight.mjs';

const directory = process.argv[2];
if (!directory) {
  console.error('usage: node tests/screenshot.mjs DIR');
  process.exit(2);
}

async function picture(file, size, fly) {
  const browser = await openPlayground(size);
  try {
    await fly(browser.page);
    // The picture shows the panel from its top, and no focus ring.
    await browser.page.evaluate(() => {
      document.activeElement?.blur();
      document.querySelector('.panel').scrollTop = 0;
      window.scrollTo(0, 0);
    });
    await browser.page.screenshot({ path: join(directory, file) });
    if (browser.errors.length) throw new Error(`console errors: ${browser.errors.join('; ')}`);
    console.log(`wrote ${join(directory, file)}`);
  } finally {
    await browser.close();
  }
}

await picture('playground.png', { width: 1280, height: 720 }, async (page) => {
  await flyScriptedFlight(page);
  await flyScriptedFlight(page, { ...FLIGHT_SETTINGS, [SETTING.thrustPower]: 95 });
});
await picture('playground-narrow.png', { width: 600, height: 1000 }, (page) => flyScriptedFlight(page));
