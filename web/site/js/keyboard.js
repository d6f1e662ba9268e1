// Keys held down, turned into the host's input byte for the steering player.
// The keys are heard by the whole document, whatever control was touched last,
// except while the author types into a text field: there keys are text. A game
// key never reaches the focused control (no slider moves, no select changes, no
// button is pressed, Space never scrolls).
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

const TEXT_INPUTS = new Set(['text', 'number', 'search', 'url', 'email', 'password', 'tel']);

// True while keys typed at `target` are text for it.
export function isTyping(target) {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target instanceof HTMLTextAreaElement) return true;
  return target instanceof HTMLInputElement && TEXT_INPUTS.has(target.type);
}

export class Keyboard {
  // commands: key code -> action on key down (pause, step, reset, ...); shortcuts:
  // 'undo' and 'redo' for Ctrl (or ⌘) with Z, Shift+Z and Y. onChange() follows
  // every change of the held keys.
  constructor(doc, { commands = {}, shortcuts = {}, onChange = () => {} } = {}) {
    this.bits = 0;
    const release = () => {
      if (this.bits === 0) return;
      this.bits = 0;
      onChange();
    };
    doc.addEventListener('keydown', (event) => {
      if (isTyping(event.target) || event.altKey) return;
      if (event.ctrlKey || event.metaKey) {
        const action = event.code === 'KeyY' || (event.code === 'KeyZ' && event.shiftKey) ? shortcuts.redo
          : event.code === 'KeyZ' ? shortcuts.undo : null;
        if (action) {
          event.preventDefault();
          action();
        }
        return;
      }
      const bit = KEY_BITS[event.code];
      if (bit || event.code === 'Space') event.preventDefault();
      if (bit && !(this.bits & bit)) {
        this.bits |= bit;
        onChange();
      } else if (commands[event.code]) {
        event.preventDefault();
        if (!event.repeat) commands[event.code]();
      }
    }, { capture: true });
    doc.addEventListener('keyup', (event) => {
      const bit = KEY_BITS[event.code];
      if (event.code === 'Space' && !isTyping(event.target)) event.preventDefault(); // a focused button is not pressed
      if (bit && this.bits & bit) {
        this.bits &= ~bit;
        onChange();
      }
    }, { capture: true });
    // Keys released while the page had no focus would otherwise stay held.
    window.addEventListener('blur', release);
    doc.addEventListener('visibilitychange', release);
  }
}
