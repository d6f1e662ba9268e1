// How a settings change reaches a flying object: through the movement's own
// operations, which take 32-bit values and clamp some of them. The note says
// what the object got when that differs from the setting, and what a value
// outside the usual range does, so that nothing changes silently.
import {
  CONTROL_CODES, deceleration, gravityDirections, gravityStrength, initialSpeed, player, rotationSpeed, thrustPower,
} from './host-contract.js';
import { directionsOf } from './directions.js';

// The operation (scenario form, scenario.js) that carries `value` to the object.
// `host` picks one direction from a gravity mask, as it would in Initialise.
export function liveOperation(key, value, host) {
  const int32 = value | 0;
  switch (key) {
    case thrustPower: return { do: 'control', code: CONTROL_CODES.SetThrust, value: int32 };
    case rotationSpeed: return { do: 'ApplyRotationSpeed', args: [int32] };
    case deceleration: return { do: 'ApplyDeceleration', args: [int32] };
    case gravityStrength: return { do: 'ApplyGravityStrength', args: [int32] };
    case gravityDirections: return { do: 'control', code: CONTROL_CODES.SetGravityDirection, value: host.pick(value) };
    case player: return { do: 'setObject', field: 'player', value: int32 };
    default: throw new Error(`${key} has no live operation`);
  }
}

// What the instance holds after the operation, for each amount.
const HELD = {
  [thrustPower]: ['thrust', 'SetThrust'],
  [rotationSpeed]: ['rotationSpeed', 'ApplyRotationSpeed'],
  [deceleration]: ['deceleration', 'ApplyDeceleration'],
  [gravityStrength]: ['gravityStrength', 'ApplyGravityStrength'],
};

// Settings that mean something unusual below 0; the movement keeps them as they are.
const NEGATIVE = {
  [rotationSpeed]: 'Below 0 the turn credit wraps round to nearly 2³² a frame: each held arrow spins the object.',
  [gravityStrength]: 'Below 0 the gravity pulls the opposite way to its direction.',
  [initialSpeed]: 'Below 0 the object starts moving backwards, and the host\'s speed holds the negative value.',
};

export function liveNote(key, value, op, state) {
  if (key === gravityDirections) {
    const allowed = directionsOf(value);
    if (allowed.length === 0) return 'No direction allowed: the host picks direction 0 (right).';
    return allowed.length > 1 ? `The host picked direction ${op.value} of ${allowed.length} allowed.` : '';
  }
  const notes = [];
  const held = HELD[key];
  if (held && state[held[0]] !== value) {
    notes.push(`The flying object got ${state[held[0]]}: ${held[1]} clamps what it is given. ` +
      `Reset (R) to start with ${value}, which Initialise takes as it is.`);
  }
  if (value < 0 && NEGATIVE[key]) notes.push(NEGATIVE[key]);
  return notes.join(' ');
}

// The note for a setting that applies when the flight starts.
export function startNote(key, value) {
  return value < 0 && NEGATIVE[key] ? NEGATIVE[key] : '';
}
