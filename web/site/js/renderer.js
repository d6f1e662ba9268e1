// Draws the field: a grid, the previous flight as a faded ghost, the fading
// trail, the floor, the object as a ship at its 32-step heading with its flame
// while it thrusts, its velocity, the gravity, and a marker at the edge while the
// object is out of sight. The playground looks at the field one to one
// (draw); a recorded flight, or several, is drawn whole, zoomed to fit, with
// its trail coloured by time and the host's operations where they happened
// (drawRecorded, for the page `torvane sim --plot run.html` writes).
import { floorY } from './edges.js';
import { sharpCanvas } from './sharp-canvas.js';

const TRAIL_LENGTH = 360;
const PATH_LENGTH = 6000; // the ghost keeps the first 100 s of a flight
const SHIP_SCALE = 1.35;
const MINOR_GRID = 32;
const MAJOR_GRID = 160;
const COLOURS = {
  background: '#0b1226',
  minor: 'rgba(125, 150, 220, 0.07)',
  major: 'rgba(125, 150, 220, 0.16)',
  coast: [94, 234, 212],
  thrust: [251, 191, 36],
  ghost: 'rgba(196, 181, 253, 0.32)',
  ground: '#17223f',
  groundEdge: '#5eead4',
  ship: '#e6f6ff',
  shipEdge: '#5eead4',
  velocity: 'rgba(125, 211, 252, 0.85)',
  gravity: '#c4b5fd',
  text: 'rgba(219, 228, 255, 0.75)',
  mark: '#5eead4',
  label: '#dbe4ff',
};
// Time along a recorded trail: sky blue at the first frame through violet and
// pink to amber at the last, as the simulator's plots run blue to orange.
const TIME_STOPS = [[96, 165, 250], [167, 139, 250], [244, 114, 182], [251, 191, 36]];
const LABEL_FONT = '12px "DejaVu Sans", sans-serif';

function headingAngle(direction) {
  return (direction * 2 * Math.PI) / 32;
}

// The colour of time t, 0 at the first frame to 1 at the last.
function timeColour(t) {
  const at = Math.min(Math.max(Number.isFinite(t) ? t : 0, 0), 1) * (TIME_STOPS.length - 1);
  const i = Math.min(Math.floor(at), TIME_STOPS.length - 2);
  const f = at - i;
  const [r, g, b] = TIME_STOPS[i].map((c, k) => Math.round(c + (TIME_STOPS[i + 1][k] - c) * f));
  return `rgb(${r}, ${g}, ${b})`;
}

// Field pixels to canvas units: the field seen from (x, y), `scale` canvas units a pixel.
export class Camera {
  constructor(x = 0, y = 0, scale = 1) {
    Object.assign(this, { x, y, scale });
  }

  at(px, py) {
    return [(px - this.x) * this.scale, (py - this.y) * this.scale];
  }
}

// The grid's two spacings in field pixels: 32 and 160 one to one, halved or
// doubled as the camera zooms so that lines stay 24 to 48 canvas units apart.
function gridSteps(scale) {
  let minor = MINOR_GRID;
  while (minor * scale < 24 && minor < 1e12) minor *= 2;
  while (minor * scale >= 48 && minor > 1e-6) minor /= 2;
  return [minor, minor * (MAJOR_GRID / MINOR_GRID)];
}

export class Renderer {
  constructor(canvas) {
    this.canvas = canvas;
    this.trail = [];
    this.path = [];
    this.ghost = [];
    this.fitToScreen();
    window.addEventListener('resize', () => this.fitToScreen());
  }

  // Drawing stays in field pixels whatever the screen's density.
  fitToScreen() {
    Object.assign(this, sharpCanvas(this.canvas));
  }

