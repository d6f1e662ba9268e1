// The settings by the contract's names: how a scenario or a settings file
// writes them (the formats' kinds, author-formats.js), and how the panel shows
// them: the contract's fields that the module has texts for, in the order of
// those texts, then the player. `apply` says how a change reaches a running
// flight: 'live' through the movement's own operations, 'restart' by starting
// the flight again (the movement reads the initial speed and direction only when
// an object comes to life, and has no operation for the thruster button).
import { HOST_PLAYERS, SETTINGS_FIELDS, STRINGS } from './host-contract.js';
import { CONSTANTS, ENUMS, KINDS, OBJECTS } from './author-formats.js';
import {
  checkObject, elementPath, fail, failName, fieldPath, integer, text,
} from './json-input.js';
import { fieldRange } from './amount-scale.js';

const APPLY = {
  thrustPower: 'live', initialSpeed: 'restart', initialDirections: 'restart', deceleration: 'live',
  gravityStrength: 'live', gravityDirections: 'live', rotationSpeed: 'live', thrusterButton: 'restart', player: 'live',
};

// The module's strings stay as they are in the module; the page shows them
// without the blank and colon some of them end with ("Power of thrust :").
export const presentLabel = (text) => text.replace(/\s*:?\s*$/, '');

const byName = Object.fromEntries(SETTINGS_FIELDS.map((field) => [field.name, field]));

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
    key: 'player',
    label: 'Player',
    hint: `The player whose keys steer the object: players 1 to ${HOST_PLAYERS} here are 0 to ${HOST_PLAYERS - 1} in blocks and scenarios`,
    kind: 'player',
    range: fieldRange(byName.player),
    apply: 'live',
  },
];

export function applyOf(key) {
  return APPLY[key] ?? 'restart';
}

// ---- reading, as the simulator's settings_fields.cpp does ----

function readSetting(field, value, where) {
  const kind = KINDS[field.kind];
  let number;
  if (field.kind === 'directions') {
    if (Array.isArray(value)) number = value.reduce((mask, d, i) => mask | (1 << integer(d, elementPath(where, i), kind.itemRange)), 0);
    else if (typeof value === 'number') number = integer(value, where, kind.range);
    else fail(where, kind.expected, value);
  } else if (field.kind === 'button' && typeof value === 'string') {
    number = ENUMS.thruster_button.indexOf(value);
    if (number < 0) failName(where, kind.expected, value, ENUMS.thruster_button);
  } else {
    number = integer(value, where, kind.range);
  }
  return field.signed ? number | 0 : number >>> 0;
}

// Named settings over `defaults`; `where` is the path of a scenario's settings,
// or '' for a settings file, which may also name its "$schema".
export function readSettingsJson(json, where, defaults) {
  checkObject(json, where, where ? OBJECTS.settings.names : OBJECTS.settings_file.names);
  if (!where && CONSTANTS.schema_field in json) text(json[CONSTANTS.schema_field], CONSTANTS.schema_field);
  const settings = { ...defaults };
  for (const field of SETTINGS_FIELDS)
    if (field.name in json) settings[field.name] = readSetting(field, json[field.name], fieldPath(where, field.name));
  return settings;
}
