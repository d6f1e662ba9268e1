// The flights a page of `torvane sim --plot run.html` plays, from the data the
// simulator wrote into it: frame by frame what the trace holds, the path as the
// renderer draws it, and the view that shows every flight whole.
import { Camera } from '../site/js/renderer.js';

// At most this many canvas units a field pixel: a flight of a few pixels is
// zoomed until its marks have room, one that barely moves is not blown up.
export const MOST_ZOOM = 10;
const MARGIN = 48; // canvas units kept clear around the flights for the ship and labels

// One flight of the data: { title, start: [x, y], X, Y, direction, speed, x, y,
// vx, vy (one entry per frame), thrust: [[from, to], ...], jumps: [[frame, x, y]]
// (where the object was put before that frame's step), gravity: [[frame, gx, gy]]
// (from that frame on), operations: [[frame, label]] }. Frames count from 1.
export class RecordedFlight {
  constructor(data) {
    Object.assign(this, { title: data.title, data });
    this.frames = data.X.length;
    this.thrusting = new Uint8Array(this.frames + 1);
    for (const [from, to] of data.thrust) this.thrusting.fill(1, from, to + 1);
    const jumps = new Map(data.jumps.map(([frame, x, y]) => [frame, { x, y }]));
    const [startX, startY] = data.start;
    this.points = [{ x: startX, y: startY, thrusting: false, jump: true }];
    this.pointOfFrame = [0];
    for (let frame = 1; frame <= this.frames; frame++) {
      const jump = jumps.get(frame);
      if (jump) this.points.push({ ...jump, thrusting: false, jump: true });
      this.points.push({ x: data.x[frame - 1], y: data.y[frame - 1], thrusting: this.thrusting[frame] === 1, jump: false });
      this.pointOfFrame.push(this.points.length - 1);
    }
    // Where the object was when the host acted before a frame: after the frame before.
    this.operations = data.operations.map(([frame, label]) => {
      const at = this.points[this.pointOfFrame[Math.min(frame - 1, this.frames)]];
      return { frame, label, x: at.x, y: at.y };
    });
  }

  // Frame `frame` (1 to frames; a flight that ended stays at its last) as the
  // trace has it, with the gravity in force.
  row(frame) {
    const f = Math.min(Math.max(1, frame), this.frames);
    const d = this.data;
    let gravity = [0, 0, 0];
    for (const change of d.gravity) if (change[0] <= f) gravity = change;
    return {
      frame: f, X: d.X[f - 1], Y: d.Y[f - 1], direction: d.direction[f - 1], speed: d.speed[f - 1],
      x: d.x[f - 1], y: d.y[f - 1], vx: d.vx[f - 1], vy: d.vy[f - 1],
      thrusting: this.thrusting[f] === 1, gx: gravity[1], gy: gravity[2],
    };
  }

  // How many of the path's points are flown by the end of `frame`.
  shownAt(frame) {
    return this.pointOfFrame[Math.min(Math.max(0, frame), this.frames)] + 1;
  }
}

// The camera that shows every point of every flight inside a canvas of
// width x height, centred, zoomed in at most MOST_ZOOM times.
export function cameraFor(flights, width, height) {
  let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const flight of flights)
    for (const { x, y } of flight.points) {
      if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
      [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
    }
  if (left > right) [left, top, right, bottom] = [0, 0, 0, 0];
  const fit = Math.min((width - 2 * MARGIN) / (right - left), (height - 2 * MARGIN) / (bottom - top), MOST_ZOOM);
  const scale = fit > 0 && Number.isFinite(fit) ? fit : Number.isFinite(right - left + bottom - top) ? MOST_ZOOM : 1e-300;
  const centreX = left / 2 + right / 2;
  const centreY = top / 2 + bottom / 2;
  return new Camera(centreX - width / 2 / scale, centreY - height / 2 / scale, scale);
}
