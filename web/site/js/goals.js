// The goals the Goals panel holds, as the author types them: for each goal of
// the goals format its parts' texts ("15px/s2"; reach "300px/s", "1s", "up"; a
// flag "true"), the tolerance and the goals that win a conflict. They live in
// the page's link beside the settings:
//   #...&goal.halfTurn=1s&goal.climb=15px%2Fs2&goal.reach=300px%2Fs,1s,up&goal.tolerance=10%25&goal.prefer=climb
import { GOAL_KEYS } from './author-formats.js';

export const GOAL_LINK_PREFIX = 'goal.';
const TOLERANCE = 'tolerance';
const PREFER = 'prefer';

export const emptyGoals = () => ({ parts: {}, tolerance: '', prefer: [] });

const goalOf = (key) => GOAL_KEYS.find((goal) => goal.key === key);

// A goal counts once its first part is filled in (a flag: once it is "true").
export function isAsked(goals, key) {
  const parts = goals.parts[key];
  if (!parts) return false;
  return goalOf(key).parts.length === 0 ? parts[0] === 'true' : (parts[0] ?? '').trim() !== '';
}

// What the tuner takes: the goals asked for, in the format's order, their
// parts up to the last one filled in.
export function tunerRequest(goals) {
  const asked = GOAL_KEYS.filter((goal) => isAsked(goals, goal.key)).map((goal) => {
    const parts = goal.parts.length === 0 ? [] : [...goals.parts[goal.key]];
    while (parts.length > 1 && (parts[parts.length - 1] ?? '').trim() === '') parts.pop();
    return { key: goal.key, parts };
  });
  return { goals: asked, tolerance: goals.tolerance, prefer: goals.prefer.filter((key) => isAsked(goals, key)) };
}

// The link's fields for these goals, each asked goal and the extras.
export function linkFieldsOfGoals(goals) {
  const fields = [];
  for (const goal of GOAL_KEYS)
    if (isAsked(goals, goal.key)) fields.push([`${GOAL_LINK_PREFIX}${goal.key}`, goals.parts[goal.key].join(',')]);
  if (goals.tolerance) fields.push([`${GOAL_LINK_PREFIX}${TOLERANCE}`, goals.tolerance]);
  const prefer = goals.prefer.filter((key) => isAsked(goals, key));
  if (prefer.length) fields.push([`${GOAL_LINK_PREFIX}${PREFER}`, prefer.join(',')]);
  return fields;
}

// One field of a link into `goals`; returns an error text, or '' when read.
// The values themselves are judged when the goals are answered.
export function readGoalLinkField(goals, name, text) {
  const key = name.slice(GOAL_LINK_PREFIX.length);
  if (key === TOLERANCE) {
    goals.tolerance = text;
    return '';
  }
  if (key === PREFER) {
    // Each goal once: naming one twice changes nothing, as in a goals file.
    const names = [...new Set(text.split(','))];
    const unknown = names.filter((k) => !goalOf(k));
    if (unknown.length) return `not a goal: ${unknown.slice(0, 3).join(', ')}${unknown.length > 3 ? ` and ${unknown.length - 3} more` : ''}`;
    goals.prefer = names;
    return '';
  }
  const goal = goalOf(key);
  if (!goal) return `not a goal of this page (expected one of ${GOAL_KEYS.map((g) => g.key).join(', ')})`;
  goals.parts[key] = text.split(',');
  return '';
}
