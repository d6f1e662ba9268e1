// A scripted flight for the picture of the playground: keys held for set numbers
// of frames, on tuned settings, so that the trail draws a climb, a loop and a fall.
export const FLIGHT_SETTINGS = { thrustPower: 80, rotationSpeed: 20, gravityStrength: 25 };

const LEGS = [
  { keys: ['ArrowUp'], frames: 45 },
  { keys: ['ArrowUp', 'ArrowLeft'], frames: 170 },
  { keys: [], frames: 20 },
  { keys: ['ArrowRight'], frames: 30 },
  { keys: ['ArrowUp'], frames: 45 },
  { keys: [], frames: 40 },
  { keys: ['ArrowUp', 'ArrowRight'], frames: 40 },
  { keys: ['ArrowUp'], frames: 24 },
];

export async function setAmount(page, key, value) {
  await page.fill(`.setting[data-key="${key}"] input[type="number"]`, String(value));
  await page.press(`.setting[data-key="${key}"] input[type="number"]`, 'Enter');
  await page.evaluate(() => document.activeElement?.blur());
}

export async function flyScriptedFlight(page) {
  for (const [key, value] of Object.entries(FLIGHT_SETTINGS)) await setAmount(page, key, value);
  await page.click('#reset');
  await page.evaluate(() => document.activeElement?.blur());
  for (const leg of LEGS) {
    for (const key of leg.keys) await page.keyboard.down(key);
    await page.evaluate((frames) => window.playground.advance(frames), leg.frames);
    for (const key of leg.keys) await page.keyboard.up(key);
  }
  // The last frame keeps its thrust on screen: hold up for one more frame.
  await page.keyboard.down('ArrowUp');
  const [view] = await page.evaluate(() => window.playground.advance(1));
  await page.evaluate(() => window.playground.view());
  return view;
}
