// A setting's value given as text, in the page's link or typed into the panel,
// read by the simulator's settings reader (readers.wasm) as a settings file that
// holds that one field, so that the page takes what `torvane` takes and refuses
// the rest in its words. The text becomes the JSON value such a file would hold:
// a JSON number as itself, a direction mask's list "8,24" as [8, 24] (an empty
// text as no direction), anything else as a string.
import { SETTINGS_FIELDS } from './host-contract.js';

const JSON_NUMBER = /^[ \t\n\r]*-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?[ \t\n\r]*$/;
const JSON_BLANK = /^[ \t\n\r]*$/;
const KIND_OF = Object.fromEntries(SETTINGS_FIELDS.map((field) => [field.name, field.kind]));

// The number is handed on as written, for the reader to judge and echo.
const jsonOf = (text) => (JSON_NUMBER.test(text) ? text.trim() : JSON.stringify(text));

// The settings file that gives setting `name` the value `text` says.
export function settingsFileOf(name, text) {
  const value = KIND_OF[name] !== 'directions' ? jsonOf(text)
    : `[${JSON_BLANK.test(text) ? '' : text.split(',').map(jsonOf).join(', ')}]`;
  return `{${JSON.stringify(name)}: ${value}}`;
}

// { value }: the setting as the settings hold it, or { error }: the reader's
// message, naming the field as a settings file names it.
export function readSettingText(readers, name, text) {
  const { value, error } = readers.settings(settingsFileOf(name, String(text)));
  return error === undefined ? { value: value[name] } : { error };
}
