// The movement's numbers as the page writes them for people. The conversions to
// pixels, seconds and degrees are the formats' unit table (author-units.js,
// generated from formats/author_formats.toml as the simulator's are), so the page
// converts exactly as the simulator and the tuning do.
import {
  degreesPerSecondOfRotation,
  pxPerSecond2OfDeceleration,
  pxPerSecond2OfPower,
  pxPerSecondOfSpeed,
} from './author-units.js';
import {
  deceleration, gravityStrength, initialSpeed, MOTION, rotationSpeed, thrustPower,
} from './host-contract.js';

// The host's speed is never written above the cap, whatever the velocity.
export const SPEED_CAP_PX_PER_SECOND = pxPerSecondOfSpeed(MOTION.speed_cap);

// Up to `digits` decimals, without trailing zeros: 48, 1.5, 0.05.
export function formatNumber(value, digits = 2) {
  if (!Number.isFinite(value)) return String(value);
  const text = value.toFixed(digits);
  const trimmed = text.includes('.') ? text.replace(/\.?0+$/, '') : text;
  return trimmed === '-0' ? '0' : trimmed; // a tiny negative is shown as 0, not -0
}

// "1 frame", "2 frames": a count with its noun in the number that agrees.
export function counted(count, noun, plural = `${noun}s`) {
  return `${count} ${count === 1 ? noun : plural}`;
}

// What one setting means in authors' units, for the text beside its field; null
// for settings that have no unit (masks, buttons, player).
const MEANINGS = {
  [thrustPower]: (v) => `${formatNumber(pxPerSecond2OfPower(v))} px/s² push`,
  [gravityStrength]: (v) => `${formatNumber(pxPerSecond2OfPower(v))} px/s² pull`,
  [deceleration]: (v) => `${formatNumber(pxPerSecond2OfDeceleration(v))} px/s² brake`,
  [rotationSpeed]: (v) => `${formatNumber(degreesPerSecondOfRotation(v))} °/s turn`,
  [initialSpeed]: (v) => `${formatNumber(pxPerSecondOfSpeed(v))} px/s`,
};

export function settingMeaning(key, value) {
  return MEANINGS[key] ? MEANINGS[key](value) : null;
}
