// The tuning's WebAssembly build (tune.wasm) and the thin layer over its
// exports: the same solver and the same words as `torvane tune`, for the Goals
// panel. Goals go in as their keys and the texts of their parts, as the
// command line and a goals file write them; the answer comes back as settings,
// each goal's measured figure and verdict, and each conflict in words.
import { decodeSettingsBlock } from './core.js';
import { GOAL_KEYS, QUANTITIES, TEXTS } from './author-formats.js';
import { SETTINGS_BLOCK_SIZE } from './host-contract.js';

// GoalsAdd's answers, in the order of the reader's ReadStatus.
const REFUSALS = ['', 'bad value', 'missing part', 'extra part', 'given twice', 'too many goals', 'no limit'];

export class Tuner {
  #x;
  #echo;
  #encoder = new TextEncoder();
  #decoder = new TextDecoder();

  // exports: tune.wasm's; echo(text): a refused value as the messages of
  // `torvane tune` show it, quoted and escaped (Readers.echo).
  constructor(exports, echo) {
    this.#x = exports;
    this.#echo = echo;
  }

  // goals: [{ key, parts: [text, ...] }] with `key` a goal's name in the format
  // (halfTurn, climb, ...); tolerance: a text such as "5%" or '' for the
  // default; prefer: goal names that win. Returns { error, errors }, every goal
  // that cannot be read with what it takes (error the first), or the answer: { settings, goals: [{ key, asked, name,
  // measured, verdict, met }], conflicts: [{ goals, reason, compromise, share, wins }],
  // workNote }.
  answer({ goals, tolerance = '', prefer = [] }) {
    const x = this.#x;
    x.GoalsClear();
    // Every goal is read, so that every bad one is flagged at once.
    const errors = [];
    for (const { key, parts } of goals) {
      const index = GOAL_KEYS.findIndex((goal) => goal.key === key);
      if (index < 0) {
        errors.push({ key, message: `not a goal (expected one of ${GOAL_KEYS.map((g) => g.key).join(', ')})` });
        continue;
      }
      const tooLong = this.#writeParts(parts);
      if (tooLong) {
        errors.push({ key, message: tooLong });
        continue;
      }
      const status = x.GoalsAdd(index, parts.length);
      if (status !== 0) errors.push({ key, message: this.#refusal(index, status, parts) });
    }
    if (tolerance.trim() !== '') {
      const tooLong = this.#writeParts([tolerance]);
      if (tooLong) errors.push({ key: 'tolerance', message: tooLong });
      else {
        // A tolerance is no limit: "<=5%" is told so, as torvane tune tells it.
        const status = x.GoalsSetTolerance();
        const message = REFUSALS[status] === 'no limit' ? this.#filled(TEXTS.goalTakesNoLimit, x.GoalsFaultQuantity(), tolerance)
                                                          : this.#expected(x.GoalsFaultQuantity(), tolerance);
        if (status !== 0) errors.push({ key: 'tolerance', message });
      }
    }
    if (errors.length) return { error: errors[0], errors };
    for (const key of prefer) {
      const index = GOAL_KEYS.findIndex((goal) => goal.key === key);
      if (index >= 0) x.GoalsPrefer(index);
    }
    const conflictCount = x.Tune();
    const block = new Uint8Array(x.memory.buffer, x.AnswerBlock(), SETTINGS_BLOCK_SIZE).slice();
    const answered = [];
    for (let i = 0; i < x.GoalCount(); i++) {
      answered.push({
        key: GOAL_KEYS[x.GoalKey(i)].key,
        asked: this.#text(x.GoalText(i, 0)),
        name: this.#text(x.GoalText(i, 1)),
        measured: this.#text(x.GoalText(i, 2)),
        verdict: this.#text(x.GoalText(i, 3)),
        met: x.GoalMet(i) === 1,
      });
    }
    const conflicts = [];
    for (let c = 0; c < conflictCount; c++) {
      const members = Array.from({ length: x.ConflictGoalCount(c) }, (_, m) => x.ConflictGoal(c, m));
      conflicts.push({
        goals: members,
        reason: this.#text(x.ConflictText(c, 0)),
        compromise: members.length > 1 ? this.#text(x.ConflictText(c, 1)) : '',
        share: members.length > 1 ? this.#text(x.ConflictText(c, -1)) : '',
        wins: members.length > 1 ? members.map((_, m) => this.#text(x.ConflictText(c, 2 + m))) : [],
      });
    }
    // Where the bound on the work stopped the answer ('' when it did not).
    const workNote = this.#text(x.AnswerWorkNote());
    return { settings: decodeSettingsBlock(block), goals: answered, conflicts, workNote };
  }

  // The parts as UTF-8 texts in the module's input buffer, each ended by a NUL,
  // with their lengths beside them (a NUL inside a part is then no end of it).
  // Returns '' when written, or the message when they do not fit: a value is
  // refused whole, never cut.
  #writeParts(parts) {
    const x = this.#x;
    const encoded = parts.map((part) => this.#encoder.encode(part));
    const size = x.TextSize();
    const needed = encoded.reduce((sum, bytes) => sum + bytes.length + 1, 0);
    if (needed > size)
      return `${needed - encoded.length} bytes, more than the page reads for one goal (at most ${size - encoded.length}); shorten it`;
    const buffer = new Uint8Array(x.memory.buffer, x.TextInput(), size);
    const lengths = new Int32Array(x.memory.buffer, x.TextPartLengths(), encoded.length);
    let at = 0;
    encoded.forEach((bytes, i) => {
      buffer.set(bytes, at);
      lengths[i] = bytes.length;
      at += bytes.length;
      buffer[at++] = 0;
    });
    return '';
  }

  #text(length) {
    const x = this.#x;
    return this.#decoder.decode(new Uint8Array(x.memory.buffer, x.TextOutput(), length));
  }

  // What a value takes, and what the reader suggests instead ("did you mean 1s?").
  #expected(quantity, text) {
    this.#writeParts([text]);
    const suggestion = this.#text(this.#x.SuggestQuantity(quantity));
    return `${this.#filled(TEXTS.goalBadValue, quantity, text)}${suggestion ? `; ${filled(TEXTS.didYouMean, { name: suggestion })}` : ''}`;
  }

  // One of the readers' texts about a value, as torvane fills it.
  #filled(text, quantity, value) {
    return filled(text, { expected: QUANTITIES[quantity].expected, value: this.#echo(value) });
  }

  // The reader's refusal in words, naming the part of a goal of several.
  #refusal(index, status, parts) {
    const x = this.#x;
    const goal = GOAL_KEYS[index];
    const part = x.GoalsFaultPart();
    const named = goal.parts.length > 1 && goal.parts[part] ? ` ${goal.parts[part].name}` : '';
    if (REFUSALS[status] === 'bad value') return `${named.trim() ? `${named.trim()}: ` : ''}${this.#expected(x.GoalsFaultQuantity(), parts[part])}`;
    if (REFUSALS[status] === 'missing part')
      return `${named.trim()}: ${filled(TEXTS.goalMissingPart, { expected: QUANTITIES[x.GoalsFaultQuantity()].expected })}`;
    if (REFUSALS[status] === 'extra part')
      return filled(goal.parts.length === 1 ? TEXTS.goalExtraPart : TEXTS.goalExtraParts, { most: goal.parts.length, given: parts.length });
    if (REFUSALS[status] === 'no limit') {
      const at = named.trim() ? `${named.trim()}: ` : '';
      return at + this.#filled(goal.parts[part]?.limit ? TEXTS.goalLimitNotPlain : TEXTS.goalTakesNoLimit, x.GoalsFaultQuantity(), parts[part]);
    }
    return REFUSALS[status] ?? 'not read';
  }
}

// A text of the formats with its {slots} filled in, as torvane's Filled does.
function filled(text, slots) {
  return text.replace(/\{(\w+)\}/g, (slot, name) => (name in slots ? String(slots[name]) : slot));
}

// `wasm` is tune.wasm's bytes, embedded in the page's script like torvane.wasm;
// `readers` the simulator's readers (readers.js), whose echo of a value the
// messages use. The core it measures with declares the file routines; the
// tuning never calls them, so they refuse.
export async function loadTuner(wasm, readers) {
  const refuse = () => 0;
  const { instance } = await WebAssembly.instantiate(wasm, { file: { read: refuse, write: refuse } });
  return new Tuner(instance.exports, (text) => readers.echo(text));
}
