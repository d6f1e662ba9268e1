// The page's files: the settings block (hex, export, import, open, or a settings
// file opened in its place), the saved
// state record (save and load through the control entry, download, open) and
// flights as scenarios (save, open, and the standard test flight). Every refusal
// says what is wrong.
import { hexOfBytes } from './hex.js';
import { blockOfFile, blockProblem, readHexText, stateProblem } from './file-checks.js';
import { bytesOfFile, download } from './downloads.js';
import { ScenarioError, writeScenario } from './scenario.js';
import { $ } from './elements.js';
import { STATE_RECORD_SIZE } from './host-contract.js';
import { counted } from './figures.js';
// The standard test flight, the very file `torvane sim` flies settings alone on
// (examples/standard/test-flight.json, put beside the modules by the build).
import TEST_FLIGHT from './test-flight.json';

const STATE_FILE = 'saved-state';

export class PageFiles {
  #core;
  #readers;
  #files;
  #defaults;
  #tuning;
  #flight;
  #redraw;

  // core: the movement's build (core.js); readers: the simulator's readers
  // (readers.js), for scenarios and settings files; files: the page's file table, where the
  // saved state lives; defaults: the module's default settings; tuning: {
  // current(), currentPreset(), replaceSettings(settings), takeScenario(plan) }
  // (TuningControl); flight: { perform(op), fileReplaced(name), recordedPlan(title),
  // fly(plan) } (FlightLoop); redraw(): the page drawn again.
  constructor({ core, readers, files, defaults, tuning, flight, redraw }) {
    this.#core = core;
    this.#readers = readers;
    this.#files = files;
    this.#defaults = defaults;
    this.#tuning = tuning;
    this.#flight = flight;
    this.#redraw = redraw;
    $('export-block').addEventListener('click', () => this.exportBlock());
    $('import-block').addEventListener('click', () => this.importHex($('block-hex').value));
    $('defaults').addEventListener('click', () => this.defaults());
    $('save-state').addEventListener('click', () => this.saveState());
    $('load-state').addEventListener('click', () => this.loadState());
    $('download-state').addEventListener('click', () => this.downloadState());
    $('export-flight').addEventListener('click', () => this.exportFlight());
    $('test-flight').addEventListener('click', () => this.testFlight());
    this.onFile('block-file', (bytes) => this.importFile(bytes));
    this.onFile('state-file', (bytes) => this.openState(bytes));
    this.onFile('scenario-file', (bytes) => this.openScenario(new TextDecoder().decode(bytes)));
  }

  onFile(id, take) {
    $(id).addEventListener('change', async (event) => {
      const [file] = event.target.files;
      if (!file) return;
      take(await bytesOfFile(file), file.name);
      event.target.value = '';
    });
  }

  status(text, error = false) {
    const line = $('file-status');
    line.textContent = text;
    line.classList.toggle('error', error);
  }

  // ---- settings block ----

