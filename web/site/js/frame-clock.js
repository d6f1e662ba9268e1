// Fixed steps at the host's frame rate (host-contract.js), however often the
// display refreshes: time since the last refresh, times the playback rate, is
// spent one host frame at a time, and the page is drawn once per refresh.
import { FRAMES_PER_SECOND } from './host-contract.js';

const FRAME_MS = 1000 / FRAMES_PER_SECOND;
const LONGEST_CATCH_UP_MS = 250; // after a stall, skip time rather than race through it

// running(): whether frames advance now; playback(): the rate, 1 for real time;
// step(): one host frame; draw(): the page as it stands.
export function runFrameClock({ running, playback, step, draw }) {
  let last = null;
  let pending = 0;
  const tick = (now) => {
    if (last !== null && running()) {
      pending += Math.min(now - last, LONGEST_CATCH_UP_MS) * playback();
      while (pending >= FRAME_MS && running()) {
        step();
        pending -= FRAME_MS;
      }
    } else {
      pending = 0;
    }
    last = now;
    draw();
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}