  // The picture as large as `frame` holds it, keeping the field's proportions.
  fitInto(frame) {
    const scale = Math.min(frame.clientWidth / this.width, frame.clientHeight / this.height);
    if (!(scale > 0)) return;
    this.canvas.style.width = `${Math.floor(this.width * scale)}px`;
    this.canvas.style.height = `${Math.floor(this.height * scale)}px`;
  }

  // A new flight: the one before becomes the ghost, unless it had not moved yet.
  startFlight() {
    if (this.path.length > 1) this.ghost = this.path;
    this.path = [];
    this.trail = [];
  }

  // `jump` marks a move that is not flight (wrap, bounce, placement): no line to it.
  record(x, y, thrusting, jump) {
    const point = { x, y, thrusting, jump };
    this.trail.push(point);
    if (this.trail.length > TRAIL_LENGTH) this.trail.shift();
    if (this.path.length < PATH_LENGTH) this.path.push(point);
  }

  // The previous flight's path, as drawn: points { x, y, thrusting, jump }.
  ghostPoints() {
    return this.ghost;
  }

  draw(view) {
    const g = this.context;
    const camera = view.follow ? new Camera(view.X - this.width / 2, view.Y - this.height / 2) : new Camera();
    g.fillStyle = COLOURS.background;
    g.fillRect(0, 0, this.width, this.height);
    this.drawGrid(camera);
    if (view.edges === 'floor') this.drawFloor(camera);
    this.drawGhost(camera, this.ghost);
    this.drawTrail(camera);
    this.drawVelocity(camera, view);
    this.drawShip(camera, view);
    if (!view.follow) this.drawOutOfSight(view);
    this.drawGravity(view);
    this.drawStatus(view);
  }

  // Recorded flights up to one frame: `flights` is a list of { points, shown,
  // colour, ship, marks }, where points are { x, y, thrusting, jump } from the
  // start on, the first `shown` of them flown so far; colour is null for the
  // trail coloured by time, or a colour for each of several flights compared;
  // ship is the view of drawShip and drawVelocity ({ X, Y, x, y, direction,
  // thrusting, vx, vy, frame }); marks are { x, y, label, reached }, the host's
  // operations where it carried them out. `gravity` is { gx, gy }.
  drawRecorded({ camera, flights, gravity, frame }) {
    const g = this.context;
    g.fillStyle = COLOURS.background;
    g.fillRect(0, 0, this.width, this.height);
    this.drawGrid(camera);
    this.drawScaleBar(camera);
    for (const flight of flights) this.drawGhost(camera, flight.points);
    for (const flight of flights) this.drawTimedTrail(camera, flight.points, flight.shown, flight.colour);
    const taken = [];
    for (const flight of flights) this.drawMarks(camera, flight.marks, flight.colour, taken);
    for (const flight of flights) {
      this.drawVelocity(camera, flight.ship);
      this.drawShip(camera, flight.ship, flight.colour);
    }
    this.drawGravity(gravity);
    this.drawStatus({ frame, paused: false });
  }

  drawFloor(camera) {
    const g = this.context;
    const [, top] = camera.at(0, floorY(this) + 14); // the ship's tail rests on it
    const [left] = camera.at(-this.width, 0);
    const [right] = camera.at(2 * this.width, 0);
    g.fillStyle = COLOURS.ground;
    g.fillRect(left, top, right - left, this.height);
    g.strokeStyle = COLOURS.groundEdge;
    g.lineWidth = 1.5;
    g.beginPath();
    g.moveTo(left, top + 0.75);
    g.lineTo(right, top + 0.75);
    g.stroke();
  }

  drawGhost(camera, points) {
    if (points.length < 2) return;
    const g = this.context;
    g.strokeStyle = COLOURS.ghost;
    g.lineWidth = 1.5;
    g.setLineDash([5, 4]);
    g.beginPath();
    points.forEach((point, i) => {
      const [x, y] = camera.at(point.x, point.y);
      if (i === 0 || point.jump) g.moveTo(x, y);
      else g.lineTo(x, y);
    });
    g.stroke();
    g.setLineDash([]);
  }

