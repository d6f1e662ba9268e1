// Writes the README's picture of the playground: the page after the scripted
// flight. Usage: node tests/screenshot.mjs OUTPUT.png
import { openPlayground } from './browser.mjs';
import { flyScriptedFlight } from './flight.mjs';

const output = process.argv[2];
if (!output) {
  console.error('usage: node tests/screenshot.mjs OUTPUT.png');
  process.exit(2);
}
const browser = await openPlayground();
try {
  await flyScriptedFlight(browser.page);
  await browser.page.click('#export-block'); // the block of these settings, shown in hex
  await browser.page.screenshot({ path: output, fullPage: true });
  if (browser.errors.length) throw new Error(`console errors: ${browser.errors.join('; ')}`);
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
}
