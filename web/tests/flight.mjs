// Scripted flights for the browser tests and the pictures in docs/playground.md: keys held
// for set numbers of frames, on tuned settings.
import { SETTING } from './browser.mjs';

const { gravityStrength, rotationSpeed, thrustPower } = SETTING;
export const FLIGHT_SETTINGS = { [thrustPower]: 80, [rotationSpeed]: 20, [gravityStrength]: 25 };

// The picture's flight: the trail draws a climb, a loop and a fall.
export const PICTURE_LEGS = [
  { keys: ['ArrowUp'], frames: 45 },
  { keys: ['ArrowUp', 'ArrowLeft'], frames: 170 },
  { keys: [], frames: 20 },
  { keys: ['ArrowRight'], frames: 30 },
  { keys: ['ArrowUp'], frames: 45 },
  { keys: [], frames: 40 },
  { keys: ['ArrowUp', 'ArrowRight'], frames: 40 },
  { keys: ['ArrowUp'], frames: 24 },
];

// Types a value into a setting's number field and presses Enter, which hands
// the keys back to the flight.
export async function setAmount(page, key, value) {
  const field = `.setting[data-key="${key}"] input[type="text"]`;
  await page.fill(field, String(value));
  await page.press(field, 'Enter');
}

// Holds each leg's keys for its frames; returns the trace rows of all frames.
export async function flyLegs(page, legs) {
  const rows = [];
  for (const leg of legs) {
    for (const key of leg.keys) await page.keyboard.down(key);
    rows.push(...(await page.evaluate((frames) => window.playground.advance(frames), leg.frames)));
    for (const key of leg.keys) await page.keyboard.up(key);
  }
  return rows;
}

export async function flyScriptedFlight(page, settings = FLIGHT_SETTINGS) {
  for (const [key, value] of Object.entries(settings)) await setAmount(page, key, value);
  await page.selectOption('#edges', 'wrap');
  await page.click('#reset');
  await flyLegs(page, PICTURE_LEGS);
  // The last frame keeps its thrust on screen: hold up for one more frame.
  await page.keyboard.down('ArrowUp');
  const [row] = await page.evaluate(() => window.playground.advance(1));
  await page.keyboard.up('ArrowUp');
  return row;
}