  // An arrow on the edge toward the object, with how far away it is.
  drawOutOfSight(view) {
    const { X, Y } = view;
    if (X >= 0 && X < this.width && Y >= 0 && Y < this.height) return;
    const g = this.context;
    const x = Math.min(Math.max(X, 16), this.width - 16);
    const y = Math.min(Math.max(Y, 16), this.height - 16);
    const angle = Math.atan2(Y - y, X - x);
    g.save();
    g.translate(x, y);
    g.rotate(angle);
    g.fillStyle = `rgb(${COLOURS.thrust.join(', ')})`;
    g.beginPath();
    g.moveTo(12, 0);
    g.lineTo(-6, -7);
    g.lineTo(-6, 7);
    g.closePath();
    g.fill();
    g.restore();
    g.fillStyle = COLOURS.text;
    g.font = '11px "DejaVu Sans", sans-serif';
    g.textAlign = x > this.width / 2 ? 'right' : 'left';
    const distance = Math.round(Math.hypot(X - x, Y - y));
    g.fillText(`${distance} px away`, x + (x > this.width / 2 ? -18 : 18), y + (y > this.height / 2 ? -10 : 16));
  }

  drawGrid(camera) {
    const g = this.context;
    const steps = gridSteps(camera.scale);
    for (const [step, colour] of [[steps[0], COLOURS.minor], [steps[1], COLOURS.major]]) {
      g.strokeStyle = colour;
      g.lineWidth = 1;
      g.beginPath();
      const spacing = step * camera.scale;
      if (!(spacing >= 4)) continue; // a span the doubles can hardly hold: no grid
      const offsetX = -((((camera.x % step) + step) % step) * camera.scale);
      const offsetY = -((((camera.y % step) + step) % step) * camera.scale);
      for (let x = offsetX; x <= this.width; x += spacing) g.moveTo(Math.round(x) + 0.5, 0), g.lineTo(Math.round(x) + 0.5, this.height);
      for (let y = offsetY; y <= this.height; y += spacing) g.moveTo(0, Math.round(y) + 0.5), g.lineTo(this.width, Math.round(y) + 0.5);
      g.stroke();
    }
  }

  // How many field pixels the grid's wide spacing is, in the bottom left corner.
  drawScaleBar(camera) {
    const g = this.context;
    const pixels = gridSteps(camera.scale)[1];
    const length = pixels * camera.scale;
    if (!(length >= 4 && length < this.width)) return;
    const x = 14;
    const y = this.height - 14;
    g.strokeStyle = COLOURS.text;
    g.lineWidth = 1.5;
    g.beginPath();
    g.moveTo(x, y - 5), g.lineTo(x, y), g.lineTo(x + length, y), g.lineTo(x + length, y - 5);
    g.stroke();
    g.fillStyle = COLOURS.text;
    g.font = '11px "DejaVu Sans", sans-serif';
    g.textAlign = 'center';
    g.fillText(`${+pixels.toPrecision(6)} px`, x + length / 2, y - 6);
  }

  drawTrail(camera) {
    const g = this.context;
    const count = this.trail.length;
    g.lineCap = 'round';
    for (let i = 1; i < count; i++) {
      const from = this.trail[i - 1];
      const to = this.trail[i];
      if (to.jump) continue;
      const age = (i + 1) / count; // 1 for the newest
      const [r, gr, b] = to.thrusting ? COLOURS.thrust : COLOURS.coast;
      g.strokeStyle = `rgba(${r}, ${gr}, ${b}, ${(age * age * 0.85).toFixed(3)})`;
      g.lineWidth = 1 + 2.5 * age;
      g.beginPath();
      g.moveTo(...camera.at(from.x, from.y));
      g.lineTo(...camera.at(to.x, to.y));
      g.stroke();
    }
  }

