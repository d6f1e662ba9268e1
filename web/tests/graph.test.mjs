// The page's graph of the last seconds without a browser: its lines as drawn on
// a canvas that records them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './browser.mjs';

globalThis.window ??= { devicePixelRatio: 1 };
const { SpeedGraph } = await pageModule('graph.js');
const DIRECTION_COLOUR = '#5eead4';

// A 2-D context that keeps each stroked path's points, by stroke colour.
function recordingCanvas() {
  const paths = [];
  let path = [];
  const context = new Proxy({}, {
    get(target, name) {
      if (name in target) return target[name];
      if (name === 'beginPath') return () => (path = []);
      if (name === 'moveTo' || name === 'lineTo') return (x, y) => path.push({ move: name === 'moveTo', x, y });
      if (name === 'stroke') return () => paths.push({ colour: target.strokeStyle, points: path });
      return () => {};
    },
    set(target, name, value) {
      target[name] = value;
      return true;
    },
  });
  return { canvas: { dataset: {}, width: 320, height: 132, getContext: () => context }, paths };
}

test('the direction line breaks where a turn passes 0° and runs on where it does not', () => {
  const { canvas, paths } = recordingCanvas();
  const graph = new SpeedGraph(canvas);
  // Turning right through 0 (31, 0, 1) and back (1, 0, 31), then a half turn in one step (0 to 16).
  const directions = [30, 31, 0, 1, 1, 0, 31, 31, 0, 16];
  for (const direction of directions) graph.add(0, 0, direction);
  graph.draw();
  const { points } = paths.find((p) => p.colour === DIRECTION_COLOUR);
  assert.equal(points.length, directions.length);
  const moves = points.map((p, i) => (p.move ? i : -1)).filter((i) => i >= 0);
  assert.deepEqual(moves, [0, 2, 6, 8], 'a new stroke at the start and at each pass through 0°');
  // The half turn in one step is drawn, and no drawn segment is longer than it.
  const halfTurn = Math.abs(points[9].y - points[8].y);
  assert.ok(halfTurn > 0);
  const drawn = points.slice(1).map((p, i) => (p.move ? 0 : Math.abs(p.y - points[i].y)));
  assert.equal(Math.max(...drawn), halfTurn);
});
