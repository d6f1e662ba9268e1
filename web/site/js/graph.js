// The last seconds of a flight as a graph: above, the host's speed and the
// movement's |v| in px/s with the host's cap; below, the direction in degrees.
import { FRAMES_PER_SECOND } from './host-contract.js';
import { sharpCanvas } from './sharp-canvas.js';
import { degreesOfDirection, pxPerSecondOfSpeed } from './author-units.js';
import { SPEED_CAP_PX_PER_SECOND } from './figures.js';

export const GRAPH_FRAMES = 5 * FRAMES_PER_SECOND;
const COLOURS = {
  speed: '#fbbf24',
  velocity: '#7dd3fc',
  cap: 'rgba(248, 113, 113, 0.8)',
  direction: '#5eead4',
  grid: 'rgba(125, 150, 220, 0.18)',
  text: 'rgba(219, 228, 255, 0.7)',
};
const NICE_STEPS = [60, 150, 300, 600, 1500, 3000, 6000, 15000, 30000, 60000, 150000];

// The smallest round top above `value`.
function niceTop(value) {
  for (const step of NICE_STEPS) if (value <= step) return step;
  return 10 ** Math.ceil(Math.log10(value));
}

export class SpeedGraph {
  constructor(canvas) {
    Object.assign(this, sharpCanvas(canvas));
    this.clear();
  }

  clear() {
    this.samples = [];
  }

  // One frame's host speed, velocity length (both internal units) and direction.
  add(speed, velocity, direction) {
    this.samples.push({ speed: pxPerSecondOfSpeed(speed), velocity: pxPerSecondOfSpeed(velocity), direction });
    if (this.samples.length > GRAPH_FRAMES) this.samples.shift();
  }

  draw() {
    const g = this.context;
    const { width, height, samples } = this;
    const left = 34;
    const speedBand = { top: 12, bottom: height * 0.62 };
    const directionBand = { top: height * 0.62 + 12, bottom: height - 4 };
    g.clearRect(0, 0, width, height);
    const peak = Math.max(60, ...samples.map((s) => (Number.isFinite(s.velocity) ? s.velocity : 0)), ...samples.map((s) => s.speed));
    const top = niceTop(peak);
    const xOf = (i) => left + ((width - left - 4) * i) / (GRAPH_FRAMES - 1);
    const yIn = (band, value, max) => band.bottom - ((band.bottom - band.top) * Math.min(Math.max(value, 0), max)) / max;

    g.font = '10px "DejaVu Sans", sans-serif';
    g.fillStyle = COLOURS.text;
    g.textAlign = 'right';
    g.fillText(`${top}`, left - 4, speedBand.top + 4);
    g.fillText('0', left - 4, speedBand.bottom);
    g.fillText('px/s', left - 4, (speedBand.top + speedBand.bottom) / 2 + 3);
    g.fillText('360°', left - 4, directionBand.top + 4);
    g.fillText('0°', left - 4, directionBand.bottom);
    g.strokeStyle = COLOURS.grid;
    g.lineWidth = 1;
    g.strokeRect(left + 0.5, speedBand.top + 0.5, width - left - 5, speedBand.bottom - speedBand.top);
    g.strokeRect(left + 0.5, directionBand.top + 0.5, width - left - 5, directionBand.bottom - directionBand.top);

    if (SPEED_CAP_PX_PER_SECOND <= top) {
      const y = Math.round(yIn(speedBand, SPEED_CAP_PX_PER_SECOND, top)) + 0.5;
      g.strokeStyle = COLOURS.cap;
      g.setLineDash([4, 3]);
      g.beginPath();
      g.moveTo(left, y);
      g.lineTo(width - 4, y);
      g.stroke();
      g.setLineDash([]);
      g.fillStyle = COLOURS.cap;
      g.textAlign = 'left';
      g.fillText('cap', left + 3, y - 3);
    }
    // `turn`: the values go round, 360° being 0°; a step of more than half a turn
    // from one frame to the next is a turn past 0° (or back), where the line
    // breaks rather than crossing the whole band.
    const line = (colour, band, max, valueOf, turn = 0) => {
      g.strokeStyle = colour;
      g.lineWidth = 1.5;
      g.beginPath();
      let previous = 0;
      samples.forEach((sample, i) => {
        const value = valueOf(sample);
        const y = yIn(band, value, max);
        if (i === 0 || (turn > 0 && Math.abs(value - previous) > turn / 2)) g.moveTo(xOf(i), y);
        else g.lineTo(xOf(i), y);
        previous = value;
      });
      g.stroke();
    };
    line(COLOURS.velocity, speedBand, top, (s) => s.velocity);
    line(COLOURS.speed, speedBand, top, (s) => s.speed);
    line(COLOURS.direction, directionBand, 360, (s) => ((degreesOfDirection(s.direction) % 360) + 360) % 360, 360);

    // Legends above their bands, clear of the lines.
    g.textAlign = 'right';
    g.fillStyle = COLOURS.speed;
    g.fillText('speed', width - 6, speedBand.top - 3);
    g.fillStyle = COLOURS.velocity;
    g.fillText('|v|', width - 46, speedBand.top - 3);
    g.fillStyle = COLOURS.direction;
    g.fillText('direction', width - 6, directionBand.top - 3);
  }
}
