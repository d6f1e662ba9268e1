// The goals file, the format `torvane tune` reads (formats/author_formats.toml):
// the Goals panel's goals written as one and read back. Only the file's shape is
// judged here; its values are judged by the tuning when the goals are answered,
// as the command line does.
import { GOAL_KEYS, OBJECTS } from './author-formats.js';
import { checkObject, elementPath, fail, failName, fieldPath, isObject, ScenarioError } from './json-input.js';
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

// A value as the text the tuning reads: a text as it is, a number as written.
function partText(value, where, goal) {
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  return fail(where, goal.help, value);
}

// The goals a goals file holds, or a ScenarioError naming the field at fault.
// The panel holds one goal of each key: a list of several is refused.
export function goalsOfFileText(text) {
  let json;
  try {
    json = JSON.parse(text);
  } catch (error) {
    throw new ScenarioError(`not valid JSON: ${error.message}`);
  }
  checkObject(json, '', OBJECTS.goals.names);
  const goals = emptyGoals();
  for (const goal of GOAL_KEYS) {
    if (!(goal.key in json)) continue;
    let value = json[goal.key];
    if (goal.repeats && Array.isArray(value)) {
      if (value.length !== 1) throw new ScenarioError(`${goal.key}: the Goals panel takes one ${goal.key} goal; torvane tune takes them all`);
      value = value[0];
    }
    if (goal.parts.length === 0) {
      if (typeof value !== 'boolean') fail(goal.key, 'true or false', value);
      goals.parts[goal.key] = [value ? 'true' : ''];
    } else if (goal.parts.length === 1) {
      goals.parts[goal.key] = [partText(value, goal.key, goal)];
    } else {
      const where = goal.repeats && Array.isArray(json[goal.key]) ? elementPath(goal.key, 0) : goal.key;
      if (!isObject(value)) fail(where, OBJECTS.goals.fields[goal.key].expected, value);
      checkObject(value, where, goal.parts.map((part) => part.name));
      goals.parts[goal.key] = goal.parts.map((part) => (part.name in value ? partText(value[part.name], fieldPath(where, part.name), goal) : ''));
    }
  }
  if ('tolerance' in json) goals.tolerance = partText(json.tolerance, 'tolerance', { help: 'a share such as 5%' });
  if ('prefer' in json) {
    if (!Array.isArray(json.prefer)) fail('prefer', OBJECTS.goals.fields.prefer.expected, json.prefer);
    const names = GOAL_KEYS.map((goal) => goal.key);
    // The panel holds one goal of each name, so "stop[0]" is its stop.
    const prefer = json.prefer.map((key) => (typeof key === 'string' ? key.replace(/\[0\]$/, '') : key));
    prefer.forEach((key, i) => {
      if (!names.includes(key)) failName(elementPath('prefer', i), OBJECTS.goals.fields.prefer.expected, json.prefer[i], names);
    });
    goals.prefer = prefer;
  }
  return goals;
}
