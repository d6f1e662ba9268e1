// The settings panel: one row per setting with the module's label and hint, its
// meaning in authors' units and a line for notes, kept in step with a plain
// object of values. readTyped(key, text) reads a typed amount ({ value } or
// { error }, setting-text.js); onChange(key, value, commit) reports an edit;
// commit is false while a slider is still being dragged.
import { AmountScale, SLIDER_POSITIONS } from './amount-scale.js';
import { SETTINGS_PANEL } from './settings-fields.js';
import { DirectionDial } from './dial.js';
import { settingMeaning } from './figures.js';
import { HOST_PLAYERS } from './host-contract.js';

const APPLIES = { live: 'applies live', restart: 'restarts the flight' };
const THRUSTER_FALLBACK = 'acts as the up button';

function amountControl(field, row, readTyped, onChange, note) {
  const scale = new AmountScale(field.range.max);
  const control = document.createElement('div');
  control.className = 'control';
  const slider = Object.assign(document.createElement('input'), { type: 'range', min: 0, max: SLIDER_POSITIONS, step: 1 });
  const number = Object.assign(document.createElement('input'), { type: 'text', inputMode: 'numeric', name: field.key });
  const unit = Object.assign(document.createElement('span'), { className: 'unit' });
  slider.setAttribute('aria-label', `${field.label} (slider)`);
  number.setAttribute('aria-label', field.label);
  let current = 0;
  const show = (value) => {
    current = value;
    number.value = String(value);
    number.removeAttribute('aria-invalid');
    slider.value = String(scale.positionOf(value));
    unit.textContent = settingMeaning(field.key, value) ?? '';
  };
  const take = (value, commit) => {
    show(value);
    onChange(field.key, value, commit);
  };
  slider.addEventListener('input', () => take(scale.valueAt(Number(slider.value)), false));
  slider.addEventListener('change', () => take(scale.valueAt(Number(slider.value)), true));
  number.addEventListener('change', () => {
    const typed = readTyped(field.key, number.value);
    if (typed.error) {
      number.setAttribute('aria-invalid', 'true');
      note(`${typed.error}; the setting stays ${current}.`, 'error');
      return;
    }
    note('');
    take(typed.value, true);
  });
  number.addEventListener('keydown', (event) => {
    // Enter or Escape hands the keys back to the flight.
    if (event.key === 'Escape') show(current);
    if (event.key === 'Enter' || event.key === 'Escape') number.blur();
  });
  control.append(slider, number);
  row.append(control, unit);
  return show;
}

function selectControl(field, row, options, outside, onChange) {
  const select = document.createElement('select');
  select.name = field.key;
  select.setAttribute('aria-label', field.label);
  for (const [value, text] of options) select.append(new Option(text, value));
  const known = select.options.length;
  select.addEventListener('change', () => onChange(field.key, Number(select.value), true));
  row.append(select);
  return (value) => {
    // A stored value outside the choices still shows, as itself.
    while (select.options.length > known) select.remove(known);
    if (![...select.options].some((o) => Number(o.value) === value)) select.append(new Option(`${value}: ${outside}`, value));
    select.value = String(value);
  };
}

export class SettingsPanel {
  constructor(form, readTyped, onChange) {
    this.setters = new Map();
    this.notes = new Map();
    for (const field of SETTINGS_PANEL) {
      const row = document.createElement('div');
      row.className = 'setting';
      row.dataset.key = field.key;
      row.innerHTML = '<div class="label"><label></label><span class="applies"></span></div><p class="hint"></p>';
      row.querySelector('label').textContent = field.label;
      row.querySelector('.applies').textContent = APPLIES[field.apply];
      row.querySelector('.hint').textContent = field.hint;
      form.append(row);
      const noteLine = Object.assign(document.createElement('p'), { className: 'note' });
      noteLine.setAttribute('role', 'status');
      const note = (text, kind = 'note') => {
        noteLine.textContent = text;
        noteLine.className = `note ${text ? kind : ''}`;
      };

      let setter;
      if (field.kind === 'amount') setter = amountControl(field, row, readTyped, onChange, note);
      else if (field.kind === 'button') {
        const options = field.choices.map((text, value) => [value, text]);
        setter = selectControl(field, row, options, THRUSTER_FALLBACK, onChange);
      } else if (field.kind === 'player') {
        const players = Array.from({ length: HOST_PLAYERS }, (_, p) => [p, `Player ${p + 1} (${p} in files)`]);
        setter = selectControl(field, row, players, `no such player: the host keeps input for ${HOST_PLAYERS}`, onChange);
      } else {
        const dial = new DirectionDial(row, field.label, (mask) => onChange(field.key, mask, true));
        setter = (mask) => dial.set(mask);
      }
      row.append(noteLine);
      this.setters.set(field.key, setter);
      this.notes.set(field.key, note);
    }
  }

  show(values) {
    for (const [key, set] of this.setters) set(values[key]);
  }

  // A line under one setting: '' clears it; kind 'note' or 'error'.
  note(key, text, kind = 'note') {
    this.notes.get(key)?.(text, kind);
  }
}