  // The first `shown` points of a recorded trail: thrust frames as a wide band
  // under it, then the line in `colour`, or in the colour of its time when null.
  drawTimedTrail(camera, points, shown, colour) {
    const g = this.context;
    const last = Math.max(1, points.length - 1);
    g.lineCap = 'round';
    g.lineJoin = 'round';
    for (const band of [true, false]) {
      for (let i = 1; i < shown; i++) {
        const to = points[i];
        if (to.jump || (band && !to.thrusting)) continue;
        const [x0, y0] = camera.at(points[i - 1].x, points[i - 1].y);
        const [x1, y1] = camera.at(to.x, to.y);
        if (![x0, y0, x1, y1].every(Number.isFinite)) continue;
        const [r, gr, b] = COLOURS.thrust;
        g.strokeStyle = band ? `rgba(${r}, ${gr}, ${b}, 0.28)` : (colour ?? timeColour(i / last));
        g.lineWidth = band ? 9 : 2.5;
        g.beginPath();
        g.moveTo(x0, y0);
        g.lineTo(x1, y1);
        g.stroke();
      }
    }
  }

  // Rings where the host acted, each with its label once the flight reached it,
  // beside its ring where it covers no label placed before (`taken`, boxes
  // shared by every flight's marks) and stays on the canvas.
  drawMarks(camera, marks, colour, taken) {
    const g = this.context;
    g.font = LABEL_FONT;
    g.textAlign = 'left';
    for (const { x, y, label, reached } of marks) {
      const [cx, cy] = camera.at(x, y);
      if (!Number.isFinite(cx) || !Number.isFinite(cy)) continue;
      g.strokeStyle = colour ?? COLOURS.mark;
      g.globalAlpha = reached ? 1 : 0.45;
      g.lineWidth = 2;
      g.beginPath();
      g.arc(cx, cy, 5, 0, 2 * Math.PI);
      g.stroke();
      g.globalAlpha = 1;
      if (!reached) continue;
      const box = this.labelBox(cx, cy, g.measureText(label).width, taken);
      taken.push(box);
      g.fillStyle = COLOURS.label;
      g.fillText(label, box.left, box.top + 11);
    }
  }

  // Where a label of `width` goes beside a mark at (cx, cy): right or left of
  // it, above or below, then further up and down, at the first free place.
  labelBox(cx, cy, width, taken) {
    const height = 15;
    const free = (box) =>
      box.left >= 0 && box.left + width <= this.width && box.top >= 0 && box.top + height <= this.height &&
      taken.every((t) => box.left >= t.left + t.width || t.left >= box.left + width || box.top >= t.top + t.height || t.top >= box.top + height);
    for (let ring = 0; ring < 12; ring++)
      for (const [dx, dy] of [[9, -18], [9, 4], [-9 - width, -18], [-9 - width, 4]]) {
        const box = { left: cx + dx, top: cy + dy + Math.sign(dy + 1) * ring * height, width, height };
        if (free(box)) return box;
      }
    return { left: cx + 9, top: cy - 18, width, height };
  }

  drawVelocity(camera, view) {
    const g = this.context;
    if (Math.hypot(view.vx, view.vy) < 1e-6) return;
    g.strokeStyle = COLOURS.velocity;
    g.lineWidth = 1.5;
    g.setLineDash([4, 4]);
    g.beginPath();
    g.moveTo(...camera.at(view.X, view.Y));
    g.lineTo(...camera.at(view.X + view.vx * 0.6, view.Y + view.vy * 0.6));
    g.stroke();
    g.setLineDash([]);
  }

