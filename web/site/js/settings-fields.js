// The nine settings as the panel shows them, in the order of the module's texts.
// `apply` says how a change reaches a running flight: through the movement's own
// operations where it has one, otherwise at the next reset.
import { TEXTS } from './texts.js';

export const SETTINGS_PANEL = [
  { key: 'thrustPower', label: 1011, hint: 1012, kind: 'amount', apply: 'live' },
  { key: 'initialSpeed', label: 1013, hint: 1014, kind: 'amount', apply: 'reset' },
  { key: 'initialDirections', label: 1015, hint: 1016, kind: 'directions', apply: 'reset' },
  { key: 'deceleration', label: 1017, hint: 1018, kind: 'amount', apply: 'live' },
  { key: 'gravityStrength', label: 1019, hint: 1020, kind: 'amount', apply: 'live' },
  { key: 'gravityDirections', label: 1021, hint: 1022, kind: 'directions', apply: 'live' },
  { key: 'rotationSpeed', label: 1023, hint: 1024, kind: 'amount', apply: 'live' },
  { key: 'thrusterButton', label: 1025, hint: 1026, kind: 'choice', choices: [1027, 1028, 1029], apply: 'live' },
  // The module has no text for the player; these two are the playground's own.
  { key: 'player', labelText: 'Player', hintText: 'The player whose keys steer the object', kind: 'player', apply: 'live' },
];

// The speeds, deceleration, rotation speed and gravity the movement accepts from
// outside are clamped to 0..250, so the sliders cover that range.
export const AMOUNT_RANGE = { min: 0, max: 250 };

export function labelOf(field) {
  return field.labelText ?? TEXTS[field.label];
}

export function hintOf(field) {
  return field.hintText ?? TEXTS[field.hint];
}
