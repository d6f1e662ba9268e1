// The playground: one object flown with the keyboard on the movement's WebAssembly
// build, at the host's frame rate, with its tuning changed live, undone, shared as
// a link, and its flights saved as scenarios the simulator replays. This file
// puts the parts together: the loop (flight-loop.js), the tuning with its history
// and link (tuning-control.js), the Goals panel (goals-panel.js), the files
// (page-files.js) and the readouts (readouts.js), each told of the others only
// through the callbacks given here.
import { loadCore } from './core.js';
import { $ } from './elements.js';
import { FileTable } from './files.js';
import { FlightLoop } from './flight-loop.js';
import { GoalsPanel } from './goals-panel.js';
import { SpeedGraph } from './graph.js';
import { Keyboard } from './keyboard.js';
import { PageFiles } from './page-files.js';
import { Readouts } from './readouts.js';
import { Renderer } from './renderer.js';
import { testHook } from './test-hook.js';
import { TuningControl } from './tuning-control.js';
import { loadTuner } from './tuner.js';
import { loadReaders } from './readers.js';
import { isAsked } from './goals.js';

function assemble(core, tuner, readers) {
  const renderer = new Renderer($('field'));
  const readouts = new Readouts(renderer, new SpeedGraph($('graph')));
  const defaults = core.defaultSettings();
  const files = new FileTable(); // the saved state lives here, across flights

  const render = () => {
    const view = loop.view();
    readouts.draw(view, loop.steeringBits());
    return view;
  };
  const loop = new FlightLoop(core, files, {
    field: { width: renderer.width, height: renderer.height },
    tuning: () => tuning.current(),
    heldBits: () => keyboard.bits,
    show: {
      started(settings, state) {
        readouts.started(settings, state);
        tuning.flightStarted(settings);
      },
      stepped: (row, state, jumped) => readouts.stepped(row, state, jumped),
      status: (text) => readouts.status(text),
      paused(on) {
        readouts.paused(on);
        render();
      },
      redraw: render,
    },
  });
  const goals = new GoalsPanel($('goals'), tuner, readers, (asked, answer) => tuning.applyGoals(asked, answer.settings));
  const tuning = new TuningControl(defaults, loop, render, goals, readers);
  // Goals that came with the link are answered again, to show what they give.
  if (Object.keys(tuning.current().goals.parts).some((key) => isAsked(tuning.current().goals, key))) goals.tune({ applying: false });
  const pageFiles = new PageFiles({ core, readers, files, defaults, tuning, flight: loop, redraw: render });
  const keyboard = new Keyboard(document, {
    commands: {
      KeyP: () => loop.togglePause(),
      Period: () => loop.stepOnce(),
      KeyR: () => loop.restart(),
      KeyS: () => pageFiles.saveState(),
      KeyL: () => pageFiles.loadState(),
    },
    shortcuts: { undo: () => tuning.undo(), redo: () => tuning.redo() },
    onChange: () => readouts.keys(loop.steeringBits()),
  });
  wireFlightControls(loop, renderer);
  loop.restart();
  return { core, loop, tuning, goals, pageFiles, renderer, defaults, render };
}

function wireFlightControls(loop, renderer) {
  $('pause').addEventListener('click', () => loop.togglePause());
  $('step').addEventListener('click', () => loop.stepOnce());
  $('reset').addEventListener('click', () => loop.restart());
  $('playback').addEventListener('change', (e) => loop.setPlayback(Number(e.target.value)));
  // Sized now, not only when the observer first reports (a frame later, or more
  // on a busy machine), so the field never shows at the canvas's own 960 x 600.
  const frame = $('field-frame');
  renderer.fitInto(frame);
  new ResizeObserver(() => renderer.fitInto(frame)).observe(frame);
}

// Starts the page on the modules' bytes: the movement's, the tuning's and the
// simulator's readers'.
export function start(wasm, tuneWasm, readersWasm) {
  window.playgroundReady = (async () => {
    try {
      const core = await loadCore(wasm);
      const readers = await loadReaders(readersWasm);
      const parts = assemble(core, await loadTuner(tuneWasm, readers), readers);
      window.playground = testHook(parts);
      parts.loop.run();
    } catch (error) {
      document.body.insertAdjacentHTML('afterbegin', '<p class="status error" id="load-error"></p>');
      $('load-error').textContent = `The playground could not start: ${error.message}`;
      throw error;
    }
  })();
}