  // The ship at the view's position and heading; `edge`, a colour for its
  // outline, tells several ships apart.
  drawShip(camera, view, edge = null) {
    const g = this.context;
    const [x, y] = camera.at(view.X, view.Y);
    if (!Number.isFinite(x) || !Number.isFinite(y)) return;
    g.save();
    g.translate(x, y);
    g.rotate(-headingAngle(view.direction));
    g.scale(SHIP_SCALE, SHIP_SCALE);
    if (view.thrusting) {
      // The flicker follows the frame number, so a given frame always looks the same.
      const length = 14 + 4 * Math.sin(view.frame * 1.9) + 2 * Math.sin(view.frame * 4.3);
      const flame = g.createLinearGradient(-5, 0, -5 - length, 0);
      flame.addColorStop(0, 'rgba(255, 248, 220, 1)');
      flame.addColorStop(0.35, 'rgba(251, 191, 36, 0.95)');
      flame.addColorStop(1, 'rgba(239, 68, 68, 0)');
      g.shadowColor = 'rgba(251, 191, 36, 0.9)';
      g.shadowBlur = 14;
      g.fillStyle = flame;
      g.beginPath();
      g.moveTo(-5, -5.5);
      g.quadraticCurveTo(-5 - length * 0.6, -3, -5 - length, 0);
      g.quadraticCurveTo(-5 - length * 0.6, 3, -5, 5.5);
      g.closePath();
      g.fill();
    }
    g.shadowColor = 'rgba(94, 234, 212, 0.6)';
    g.shadowBlur = 12;
    const body = g.createLinearGradient(-10, 0, 16, 0);
    body.addColorStop(0, '#7aa2c8');
    body.addColorStop(1, COLOURS.ship);
    g.fillStyle = body;
    g.strokeStyle = edge ?? COLOURS.shipEdge;
    g.lineWidth = edge ? 2 : 1.2;
    g.beginPath();
    g.moveTo(16, 0);
    g.lineTo(-10, -10);
    g.lineTo(-5, 0);
    g.lineTo(-10, 10);
    g.closePath();
    g.fill();
    g.stroke();
    g.restore();
  }

  // A small compass in the corner: where gravity pulls, and how hard.
  drawGravity(view) {
    const g = this.context;
    const cx = this.width - 44;
    const cy = 44;
    g.strokeStyle = 'rgba(196, 181, 253, 0.35)';
    g.lineWidth = 1;
    g.beginPath();
    g.arc(cx, cy, 26, 0, 2 * Math.PI);
    g.stroke();
    const length = Math.hypot(view.gx, view.gy);
    if (length > 1e-9) {
      const reach = 8 + 16 * Math.min(1, length / 100);
      const ux = view.gx / length;
      const uy = view.gy / length;
      g.strokeStyle = COLOURS.gravity;
      g.fillStyle = COLOURS.gravity;
      g.lineWidth = 2;
      g.beginPath();
      g.moveTo(cx, cy);
      g.lineTo(cx + ux * reach, cy + uy * reach);
      g.stroke();
      g.beginPath();
      g.arc(cx + ux * reach, cy + uy * reach, 3, 0, 2 * Math.PI);
      g.fill();
    }
    g.fillStyle = COLOURS.text;
    g.font = '11px "DejaVu Sans", sans-serif';
    g.textAlign = 'center';
    g.fillText('gravity', cx, cy + 42);
  }

  drawStatus(view) {
    const g = this.context;
    g.fillStyle = COLOURS.text;
    g.font = '12px "DejaVu Sans Mono", monospace';
    g.textAlign = 'left';
    g.fillText(`frame ${view.frame}`, 12, 20);
    if (view.paused) {
      g.fillStyle = 'rgba(7, 11, 23, 0.55)';
      g.fillRect(0, 0, this.width, this.height);
      g.fillStyle = '#dbe4ff';
      g.font = '600 26px "DejaVu Sans", sans-serif';
      g.textAlign = 'center';
      g.fillText('PAUSED', this.width / 2, this.height / 2);
      g.font = '13px "DejaVu Sans", sans-serif';
      g.fillStyle = COLOURS.text;
      g.fillText('P to resume · . for one frame', this.width / 2, this.height / 2 + 24);
    }
  }
}
