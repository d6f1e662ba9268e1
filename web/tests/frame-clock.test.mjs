// The page's frame clock without a browser: display refreshes are played to it
// by hand, and the host frames it steps are counted. The expected counts are
// worked out from the host's 60 frames a second.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './browser.mjs';

const { runFrameClock } = await pageModule('frame-clock.js');

// A clock on a display that calls back at the times the test gives.
function startClock({ playback = 1, running = () => true } = {}) {
  let callback = null;
  globalThis.requestAnimationFrame = (next) => (callback = next);
  const counts = { steps: 0, draws: 0 };
  runFrameClock({ running, playback: () => playback, step: () => counts.steps++, draw: () => counts.draws++ });
  return {
    counts,
    refresh: (now) => callback(now),
    // Refreshes at `hz` from `from` for `seconds`, the first one at `from` itself.
    refreshFor(hz, seconds, from = 0) {
      for (let i = 0; i <= hz * seconds; i++) callback(from + (i * 1000) / hz);
    },
  };
}

test('host frames at 60 a second whatever the display refreshes at, and the page drawn at each refresh', () => {
  for (const hz of [30, 50, 60, 75, 144, 240]) {
    const clock = startClock();
    clock.refreshFor(hz, 2);
    assert.ok(Math.abs(clock.counts.steps - 120) <= 1, `${hz} Hz: ${clock.counts.steps} frames in 2 s`);
    assert.equal(clock.counts.draws, 2 * hz + 1, `${hz} Hz: drawn at every refresh`);
  }
});

test('the playback rate scales time; a stall or a pause is not raced through afterwards', () => {
  for (const [playback, frames] of [[0.25, 30], [0.5, 60], [2, 240]]) {
    const clock = startClock({ playback });
    clock.refreshFor(60, 2);
    assert.ok(Math.abs(clock.counts.steps - frames) <= 1, `playback ${playback}: ${clock.counts.steps} frames in 2 s`);
  }

  // Two seconds without a refresh count as a quarter of a second: 15 frames.
  const stalled = startClock();
  stalled.refresh(0);
  stalled.refresh(2000);
  assert.ok(Math.abs(stalled.counts.steps - 15) <= 1, `${stalled.counts.steps} frames after a 2 s stall`);

  // Paused for a second, then one refresh later: at most the one frame that refresh is worth.
  let running = false;
  const paused = startClock({ running: () => running });
  paused.refreshFor(60, 1);
  assert.equal(paused.counts.steps, 0, 'no frame while paused');
  running = true;
  paused.refresh(1000 + 1000 / 60);
  assert.ok(paused.counts.steps <= 1, `${paused.counts.steps} frames on resuming`);
});
