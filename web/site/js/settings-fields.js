// The settings by the contract's names as the panel shows them: the contract's
// fields that the module has texts for, in the order of those texts, then the
// player. `apply` says how a change reaches a running
// flight: 'live' through the movement's own operations, 'restart' by starting
// the flight again (the movement reads the initial speed and direction only when
// an object comes to life, and has no operation for the thruster button).
import {
  deceleration, gravityDirections, gravityStrength, HOST_PLAYERS, initialDirections, initialSpeed, player, rotationSpeed,
  SETTINGS_FIELDS, STRINGS, thrusterButton, thrustPower, trailingValue,
} from './host-contract.js';
import { fieldRange } from './amount-scale.js';

// How each setting reaches the flight, the trailing value too: an imported block
// may change it, and only a new flight gives it to the object.
const APPLY = {
  [thrustPower]: 'live', [initialSpeed]: 'restart', [initialDirections]: 'restart', [deceleration]: 'live',
  [gravityStrength]: 'live', [gravityDirections]: 'live', [rotationSpeed]: 'live', [thrusterButton]: 'restart',
  [player]: 'live', [trailingValue]: 'restart',
};

// The module's strings stay as they are in the module; the page shows them
// without the blank and colon some of them end with ("Power of thrust :").
export const presentLabel = (text) => text.replace(/\s*:?\s*$/, '');

export const SETTINGS_PANEL = [
  ...SETTINGS_FIELDS.filter((field) => field.label).sort((a, b) => a.label - b.label).map((field) => ({
    key: field.name,
    label: presentLabel(STRINGS[field.label]),
    hint: STRINGS[field.hint],
    kind: field.kind,
    range: fieldRange(field),
    choices: field.choices?.map((id) => presentLabel(STRINGS[id])),
    apply: APPLY[field.name],
  })),
  // The module has no text for the player; these are the playground's own.
  {
    key: player,
    label: 'Player',
    hint: `The player whose keys steer the object: players 1 to ${HOST_PLAYERS} here are 0 to ${HOST_PLAYERS - 1} in blocks and scenarios`,
    kind: 'player',
    apply: APPLY[player],
  },
];

export function applyOf(key) {
  return APPLY[key];
}
