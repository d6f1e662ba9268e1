// Plays recorded flights on the page: a frame slider, play and pause, the
// playback rate, the field drawn by the playground's renderer, the numbers of
// the frame shown in authors' units, and the host's operations as a list that
// seeks to each. Frames advance at the host's rate (frame-clock.js).
import { $ } from '../site/js/elements.js';
import { runFrameClock } from '../site/js/frame-clock.js';
import { FRAMES_PER_SECOND } from '../site/js/host-contract.js';
import { Renderer } from '../site/js/renderer.js';
import { degreesOfDirection, pxPerSecondOfSpeed, secondsOfFrames } from '../site/js/author-units.js';
import { formatNumber } from '../site/js/figures.js';
import { cameraFor, RecordedFlight } from './flights.js';

// One colour per flight when several are compared, as the simulator's plots give them.
const FLIGHT_COLOURS = ['#60a5fa', '#f87171', '#4ade80', '#c084fc', '#fb923c', '#22d3ee', '#f472b6', '#a3e635'];

const READOUTS = [
  ['X', 'X', (r) => String(r.X)],
  ['Y', 'Y', (r) => String(r.Y)],
  ['direction', 'direction', (r) => `${r.direction} (${formatNumber(degreesOfDirection(r.direction))}°)`],
  ['speed', "host's speed", (r) => `${formatNumber(pxPerSecondOfSpeed(r.speed), 1)} px/s`],
  ['velocity', 'internal |v|', (r) => `${formatNumber(pxPerSecondOfSpeed(Math.hypot(r.vx, r.vy)), 1)} px/s`],
  ['thrust', 'thrust', (r) => (r.thrusting ? 'on' : 'off')],
];

export class Player {
  #renderer;
  #camera;
  #flights;
  #frames;
  #frame = 1;
  #playing = false;
  #rate = 1;
  #dirty = true;

