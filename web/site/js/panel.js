// The settings panel: one row per setting with the module's label and hint, kept
// in step with a plain object of values. onChange(key, value) reports an edit.
import { AMOUNT_RANGE, SETTINGS_PANEL } from './settings-fields.js';
import { DirectionDial } from './dial.js';

const APPLIES = { live: 'applied live', reset: 'on reset' };

function amountControl(field, row, onChange) {
  const control = document.createElement('div');
  control.className = 'control';
  const slider = Object.assign(document.createElement('input'), { type: 'range', ...AMOUNT_RANGE, step: 1 });
  const number = Object.assign(document.createElement('input'), { type: 'number', step: 1, name: field.key });
  slider.setAttribute('aria-label', field.label);
  number.setAttribute('aria-label', field.label);
  slider.addEventListener('input', () => {
    number.value = slider.value;
    onChange(field.key, Number(slider.value));
  });
  number.addEventListener('change', () => {
    // Out of the clamped range the movement would change the value anyway.
    const value = Math.min(AMOUNT_RANGE.max, Math.max(AMOUNT_RANGE.min, Math.trunc(Number(number.value) || 0)));
    number.value = slider.value = value;
    onChange(field.key, value);
  });
  control.append(slider, number);
  row.append(control);
  return (value) => {
    number.value = value;
    slider.value = value;
  };
}

function selectControl(field, row, options, onChange) {
  const select = document.createElement('select');
  select.name = field.key;
  select.setAttribute('aria-label', field.label);
  for (const [value, text] of options) select.append(new Option(text, value));
  select.addEventListener('change', () => onChange(field.key, Number(select.value)));
  row.append(select);
  return (value) => {
    // A stored value outside the choices still shows, as itself.
    if (![...select.options].some((o) => Number(o.value) === value)) select.append(new Option(`value ${value}`, value));
    select.value = String(value);
  };
}

export class SettingsPanel {
  constructor(form, onChange) {
    this.setters = new Map();
    for (const field of SETTINGS_PANEL) {
      const row = document.createElement('div');
      row.className = 'setting';
      row.dataset.key = field.key;
      row.innerHTML = '<div class="label"><label></label><span class="applies"></span></div><p class="hint"></p>';
      row.querySelector('label').textContent = field.label;
      row.querySelector('.applies').textContent = APPLIES[field.apply];
      row.querySelector('.hint').textContent = field.hint;
      form.append(row);

      let setter;
      if (field.kind === 'amount') setter = amountControl(field, row, onChange);
      else if (field.kind === 'button') {
        const options = field.choices.map((text, value) => [value, text]);
        setter = selectControl(field, row, options, onChange);
      } else if (field.kind === 'player') {
        setter = selectControl(field, row, [0, 1, 2, 3].map((p) => [p, `Player ${p + 1}`]), onChange);
      } else {
        const dial = new DirectionDial(row, field.label, (mask) => onChange(field.key, mask));
        setter = (mask) => dial.set(mask);
      }
      this.setters.set(field.key, setter);
    }
  }

  show(values) {
    for (const [key, set] of this.setters) set(values[key]);
  }
}
