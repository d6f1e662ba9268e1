// The goals file, the format `torvane tune` reads (formats/author_formats.toml):
// the Goals panel's goals written as one and read back.
import { GOAL_KEYS } from './author-formats.js';
import { emptyGoals, isAsked } from './goals.js';

const SCHEMA = 'goals.schema.json';

// The goals as a goals file's text, naming its schema.
export function goalsFileText(goals) {
  const file = { $schema: SCHEMA };
  for (const goal of GOAL_KEYS) {
    if (!isAsked(goals, goal.key)) continue;
    const parts = goals.parts[goal.key];
    if (goal.parts.length === 0) file[goal.key] = true;
    else if (goal.parts.length === 1) file[goal.key] = parts[0];
    else file[goal.key] = Object.fromEntries(goal.parts.map((part, i) => [part.name, parts[i] ?? '']).filter(([, text]) => text !== ''));
  }
  if (goals.tolerance) file.tolerance = goals.tolerance;
  const prefer = goals.prefer.filter((key) => isAsked(goals, key));
  if (prefer.length) file.prefer = prefer;
  return `${JSON.stringify(file, null, 2)}\n`;
}

// The goals a goals file holds, read by the simulator's own reader (readers.js)
// as `torvane tune` reads them: { goals } or { error } naming the field at
// fault. The panel holds one goal of each key: a list of several is refused.
export function goalsOfFileText(readers, text) {
  const read = readers.goals(text);
  if (read.error) return { error: read.error };
  const goals = emptyGoals();
  for (const { key, parts } of read.value.goals) {
    if (key in goals.parts) return { error: `${key}: the Goals panel takes one ${key} goal; torvane tune takes them all` };
    const goal = GOAL_KEYS.find((g) => g.key === key);
    goals.parts[key] = goal.parts.length === 0 ? ['true'] : goal.parts.map((_, i) => parts[i] ?? '');
  }
  goals.tolerance = read.value.tolerance;
  // The panel holds one goal of each name, so "stop[0]" is its stop.
  goals.prefer = read.value.prefer.map((key) => key.replace(/\[0\]$/, ''));
  return { goals };
}
