// A ring of 32 spots, one per direction, for a DirectionMask: bit n lights spot n.
// Direction 0 points right and the count grows counter-clockwise, as on screen.
import { directionsOf } from './directions.js';

const SVG = 'http://www.w3.org/2000/svg';
const SIZE = 112;
const CENTRE = SIZE / 2;
const RADIUS = 46;

function element(name, attributes) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  return node;
}

function pointOf(direction, radius) {
  const angle = (direction * 2 * Math.PI) / 32;
  return [CENTRE + radius * Math.cos(angle), CENTRE - radius * Math.sin(angle)];
}

export class DirectionDial {
  // onChange(mask) is called after a click toggles a spot.
  constructor(container, name, onChange) {
    this.mask = 0;
    this.onChange = onChange;
    this.svg = element('svg', { class: 'dial', viewBox: `0 0 ${SIZE} ${SIZE}`, role: 'group', 'aria-label': name });
    this.svg.append(element('circle', { cx: CENTRE, cy: CENTRE, r: RADIUS, fill: 'none', stroke: '#22305a' }));
    this.needles = element('g', {});
    this.svg.append(this.needles);
    this.spots = [];
    for (let d = 0; d < 32; d++) {
      const [x, y] = pointOf(d, RADIUS);
      const spot = element('circle', { class: 'spot', cx: x, cy: y, r: d % 8 === 0 ? 5 : 3.6, 'data-direction': d });
      const title = element('title', {});
      title.textContent = `direction ${d}`;
      spot.append(title);
      spot.addEventListener('click', () => {
        this.set((this.mask ^ (1 << d)) >>> 0);
        this.onChange(this.mask);
      });
      this.spots.push(spot);
      this.svg.append(spot);
    }
    this.info = document.createElement('div');
    this.info.className = 'dial-info';
    const row = document.createElement('div');
    row.className = 'dial-row';
    row.append(this.svg, this.info);
    container.append(row);
  }

  set(mask) {
    this.mask = mask >>> 0;
    this.needles.replaceChildren();
    const directions = directionsOf(this.mask);
    this.spots.forEach((spot, d) => spot.classList.toggle('on', directions.includes(d)));
    for (const d of directions) {
      const [x, y] = pointOf(d, RADIUS - 9);
      this.needles.append(element('line', { class: 'needle', x1: CENTRE, y1: CENTRE, x2: x, y2: y }));
    }
    const listed = directions.length === 0 ? 'none' : directions.join(', ');
    this.info.innerHTML = `directions <code></code><br>mask <code></code>`;
    const [list, hex] = this.info.querySelectorAll('code');
    list.textContent = listed;
    hex.textContent = `0x${this.mask.toString(16).padStart(8, '0')}`;
    this.svg.dataset.mask = String(this.mask);
  }
}
