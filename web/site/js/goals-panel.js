// The Goals panel: the goals of the goals format as fields an author fills in,
// in the units they think in, answered by the tuning's own WebAssembly build
// (tuner.js), the same answer `torvane tune` gives. Tune applies the answer's
// settings to the flight and shows beside each goal what they really give,
// measured on the movement, and below, what cannot all be met and why.
import { GOAL_KEYS, QUANTITIES } from './author-formats.js';
import { download } from './downloads.js';
import { goalsFileText, goalsOfFileText } from './goals-file.js';
import { emptyGoals, isAsked, tunerRequest } from './goals.js';

const quantityOf = (name) => QUANTITIES.find((quantity) => quantity.name === name);

// A control for one part: a choice for a quantity of words only, else a text
// field. A goal of one part is named by its key, a part of several by both.
function partControl(goal, part) {
  const form = quantityOf(part.quantity);
  const label = `${goal.label}${goal.parts.length > 1 ? ` (${part.name})` : ''}`;
  let control;
  if (form.units.length === 0 && form.bare === 'none') {
    control = document.createElement('select');
    control.append(new Option(part.optional ? `${form.example} (default)` : '—', ''));
    for (const word of form.words) control.append(new Option(word, word));
  } else {
    control = Object.assign(document.createElement('input'), { type: 'text', placeholder: form.example });
    control.spellcheck = false;
  }
  control.name = goal.parts.length > 1 ? `${goal.key}.${part.name}` : goal.key;
  control.setAttribute('aria-label', label);
  control.title = form.expected;
  return control;
}

export class GoalsPanel {
  #tuner;
  #readers;
  #apply;
  #rows = new Map();
  #more;
  #tolerance;
  #conflicts;
  #status;

