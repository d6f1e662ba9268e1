// Authors' units for the movement's numbers, computed from the motion model's own
// constants and the host's 60 frames a second (host-contract.js), so the page
// converts exactly as the core moves.
//
// Conventions: one internal speed unit is position_scale (0.1) pixels a frame;
// thrust and gravity add their value x acceleration_scale (1/150) units a frame;
// deceleration removes its value x deceleration_scale (0.004) units a frame; the
// rotation speed buys one 1/directions turn for every step_cost units of credit.
import { FRAMES_PER_SECOND, MOTION } from './host-contract.js';

const FPS = FRAMES_PER_SECOND;
const DEGREES_PER_STEP = 360 / MOTION.directions;

// A speed in internal units (the host's speed, the velocity's length) in px/s.
export const pxPerSecond = (units) => units * MOTION.position_scale * FPS;

// Thrust power or gravity strength as an acceleration in px/s².
export const accelerationPxPerSecond2 = (power) => power * MOTION.acceleration_scale * MOTION.position_scale * FPS * FPS;

// Deceleration as the speed it takes away, in px/s².
export const decelerationPxPerSecond2 = (value) => value * MOTION.deceleration_scale * MOTION.position_scale * FPS * FPS;

// Rotation speed as the turn it buys while ← or → is held, in degrees a second.
export const degreesPerSecond = (rotationSpeed) => (rotationSpeed * FPS * DEGREES_PER_STEP) / MOTION.step_cost;

// A Direction (1/32 turns counter-clockwise from +X) in degrees.
export const degreesOfDirection = (direction) => direction * DEGREES_PER_STEP;

// Frames at the host's rate in seconds.
export const secondsOfFrames = (frames) => frames / FPS;

// The host's speed is never written above the cap, whatever the velocity.
export const SPEED_CAP_PX_PER_SECOND = pxPerSecond(MOTION.speed_cap);

// Up to `digits` decimals, without trailing zeros: 48, 1.5, 0.05.
export function formatNumber(value, digits = 2) {
  if (!Number.isFinite(value)) return String(value);
  const text = value.toFixed(digits);
  const trimmed = text.includes('.') ? text.replace(/\.?0+$/, '') : text;
  return trimmed === '-0' ? '0' : trimmed; // a tiny negative is shown as 0, not -0
}

// What one setting means in authors' units, for the text beside its field; null
// for settings that have no unit (masks, buttons, player).
const MEANINGS = {
  thrustPower: (v) => `${formatNumber(accelerationPxPerSecond2(v))} px/s² push`,
  gravityStrength: (v) => `${formatNumber(accelerationPxPerSecond2(v))} px/s² pull`,
  deceleration: (v) => `${formatNumber(decelerationPxPerSecond2(v))} px/s² brake`,
  rotationSpeed: (v) => `${formatNumber(degreesPerSecond(v))} °/s turn`,
  initialSpeed: (v) => `${formatNumber(pxPerSecond(v))} px/s`,
};

export function settingMeaning(key, value) {
  return MEANINGS[key] ? MEANINGS[key](value) : null;
}
