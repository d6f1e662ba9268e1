// A tuning is everything an author sets: the movement's settings (by the
// contract's field names) and the page's host choices. It lives in the page's
// URL fragment, so that a copied link reproduces it:
//   #thrustPower=60&rotationSpeed=30&...&initialDirections=8&gravityDirections=24&edges=floor&time=off&pick=lowest
// Direction masks are written as lists of directions (0 right, 8 up, 16 left,
// 24 down); a field left out of a link keeps the module's default. A setting is
// read by the simulator's settings reader (setting-text.js), the page's own
// choices here. The Goals panel's goals follow as goal.* fields (goals.js).
import { SETTINGS_FIELDS } from './host-contract.js';
import { readSettingText } from './setting-text.js';
import { directionsOf } from './directions.js';
import { PICK_POLICIES } from './host.js';
import { emptyGoals, GOAL_LINK_PREFIX, linkFieldsOfGoals, readGoalLinkField } from './goals.js';
import { TEXTS } from './author-formats.js';

export const EDGE_MODES = ['wrap', 'bounce', 'floor', 'follow'];
export const COEFFICIENT_RANGE = { min: 0.25, max: 3 };
// The longest link read: the page's own links are far shorter (every setting and
// goal with long values is a few KB), so a longer one is no link of this page.
export const LINK_MOST_BYTES = 64 * 1024;
// The messages about a link shown one by one; the rest are counted.
export const LINK_MOST_MESSAGES = 8;
// A message about one field of a link is cut here, so that a huge key or value
// is not echoed whole.
const MESSAGE_MOST = 200;

export function defaultTuning(defaultSettings) {
  return {
    settings: { ...defaultSettings }, edges: 'floor', timeScaling: { on: false, coefficient: 1 }, pick: 'lowest', goals: emptyGoals(),
  };
}

export function sameTuning(a, b) {
  return linkOfTuning(a) === linkOfTuning(b);
}

export function linkOfTuning(tuning) {
  const parts = SETTINGS_FIELDS.map((field) => {
    const value = tuning.settings[field.name];
    return `${field.name}=${field.kind === 'directions' ? directionsOf(value).join(',') : value}`;
  });
  const { on, coefficient } = tuning.timeScaling;
  parts.push(`edges=${tuning.edges}`, `time=${on ? coefficient : 'off'}`, `pick=${tuning.pick}`);
  for (const [name, value] of linkFieldsOfGoals(tuning.goals)) parts.push(`${name}=${encodeURIComponent(value)}`);
  return parts.join('&');
}

function readChoice(text, choices) {
  return choices.includes(text) ? { value: text } : { error: `expected one of ${choices.join(', ')}, got "${text}"` };
}

function readTime(text) {
  if (text === 'off') return { value: { on: false, coefficient: 1 } };
  const coefficient = Number(text);
  if (text.trim() === '' || !(coefficient >= COEFFICIENT_RANGE.min && coefficient <= COEFFICIENT_RANGE.max))
    return { error: `expected off or a coefficient from ${COEFFICIENT_RANGE.min} to ${COEFFICIENT_RANGE.max}, got "${text}"` };
  return { value: { on: true, coefficient } };
}

const shortened = (text) => (text.length > MESSAGE_MOST ? `${text.slice(0, MESSAGE_MOST)}…` : text);

// The tuning a fragment describes, on top of `base`, and one message per field
// it could not read (that field keeps its value from `base`): { tuning, errors,
// more }, the first LINK_MOST_MESSAGES messages in `errors` and how many more
// there were in `more`. A field given twice is read from neither place, as a file
// with a field twice is refused. A fragment longer than LINK_MOST_BYTES is not
// read at all: `refused` says so. `readers`: the simulator's readers (readers.js).
export function tuningOfLink(fragment, base, readers) {
  const tuning = structuredClone(base);
  const errors = [];
  let more = 0;
  // A message that names its field itself, as the settings reader's do, or one about `key`.
  const say = (message) => {
    if (errors.length < LINK_MOST_MESSAGES) errors.push(shortened(message));
    else more++;
  };
  const refuse = (key, error) => say(`${key}: ${error}`);
  if (fragment.length > LINK_MOST_BYTES) {
    const kb = Math.ceil(fragment.length / 1024);
    const refused = `This link is ${kb} KB, longer than any link of this page (at most ${LINK_MOST_BYTES / 1024} KB), so none of it is read: `
      + 'the page opens with its defaults. Copy the link again with Copy link on the page that made it.';
    return { tuning, errors, more, refused };
  }
  const entries = [...new URLSearchParams(fragment.replace(/^#/, ''))];
  const given = new Map();
  for (const [key] of entries) given.set(key, (given.get(key) ?? 0) + 1);
  const settings = new Set(SETTINGS_FIELDS.map((field) => field.name));
  for (const [key, text] of entries) {
    const times = given.get(key);
    if (times > 1) {
      if (times !== Infinity) refuse(key, TEXTS.givenTwice);
      given.set(key, Infinity);  // said once
      continue;
    }
    if (key.startsWith(GOAL_LINK_PREFIX)) {
      const error = readGoalLinkField(tuning.goals, key, text);
      if (error) refuse(key, error);
      continue;
    }
    if (settings.has(key)) {
      const { value, error } = readSettingText(readers, key, text);
      if (error) say(error);
      else tuning.settings[key] = value;
      continue;
    }
    let read;
    if (key === 'edges') read = readChoice(text, EDGE_MODES);
    else if (key === 'pick') read = readChoice(text, PICK_POLICIES);
    else if (key === 'time') read = readTime(text);
    else read = { error: `not a setting of this page (expected ${[...settings, 'edges', 'time', 'pick'].join(', ')}, or goal.*)` };
    if (read.error) {
      refuse(key, read.error);
      continue;
    }
    if (key === 'time') tuning.timeScaling = read.value;
    else tuning[key] = read.value;
  }
  return { tuning, errors, more };
}