  // The block of the panel's settings, as hex and as a file like `torvane block` writes.
  exportBlock() {
    const core = this.#core;
    const settings = core.createSettings(this.#tuning.current().settings);
    const block = core.settingsBlock(settings);
    core.x.SettingsDestroy(settings);
    $('block-hex').value = hexOfBytes(block);
    download('torvane-settings.block', block);
    this.status('Exported: torvane-settings.block, and its hex above.');
    return block;
  }

  importHex(text) {
    const read = readHexText(text);
    return read.error ? this.refuse(`Not a settings block: ${read.error}`) : this.importBytes(read.bytes);
  }

  // A settings block, or a settings file (JSON) as `torvane block` reads it.
  importFile(bytes) {
    const text = new TextDecoder().decode(bytes);
    if (text.trimStart().startsWith('{')) return this.importSettingsFile(text);
    const read = blockOfFile(bytes);
    return read.error ? this.refuse(`Not a settings block: ${read.error}`) : this.importBytes(read.bytes);
  }

  importSettingsFile(text) {
    const { value, error } = this.#readers.settings(text);
    if (error) return this.refuse(`Not a settings file: ${error}`);
    this.#tuning.replaceSettings(value);
    this.status('Opened the settings file: the flight starts again with these settings.');
    return true;
  }

  // The movement's own LoadBlock has the last word on the block.
  importBytes(bytes) {
    const problem = blockProblem(bytes);
    if (problem) return this.refuse(`Not a settings block: ${problem}`);
    const core = this.#core;
    const settings = core.settingsFromBlock(bytes);
    if (!settings) return this.refuse('The movement refused this block.');
    const values = core.settingsFields(settings);
    core.x.SettingsDestroy(settings);
    this.#tuning.replaceSettings(values);
    this.status('Imported: the flight starts again with these settings.');
    return true;
  }

  defaults() {
    this.#tuning.replaceSettings({ ...this.#defaults });
    this.status('The module\'s defaults, as a new object gets them.');
  }

  refuse(message) {
    this.status(message, true);
    return false;
  }

  // ---- saved state ----

  // The record goes through the control entry, as a controller saves and restores
  // it. Loading leaves the host object alone: the next frame writes the restored
  // position, while direction and speed stay as the object has them.
  saveState() {
    const saved = this.#flight.perform({ do: 'save', file: STATE_FILE }) !== 0;
    this.stateButtons();
    if (!saved) return this.refuse('The state could not be saved.');
    this.status(`State saved (${STATE_RECORD_SIZE} bytes): Load state brings it back, Download keeps it as a file.`);
    return true;
  }

  loadState() {
    if (this.savedState().length === 0) return false;
    const loaded = this.#flight.perform({ do: 'load', file: STATE_FILE }) !== 0;
    if (!loaded) return this.refuse('The saved state could not be loaded.');
    this.status('State loaded: position and velocity are back; direction and speed are the host object\'s own.');
    this.#redraw();
    return true;
  }

  savedState() {
    return this.#files.bytes(STATE_FILE);
  }

  stateButtons() {
    const saved = this.savedState().length > 0;
    $('load-state').disabled = !saved;
    $('download-state').disabled = !saved;
  }

  downloadState() {
    const bytes = this.savedState();
    if (bytes.length === 0) return;
    download('torvane-state.bin', bytes);
    this.status(`Downloaded torvane-state.bin (${bytes.length} bytes): torvane inspect shows it.`);
  }

  // An opened record becomes the saved state and is loaded at once.
  openState(bytes) {
    const problem = stateProblem(bytes);
    if (problem) return this.refuse(`Not a saved state: ${problem}`);
    this.#files.put(STATE_FILE, bytes);
    this.#flight.fileReplaced(STATE_FILE);
    this.stateButtons();
    return this.loadState();
  }

  // ---- flights as scenarios ----

  flightScenarioText() {
    const preset = this.#tuning.currentPreset();
    const { plan, leftOut } = this.#flight.recordedPlan(`Playground flight (${preset ? preset.name : 'custom tuning'})`);
    return { text: `${JSON.stringify(writeScenario(plan), null, 2)}\n`, plan, leftOut };
  }

  exportFlight() {
    let exported;
    try {
      exported = this.flightScenarioText();
    } catch (error) {
      if (error instanceof ScenarioError) return this.refuse(error.message);
      throw error;
    }
    const { text, plan, leftOut } = exported;
    download('torvane-flight.json', text, 'application/json');
    const after = leftOut ? `; ${counted(leftOut, 'operation')} after the last frame left out` : '';
    const operations = counted(plan.operations.length, 'operation');
    this.status(`Saved torvane-flight.json: ${counted(plan.frames, 'frame')}, ${operations}${after}. ` +
      'torvane sim torvane-flight.json --trace trace.csv replays it.');
    return true;
  }

  openScenario(text) {
    const { value: plan, error } = this.#readers.scenario(text);
    if (error) return this.refuse(`Not a scenario: ${error}`);
    this.#tuning.takeScenario(plan);
    this.#flight.fly(plan);
    this.status(`Opened the scenario: ${counted(plan.frames, 'frame')}.`);
    return true;
  }

  // The panel's settings on the standard test flight, which names no settings of
  // its own: the flight `torvane sim` flies for a settings file or a block.
  testFlight() {
    const { value: flight } = this.#readers.scenario(JSON.stringify(TEST_FLIGHT));
    const plan = { ...flight, settings: { ...this.#tuning.current().settings } };
    this.#flight.fly(plan);
    this.status(`Test flight: these settings on the standard test flight, ${counted(plan.frames, 'frame')}, ` +
      'as torvane sim flies a settings file or a block.');
    return true;
  }
}