  // form: the panel's element; tuner: the Tuner; readers: the simulator's
  // readers (readers.js), for goals files; apply(goals, answer): the answer's
  // settings and these goals become the tuning.
  constructor(form, tuner, readers, apply) {
    this.#tuner = tuner;
    this.#readers = readers;
    this.#apply = apply;
    // The goals most tunings need first; the others under "More goals".
    this.#more = Object.assign(document.createElement('details'), { className: 'more-goals' });
    this.#more.append(Object.assign(document.createElement('summary'), { textContent: 'More goals' }));
    for (const goal of GOAL_KEYS) this.#rows.set(goal.key, this.#row(goal.more ? this.#more : form, goal));
    form.append(this.#more);
    const extras = document.createElement('div');
    extras.className = 'goal-extras';
    this.#tolerance = Object.assign(document.createElement('input'), { type: 'text', name: 'tolerance', placeholder: '5%' });
    this.#tolerance.setAttribute('aria-label', 'Tolerance');
    const toleranceLabel = Object.assign(document.createElement('label'), { textContent: 'Tolerance ' });
    toleranceLabel.append(this.#tolerance);
    const tune = Object.assign(document.createElement('button'), { type: 'submit', id: 'tune', textContent: 'Tune' });
    tune.title = 'Settings for these goals, measured on the movement, applied to the flight';
    const clear = Object.assign(document.createElement('button'), { type: 'button', id: 'clear-goals', textContent: 'Clear' });
    extras.append(toleranceLabel, tune, clear);
    // Goals files, as torvane tune reads them.
    const files = document.createElement('div');
    files.className = 'goal-extras';
    const save = Object.assign(document.createElement('button'), { type: 'button', id: 'save-goals', textContent: 'Save goals' });
    save.title = 'A goals file for torvane tune GOALS.json';
    const open = Object.assign(document.createElement('label'), { className: 'file-button', textContent: 'Open goals…' });
    const input = Object.assign(document.createElement('input'), { type: 'file', id: 'goals-file', accept: '.json,application/json' });
    open.append(input);
    files.append(save, open);
    this.#status = Object.assign(document.createElement('p'), { className: 'status', id: 'goals-status' });
    this.#status.setAttribute('role', 'status');
    this.#conflicts = Object.assign(document.createElement('div'), { id: 'goal-conflicts', className: 'conflicts' });
    form.append(extras, files, this.#status, this.#conflicts);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.tune();
    });
    clear.addEventListener('click', () => {
      this.show(emptyGoals());
      this.#clearResults();
    });
    save.addEventListener('click', () => download('my.goals.json', goalsFileText(this.goals()), 'application/json'));
    input.addEventListener('change', async () => {
      const [file] = input.files;
      input.value = '';
      if (file) this.openFile(file.name, await file.text());
    });
  }

  // The goals as the fields hold them.
  goals() {
    const goals = emptyGoals();
    for (const goal of GOAL_KEYS) {
      const row = this.#rows.get(goal.key);
      goals.parts[goal.key] = row.flag ? [row.flag.checked ? 'true' : ''] : row.controls.map((control) => control.value.trim());
      if (row.wins.checked) goals.prefer.push(goal.key);
    }
    goals.tolerance = this.#tolerance.value.trim();
    return goals;
  }

  // The fields show these goals (from a link, undo or redo).
  show(goals) {
    for (const goal of GOAL_KEYS) {
      const row = this.#rows.get(goal.key);
      const parts = goals.parts[goal.key] ?? [];
      if (row.flag) row.flag.checked = parts[0] === 'true';
      row.controls.forEach((control, i) => (control.value = parts[i] ?? ''));
      row.wins.checked = goals.prefer.includes(goal.key);
    }
    this.#tolerance.value = goals.tolerance;
    if (GOAL_KEYS.some((goal) => goal.more && isAsked(goals, goal.key))) this.#more.open = true;
  }

  // A goals file's goals into the fields, answered and applied; a file that is
  // no goals file is named with what is wrong.
  openFile(name, text) {
    this.#clearResults();
    const { goals, error } = goalsOfFileText(this.#readers, text);
    if (error) {
      this.#say(`${name}: ${error}`, 'error');
      return;
    }
    this.show(goals);
    this.tune();
  }

  // Answers the goals in the fields; applies the settings unless `applying` is false.
  tune({ applying = true } = {}) {
    this.#clearResults();
    const goals = this.goals();
    const request = tunerRequest(goals);
    if (request.goals.length === 0) {
      this.#say('Fill in a goal or two: a half turn in 1s, a climb of 15px/s2, a push across of 60px/s2 ...');
      return null;
    }
    const answer = this.#tuner.answer(request);
    if (answer.error) {
      // Every bad goal flagged at once, each with what it takes.
      const said = [];
      for (const { key, message } of answer.errors ?? [answer.error]) {
        const row = this.#rows.get(key);
        if (row) row.result.textContent = message;
        row?.element.classList.add('refused');
        said.push(`${row ? row.goal.label : 'Tolerance'}: ${message}`);
      }
      this.#say(said.join(' · '), 'error');
      return answer;
    }
    this.#showAnswer(answer, applying);
    if (applying) this.#apply(goals, answer);
    return answer;
  }

  #row(parent, goal) {
    const element = document.createElement('div');
    element.className = 'goal';
    element.dataset.key = goal.key;
    const label = Object.assign(document.createElement('span'), { className: 'goal-label', textContent: goal.label, title: goal.help });
    const inputs = document.createElement('span');
    inputs.className = 'goal-inputs';
    let flag = null;
    const controls = [];
    if (goal.parts.length === 0) {
      flag = Object.assign(document.createElement('input'), { type: 'checkbox', name: goal.key });
      flag.setAttribute('aria-label', goal.label);
      inputs.append(flag);
    } else {
      for (const part of goal.parts) controls.push(partControl(goal, part));
      inputs.append(...controls);
    }
    const wins = Object.assign(document.createElement('input'), { type: 'checkbox', name: `${goal.key}.wins` });
    wins.setAttribute('aria-label', `${goal.label} wins a conflict`);
    const winsLabel = Object.assign(document.createElement('label'), { className: 'wins', title: 'This goal wins where goals cannot all be met' });
    winsLabel.append(wins, ' wins');
    const result = Object.assign(document.createElement('p'), { className: 'goal-result' });
    element.append(label, inputs, winsLabel, result);
    parent.append(element);
    return { goal, element, controls, flag, wins, result };
  }

  #showAnswer(answer, applying) {
    for (const answered of answer.goals) {
      const row = this.#rows.get(answered.key);
      row.element.classList.add(answered.met ? 'met' : 'missed');
      row.result.textContent = `${answered.measured} · ${answered.verdict}`;
    }
    // Where the bound on the answer's work stopped it: said, never silently cut.
    if (answer.workNote) this.#conflicts.append(Object.assign(document.createElement('p'), { className: 'work-note', textContent: answer.workNote }));
    const applied = applying ? 'these settings are applied to the flight' : 'Tune applies these settings to the flight';
    if (answer.conflicts.length === 0) {
      this.#say(`Every goal is met: ${applied}.`);
      return;
    }
    this.#say(`Not every goal can be met (${applied}):`);
    const list = document.createElement('ul');
    for (const conflict of answer.conflicts) {
      const item = document.createElement('li');
      for (const line of [conflict.reason, conflict.compromise, conflict.share, ...conflict.wins].filter(Boolean))
        item.append(Object.assign(document.createElement('p'), { textContent: line }));
      list.append(item);
    }
    this.#conflicts.append(list);
  }

  #clearResults() {
    for (const row of this.#rows.values()) {
      row.element.classList.remove('met', 'missed', 'refused');
      row.result.textContent = '';
    }
    this.#conflicts.replaceChildren();
    this.#say('');
  }

  #say(text, kind = '') {
    this.#status.textContent = text;
    this.#status.className = `status ${kind}`;
  }
}
