// Characters an author can start from. Each preset is a whole tuning: the
// settings, from the settings file of its name beside the examples,
// examples/NAME.settings.json (any left out keep the module's defaults; the
// simulator reads the same files), and the page's edge mode. The first is the module's defaults, exactly as a new object
// gets them.
import { PRESET_SETTINGS } from './preset-settings.js';

const settingsOf = (file) => {
  if (!PRESET_SETTINGS[file]) throw new Error(`no settings file examples/${file}.settings.json`);
  return PRESET_SETTINGS[file];
};

export const PRESETS = [
  {
    id: 'defaults',
    name: 'Module defaults',
    line: 'Thrust 20 exactly cancels gravity 20 (each adds 20/150 a frame), so holding the thruster hovers but never climbs.',
    settings: settingsOf('defaults'),
    edges: 'floor',
  },
  {
    id: 'drone',
    name: 'Hovering drone',
    line: 'Thrust 60 beats gravity 20 and deceleration 25 brakes every move: it climbs, hovers on a touch and settles gently.',
    settings: settingsOf('hovering-drone'),
    edges: 'floor',
  },
  {
    id: 'lander',
    name: 'Lunar lander',
    line: 'Strong gravity 50 against thrust 120 and a slow turn: burn to brake before the floor, where it lands and stops.',
    settings: settingsOf('lunar-lander'),
    edges: 'floor',
  },
  {
    id: 'drifter',
    name: 'Space drifter',
    line: 'No gravity and no deceleration: it drifts on forever at the speed it was given, wrapping round the edges.',
    settings: settingsOf('space-drifter'),
    edges: 'wrap',
  },
  {
    id: 'tank',
    name: 'Slow heavy tank',
    line: 'Seen from above: no gravity, a slow turn, and deceleration 40 that stops it soon after the thruster lets go.',
    settings: settingsOf('slow-heavy-tank'),
    edges: 'bounce',
  },
];

// The preset's full settings on top of the module's defaults.
export function presetSettings(preset, defaults) {
  return { ...defaults, ...preset.settings };
}

// The preset this tuning is exactly, or null.
export function presetOf(tuning, defaults) {
  return PRESETS.find((preset) => {
    const settings = presetSettings(preset, defaults);
    return preset.edges === tuning.edges && Object.keys(settings).every((key) => settings[key] === tuning.settings[key]);
  }) ?? null;
}
