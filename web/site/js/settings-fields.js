// The settings as the panel shows them: the contract's fields that the module
// has texts for, in the order of those texts, then the player. `apply` says how
// a change reaches a running flight: through the movement's own operations where
// it has one, otherwise at the next reset.
import { SETTINGS_FIELDS, STRINGS } from './host-contract.js';

const APPLY = {
  thrustPower: 'live', initialSpeed: 'reset', initialDirections: 'reset', deceleration: 'live',
  gravityStrength: 'live', gravityDirections: 'live', rotationSpeed: 'live', thrusterButton: 'live',
};

export const SETTINGS_PANEL = [
  ...SETTINGS_FIELDS.filter((field) => field.label).sort((a, b) => a.label - b.label).map((field) => ({
    key: field.name,
    label: STRINGS[field.label],
    hint: STRINGS[field.hint],
    kind: field.kind,
    choices: field.choices?.map((id) => STRINGS[id]),
    apply: APPLY[field.name],
  })),
  // The module has no text for the player; these two are the playground's own.
  { key: 'player', label: 'Player', hint: 'The player whose keys steer the object', kind: 'player', apply: 'live' },
];

// The speeds, deceleration, rotation speed and gravity the movement accepts from
// outside are clamped to 0..250, so the sliders cover that range.
export const AMOUNT_RANGE = { min: 0, max: 250 };
