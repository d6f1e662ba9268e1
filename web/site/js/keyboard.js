// Keys held down, turned into the host's input byte for the steering player.
import { INPUT_BITS } from './host-contract.js';

export const KEY_BITS = {
  ArrowUp: INPUT_BITS.up,
  ArrowDown: INPUT_BITS.down,
  ArrowLeft: INPUT_BITS.left,
  ArrowRight: INPUT_BITS.right,
  KeyZ: INPUT_BITS.fire1,
  KeyX: INPUT_BITS.fire2,
};

// The key that fires each thruster button (0 up, 1 fire 1, 2 fire 2), as shown.
export const THRUSTER_KEYS = ['↑', 'Z', 'X'];

export class Keyboard {
  // commands maps a key code to an action run on key down (pause, step, reset).
  constructor(target, commands) {
    this.bits = 0;
    target.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLElement && event.target.closest('input, textarea, select')) return;
      const bit = KEY_BITS[event.code];
      if (bit) {
        this.bits |= bit;
        event.preventDefault();
      } else if (commands[event.code] && !event.repeat) {
        commands[event.code]();
        event.preventDefault();
      }
    });
    target.addEventListener('keyup', (event) => {
      const bit = KEY_BITS[event.code];
      if (bit) this.bits &= ~bit;
    });
    // Keys released while the page had no focus would otherwise stay held.
    window.addEventListener('blur', () => (this.bits = 0));
  }
}
