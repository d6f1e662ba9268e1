// Draws the field: a grid, the previous flight as a faded ghost, the fading
// trail, the floor, the object as a ship at its 32-step heading with its flame
// while it thrusts, its velocity, the gravity, and a marker at the edge while the
// object is out of sight.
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
};

function headingAngle(direction) {
  return (direction * 2 * Math.PI) / 32;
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
    const camera = view.follow ? { x: view.X - this.width / 2, y: view.Y - this.height / 2 } : { x: 0, y: 0 };
    g.fillStyle = COLOURS.background;
    g.fillRect(0, 0, this.width, this.height);
    this.drawGrid(camera);
    g.save();
    g.translate(-camera.x, -camera.y);
    if (view.edges === 'floor') this.drawFloor();
    this.drawGhost();
    this.drawTrail();
    this.drawVelocity(view);
    this.drawShip(view);
    g.restore();
    if (!view.follow) this.drawOutOfSight(view);
    this.drawGravity(view);
    this.drawStatus(view);
  }

  drawFloor() {
    const g = this.context;
    const top = floorY(this) + 14; // the ship's tail rests on it
    g.fillStyle = COLOURS.ground;
    g.fillRect(-this.width, top, 3 * this.width, this.height);
    g.strokeStyle = COLOURS.groundEdge;
    g.lineWidth = 1.5;
    g.beginPath();
    g.moveTo(-this.width, top + 0.75);
    g.lineTo(2 * this.width, top + 0.75);
    g.stroke();
  }

  drawGhost() {
    if (this.ghost.length < 2) return;
    const g = this.context;
    g.strokeStyle = COLOURS.ghost;
    g.lineWidth = 1.5;
    g.setLineDash([5, 4]);
    g.beginPath();
    this.ghost.forEach((point, i) => {
      if (i === 0 || point.jump) g.moveTo(point.x, point.y);
      else g.lineTo(point.x, point.y);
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
    for (const [step, colour] of [[MINOR_GRID, COLOURS.minor], [MAJOR_GRID, COLOURS.major]]) {
      g.strokeStyle = colour;
      g.lineWidth = 1;
      g.beginPath();
      const offsetX = -(((camera.x % step) + step) % step);
      const offsetY = -(((camera.y % step) + step) % step);
      for (let x = offsetX; x <= this.width; x += step) g.moveTo(Math.round(x) + 0.5, 0), g.lineTo(Math.round(x) + 0.5, this.height);
      for (let y = offsetY; y <= this.height; y += step) g.moveTo(0, Math.round(y) + 0.5), g.lineTo(this.width, Math.round(y) + 0.5);
      g.stroke();
    }
  }

  drawTrail() {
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
      g.moveTo(from.x, from.y);
      g.lineTo(to.x, to.y);
      g.stroke();
    }
  }

  drawVelocity(view) {
    const g = this.context;
    if (Math.hypot(view.vx, view.vy) < 1e-6) return;
    g.strokeStyle = COLOURS.velocity;
    g.lineWidth = 1.5;
    g.setLineDash([4, 4]);
    g.beginPath();
    g.moveTo(view.X, view.Y);
    g.lineTo(view.X + view.vx * 0.6, view.Y + view.vy * 0.6);
    g.stroke();
    g.setLineDash([]);
  }

  drawShip(view) {
    const g = this.context;
    g.save();
    g.translate(view.X, view.Y);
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
    g.strokeStyle = COLOURS.shipEdge;
    g.lineWidth = 1.2;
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
