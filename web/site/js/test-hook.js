// The hook the browser tests drive the page through, frame by frame
// (window.playground): plain data in and out, through the parts' own methods.
import { replayHostScript } from './host-script.js';

export function testHook({ core, loop, tuning, goals, pageFiles, renderer, defaults, render }) {
  return {
    manual(on = true) {
      loop.setManual(on);
    },
    // Trace rows of the frames, as the simulator's trace holds them.
    advance(frames = 1) {
      const rows = [];
      for (let i = 0; i < frames; i++) {
        const row = loop.advance();
        if (row) rows.push(row);
      }
      render();
      return rows;
    },
    core,
    view: () => render(),
    values: () => ({ ...tuning.current().settings }),
    goals: () => goals.goals(),
    tuning: () => structuredClone(tuning.current()),
    defaults: () => ({ ...defaults }),
    paused: () => loop.paused,
    ghost: () => renderer.ghostPoints().map(({ x, y }) => [x, y]),
    scenario: () => pageFiles.flightScenarioText(),
    replay: (script, options) => replayHostScript(core, script, options),
    sameSettings(a, b) {
      const left = core.createSettings(a);
      const right = core.createSettings(b);
      const same = core.x.SettingsIsSame(left, right);
      core.x.SettingsDestroy(left);
      core.x.SettingsDestroy(right);
      return same === 1;
    },
  };
}
