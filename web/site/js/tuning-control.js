// The tuning in force (tuning.js): the settings panel, the host's choices in the
// toolbar (edges, pick, time scaling), the presets and the goals answered by the
// Goals panel, with undo and redo, and the page's link (page-link.js), which
// always holds the tuning. A change reaches the flight through the small
// `flight` interface it is given.
import { $ } from './elements.js';
import { SettingsPanel } from './panel.js';
import { applyOf } from './settings-fields.js';
import { TuningHistory } from './history.js';
import { PRESETS, presetOf, presetSettings } from './presets.js';
import { sameTuning } from './tuning.js';
import { PageLink } from './page-link.js';
import { startNote } from './live-settings.js';
import { readSettingText } from './setting-text.js';

export class TuningControl {
  #defaults;
  #flight;
  #redraw;
  #tuning;
  #history;
  #panel;
  #link;
  #goalsView;

  // defaults: the module's default settings; flight: { restart(), applyLive(key,
  // value) -> note, setPickPolicy(policy), flyingScenario } (FlightLoop);
  // redraw(): the page drawn again after a change; goalsView: { show(goals) },
  // the Goals panel; readers: the simulator's readers (readers.js), which read a
  // setting from the link or typed into the panel.
  constructor(defaults, flight, redraw, goalsView, readers) {
    this.#defaults = defaults;
    this.#flight = flight;
    this.#redraw = redraw;
    this.#goalsView = goalsView;
    this.#link = new PageLink(defaults, readers, {
      current: () => this.#tuning,
      follow: (tuning) => {
        this.#setTuning(tuning, { restart: true });
        this.#commit();
      },
    });
    this.#tuning = this.#link.read();
    this.#history = new TuningHistory(this.#tuning);
    this.#panel = new SettingsPanel($('settings'), (key, text) => readSettingText(readers, key, text),
      (key, value, commit) => this.#changeSetting(key, value, commit));
    this.#wireControls();
    this.#showTuning();
  }

  // The tuning in force, for reading only: a change goes through this object.
  current() {
    return this.#tuning;
  }

  currentPreset() {
    return presetOf(this.#tuning, this.#defaults);
  }

  // New settings from elsewhere (an imported block, the defaults): a new flight
  // and a step of the history.
  replaceSettings(settings) {
    this.#setTuning({ ...this.#tuning, settings }, { restart: true });
    this.#commit();
  }

  // The Goals panel's answer: its settings and the goals it answered become
  // the tuning, and a new flight starts.
  applyGoals(goals, settings) {
    this.#setTuning({ ...this.#tuning, settings: { ...settings }, goals }, { restart: true });
    this.#commit();
    this.#redraw();
  }

  // A scenario's settings and pick become the tuning; the scenario flies next.
  takeScenario({ settings, pick }) {
    this.#setTuning({ ...this.#tuning, settings, pick });
    this.#commit();
  }

  // What the panel notes for settings that apply only as a flight starts.
  flightStarted(settings) {
    for (const [key, value] of Object.entries(settings)) this.#panel.note(key, startNote(key, value));
  }

  undo() {
    const tuning = this.#history.undo();
    if (tuning) this.#setTuning(tuning);
    this.#showTuning();
  }

  redo() {
    const tuning = this.#history.redo();
    if (tuning) this.#setTuning(tuning);
    this.#showTuning();
  }

  // A settings change from the panel. A live setting reaches the flying object at
  // once through the movement's own operations; the others start the flight
  // again when the change is made (not while a slider is still moving).
  #changeSetting(key, value, commit) {
    this.#tuning.settings[key] = value;
    if (applyOf(key) === 'live') this.#applyLive(key);
    else if (commit) this.#flight.restart();
    if (commit) this.#commit();
    this.#redraw();
  }

  #applyLive(key) {
    this.#panel.note(key, this.#flight.applyLive(key, this.#tuning.settings[key]));
  }

  // A whole tuning at once (undo, redo, a preset, a link, an imported block).
  #setTuning(tuning, { restart = false } = {}) {
    const before = this.#tuning;
    this.#tuning = structuredClone(tuning);
    this.#showTuning();
    const changed = Object.keys(tuning.settings).filter((key) => tuning.settings[key] !== before.settings[key]);
    if (restart || this.#flight.flyingScenario || changed.some((key) => applyOf(key) !== 'live')) this.#flight.restart();
    else for (const key of changed) this.#applyLive(key);
    this.#flight.setPickPolicy(this.#tuning.pick);
  }

  // The tuning as it stands becomes a step of the history and the page's link.
  #commit() {
    this.#history.push(this.#tuning, sameTuning);
    this.#showTuning();
  }

  #showTuning() {
    const tuning = this.#tuning;
    this.#panel.show(tuning.settings);
    this.#goalsView.show(tuning.goals);
    $('edges').value = tuning.edges;
    $('pick-policy').value = tuning.pick;
    $('time-scaled').checked = tuning.timeScaling.on;
    $('coefficient').value = String(tuning.timeScaling.coefficient);
    $('coefficient-value').textContent = tuning.timeScaling.coefficient.toFixed(2);
    $('undo').disabled = !this.#history.canUndo();
    $('redo').disabled = !this.#history.canRedo();
    const preset = this.currentPreset();
    $('preset').value = preset ? preset.id : 'custom';
    $('preset-line').textContent = preset ? preset.line : 'Your own tuning: Copy link makes a link that brings it back.';
    this.#link.write(tuning);
  }

  #wireControls() {
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    const preset = $('preset');
    for (const { id, name } of PRESETS) preset.append(new Option(name, id));
    preset.append(Object.assign(new Option('Custom tuning', 'custom'), { disabled: true }));
    preset.addEventListener('change', () => this.#choosePreset(preset.value));
    const tuned = (change) => () => {
      change(this.#tuning);
      this.#commit();
      this.#redraw();
    };
    $('time-scaled').addEventListener('change', tuned((t) => (t.timeScaling.on = $('time-scaled').checked)));
    $('coefficient').addEventListener('input', () => {
      this.#tuning.timeScaling.coefficient = Number($('coefficient').value);
      $('coefficient-value').textContent = this.#tuning.timeScaling.coefficient.toFixed(2);
    });
    $('coefficient').addEventListener('change', tuned((t) => (t.timeScaling.coefficient = Number($('coefficient').value))));
    $('edges').addEventListener('change', tuned((t) => (t.edges = $('edges').value)));
    $('pick-policy').addEventListener('change', tuned((t) => {
      t.pick = $('pick-policy').value;
      this.#flight.setPickPolicy(t.pick);
    }));
  }

  #choosePreset(id) {
    const preset = PRESETS.find((p) => p.id === id);
    if (!preset) return;
    this.#setTuning({ ...this.#tuning, settings: presetSettings(preset, this.#defaults), edges: preset.edges }, { restart: true });
    this.#commit();
  }
}