  constructor(data) {
    this.#flights = data.flights.map((flight) => new RecordedFlight(flight));
    this.#frames = Math.max(1, ...this.#flights.map((flight) => flight.frames));
    this.#renderer = new Renderer($('field'));
    this.#camera = cameraFor(this.#flights, this.#renderer.width, this.#renderer.height);
    $('frames-per-second').textContent = String(FRAMES_PER_SECOND);
    this.#buildReadouts();
    this.#buildOperations();
    this.#wireControls();
    const frame = $('field-frame');
    this.#renderer.fitInto(frame);
    new ResizeObserver(() => this.#renderer.fitInto(frame)).observe(frame);
    this.show(1);
  }

  get frames() {
    return this.#frames;
  }

  get frame() {
    return this.#frame;
  }

  get playing() {
    return this.#playing;
  }

  // Frame `frame` (1 to the longest flight's last) on the field and in the numbers.
  show(frame) {
    this.#frame = Math.min(Math.max(1, Math.round(frame) || 1), this.#frames);
    $('frame').value = String(this.#frame);
    const seconds = (f) => `${formatNumber(secondsOfFrames(f))} s`;
    $('frame-text').textContent = `frame ${this.#frame} of ${this.#frames} · ${seconds(this.#frame)} of ${seconds(this.#frames)}`;
    this.#flights.forEach((flight, i) => {
      const row = flight.row(this.#frame);
      for (const [field, , format] of READOUTS) $(`flight-${i + 1}-${field}`).textContent = format(row);
    });
    for (const item of document.querySelectorAll('#operations li')) {
      const frameOf = Number(item.dataset.frame);
      item.classList.toggle('reached', frameOf <= this.#frame);
      item.classList.toggle('now', frameOf === this.#frame);
    }
    this.#dirty = true;
  }

  play() {
    if (this.#frame >= this.#frames) this.show(1); // played to the end: from the start again
    this.#setPlaying(true);
  }

  pause() {
    this.#setPlaying(false);
  }

  // Frames at the host's rate times the playback rate while playing; the field
  // drawn whenever something changed.
  run() {
    runFrameClock({
      running: () => this.#playing,
      playback: () => this.#rate,
      step: () => {
        if (this.#frame >= this.#frames) return this.pause();
        this.show(this.#frame + 1);
      },
      draw: () => this.#draw(),
    });
  }

  #setPlaying(on) {
    this.#playing = on;
    $('play').textContent = on ? 'Pause' : 'Play';
    $('play').setAttribute('aria-pressed', String(on));
  }

  #draw() {
    if (!this.#dirty) return;
    this.#dirty = false;
    const several = this.#flights.length > 1;
    const flights = this.#flights.map((flight, i) => {
      const row = flight.row(this.#frame);
      const [x, y] = Number.isFinite(row.x) && Number.isFinite(row.y) ? [row.x, row.y] : [row.X, row.Y];
      return {
        points: flight.points,
        shown: flight.shownAt(this.#frame),
        colour: several ? FLIGHT_COLOURS[i % FLIGHT_COLOURS.length] : null,
        // The ship where the movement has it, between the host's whole pixels, as the trail.
        ship: { ...row, X: x, Y: y, frame: this.#frame },
        marks: flight.operations.map((op) => ({ x: op.x, y: op.y, label: op.label, reached: op.frame <= this.#frame })),
      };
    });
    const first = this.#flights[0].row(this.#frame);
    this.#renderer.drawRecorded({ camera: this.#camera, flights, gravity: { gx: first.gx, gy: first.gy }, frame: this.#frame });
  }

  #buildReadouts() {
    const table = $('readouts');
    const head = table.createTHead().insertRow();
    for (const text of ['', 'flight', ...READOUTS.map(([, label]) => label)]) head.appendChild(document.createElement('th')).textContent = text;
    const body = table.createTBody();
    this.#flights.forEach((flight, i) => {
      const row = body.insertRow();
      row.id = `flight-${i + 1}`;
      const swatch = row.insertCell().appendChild(document.createElement('span'));
      swatch.className = 'swatch';
      swatch.style.background = this.#flights.length > 1 ? FLIGHT_COLOURS[i % FLIGHT_COLOURS.length] : 'linear-gradient(90deg, #60a5fa, #a78bfa, #f472b6, #fbbf24)';
      row.insertCell().textContent = this.#flights.length > 1 ? `${i + 1}. ${flight.title}` : flight.title;
      for (const [field] of READOUTS) row.insertCell().id = `flight-${i + 1}-${field}`;
    });
  }

  // Every operation of every flight by frame; a click shows the frame it came before.
  #buildOperations() {
    const list = $('operations');
    const several = this.#flights.length > 1;
    const all = this.#flights.flatMap((flight, i) => flight.operations.map((op) => ({ ...op, flight: i })));
    all.sort((a, b) => a.frame - b.frame || a.flight - b.flight);
    for (const op of all) {
      const item = list.appendChild(document.createElement('li'));
      item.dataset.frame = String(op.frame);
      item.textContent = several ? `${op.flight + 1}. ${op.label}` : op.label;
      if (several) item.style.borderColor = FLIGHT_COLOURS[op.flight % FLIGHT_COLOURS.length];
      item.addEventListener('click', () => this.show(op.frame));
    }
    $('operations-card').hidden = all.length === 0;
  }

  #wireControls() {
    const slider = $('frame');
    slider.max = String(this.#frames);
    slider.addEventListener('input', () => this.show(Number(slider.value)));
    $('play').addEventListener('click', () => (this.#playing ? this.pause() : this.play()));
    $('playback').addEventListener('change', (e) => (this.#rate = Number(e.target.value)));
    document.addEventListener('keydown', (e) => {
      // A list keeps its keys, and a button its own Space.
      if (e.target instanceof HTMLSelectElement || (e.target instanceof HTMLButtonElement && e.code === 'Space')) return;
      const keys = {
        Space: () => (this.#playing ? this.pause() : this.play()),
        ArrowLeft: () => this.show(this.#frame - 1),
        ArrowRight: () => this.show(this.#frame + 1),
        Home: () => this.show(1),
        End: () => this.show(this.#frames),
      };
      if (!keys[e.code]) return;
      e.preventDefault();
      keys[e.code]();
    });
  }
}
