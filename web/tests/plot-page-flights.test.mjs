// The flights the page of `torvane sim --plot run.html` plays, under node alone:
// the path it draws from the simulator's data (jumps where the host put the
// object, operations where it acted) and the view that shows every flight.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cameraFor, MOST_ZOOM, RecordedFlight } from '../player/flights.js';

// A flight of `frames` frames along `at(frame)`, as the simulator writes one.
function flightData(frames, at, extra = {}) {
  const column = (f) => Array.from({ length: frames }, (_, i) => f(i + 1));
  return {
    title: 'test', start: at(0), X: column((f) => Math.trunc(at(f)[0])), Y: column((f) => Math.trunc(at(f)[1])),
    direction: column(() => 8), speed: column(() => 10), x: column((f) => at(f)[0]), y: column((f) => at(f)[1]),
    vx: column(() => 1), vy: column(() => 0), thrust: [], jumps: [], gravity: [[1, 0, 0.1]], operations: [], ...extra,
  };
}

test('a jump between frames starts a new piece of path, and operations sit where the host acted', () => {
  // Frame 5 begins at (500, 40): the host placed the object there before it.
  const data = flightData(8, (f) => (f < 5 ? [10 + f, 20] : [500 + f - 5, 40]), {
    jumps: [[5, 500, 40]], thrust: [[2, 3]], operations: [[1, 'QuerySpeed() = 0'], [5, 'PlaceAt(500, 40)']],
  });
  const flight = new RecordedFlight(data);
  assert.equal(flight.points.length, 1 + 8 + 1);
  const jump = flight.points.findIndex((p, i) => i > 0 && p.jump);
  assert.deepEqual(flight.points[jump], { x: 500, y: 40, thrusting: false, jump: true });
  assert.deepEqual(flight.points.map((p) => p.thrusting).indexOf(true), 2);
  assert.equal(flight.shownAt(4), 5);
  assert.equal(flight.shownAt(5), 7, 'frame 5 shows the jump and its own point');
  assert.deepEqual(flight.operations.map(({ x, y }) => [x, y]), [[10, 20], [14, 20]]);
  assert.equal(flight.row(99).frame, 8, 'a flight that ended stays at its last frame');
  assert.deepEqual([flight.row(6).gx, flight.row(6).gy, flight.row(3).thrusting], [0, 0.1, true]);
});

test('the view holds every flight whole, and zooms a tiny one in only so far', () => {
  const [width, height] = [960, 600];
  const inside = (camera, flights) =>
    flights.every((f) => f.points.every(({ x, y }) => {
      const [cx, cy] = camera.at(x, y);
      return cx >= 0 && cx <= width && cy >= 0 && cy <= height;
    }));
  const wide = [new RecordedFlight(flightData(100, (f) => [f * 30, 5 * f])), new RecordedFlight(flightData(50, (f) => [-400, f * 9]))];
  const camera = cameraFor(wide, width, height);
  assert.ok(inside(camera, wide));
  assert.ok(camera.scale < 1);

  // 20 pixels of movement: zoomed in, as far as MOST_ZOOM, and centred.
  const hover = [new RecordedFlight(flightData(260, (f) => [160 + (f % 20), 200]))];
  const close = cameraFor(hover, width, height);
  assert.equal(close.scale, MOST_ZOOM);
  assert.ok(inside(close, hover));
  assert.deepEqual(close.at(169.5, 200), [width / 2, height / 2]);

  // Points no double can place are left out of the view, not made its centre.
  const broken = [new RecordedFlight(flightData(10, (f) => (f > 5 ? [NaN, Infinity] : [f, f])))];
  const view = cameraFor(broken, width, height);
  assert.ok(Number.isFinite(view.x) && Number.isFinite(view.scale));
});
