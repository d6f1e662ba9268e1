// What the page shows of the flight: the field (renderer.js) and the graph
// (graph.js) fed frame by frame, the object and the movement in the module's
// numbers and in authors' units, the keys held with the input byte they make,
// the thruster's key, the flight's status line and the pause buttons.
import { $ } from './elements.js';
import { THRUSTER_KEYS } from './keyboard.js';
import { degreesOfDirection, pxPerSecondOfSpeed, secondsOfFrames } from './author-units.js';
import { formatNumber } from './figures.js';
import { thrusterButton } from './host-contract.js';

const show = (id, text) => ($(id).textContent = text);

export class Readouts {
  #renderer;
  #graph;

  constructor(renderer, graph) {
    this.#renderer = renderer;
    this.#graph = graph;
  }

  // A new flight on these settings, the movement at its start (Flight.state):
  // the flight before it stays on the field as the ghost.
  started(settings, state) {
    this.#renderer.startFlight();
    this.#graph.clear();
    this.#renderer.record(state.x, state.y, false, true);
    show('thruster-key', THRUSTER_KEYS[settings[thrusterButton]] ?? THRUSTER_KEYS[0]);
  }

  // One frame's trace row and the movement's state after the host's operations;
  // `jumped` draws no line to the new position.
  stepped(row, state, jumped) {
    this.#graph.add(row.speed, Math.hypot(row.vx, row.vy), row.direction);
    this.#renderer.record(state.x, state.y, row.thrusting, jumped);
  }

  status(text) {
    show('flight-status', text);
  }

  paused(on) {
    show('pause', on ? 'Resume' : 'Pause');
    $('step').disabled = !on;
  }

  // The input byte the flight gets from the keys, and the keys that make it.
  keys(bits) {
    for (const key of document.querySelectorAll('kbd[data-bit]'))
      key.classList.toggle('held', (bits & Number(key.dataset.bit)) !== 0);
    show('input-byte', `0x${bits.toString(16).padStart(2, '0')}`);
  }

  // The field, the graph and the numbers of `view` (FlightLoop.view).
  draw(view, bits) {
    this.#renderer.draw(view);
    this.#graph.draw();
    const v = Math.hypot(view.vx, view.vy);
    show('out-X', view.X);
    show('out-Y', view.Y);
    show('out-direction', view.direction);
    show('out-direction-deg', `${formatNumber(degreesOfDirection(view.direction))}°`);
    show('out-speed', view.speed);
    show('out-speed-px', `${formatNumber(pxPerSecondOfSpeed(view.speed), 1)} px/s`);
    show('out-v', v.toFixed(3));
    show('out-v-px', `${formatNumber(pxPerSecondOfSpeed(v), 1)} px/s`);
    show('out-x', view.x.toFixed(3));
    show('out-y', view.y.toFixed(3));
    show('out-vx', view.vx.toFixed(3));
    show('out-vy', view.vy.toFixed(3));
    show('out-velocity-px', `${formatNumber(pxPerSecondOfSpeed(view.vx), 1)}, ${formatNumber(pxPerSecondOfSpeed(view.vy), 1)} px/s`);
    show('out-accumulator', view.rotationAccumulator);
    show('out-frame', view.frame);
    show('out-time', `${formatNumber(secondsOfFrames(view.frame))} s`);
    this.keys(bits);
  }
}
