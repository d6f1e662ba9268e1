// The page's link: the URL fragment holds the whole tuning (tuning.js), so a
// copied link opens the page with it. A field the link cannot give is named on
// the page and keeps its default.
import { $ } from './elements.js';
import { defaultTuning, linkOfTuning, tuningOfLink } from './tuning.js';

export class PageLink {
  #defaults;
  #readers;
  #current;

  // defaults: the module's default settings; readers: the simulator's readers
  // (readers.js), which read the link's settings; current(): the tuning in force;
  // follow(tuning): a link pasted into the open page brings this tuning.
  constructor(defaults, readers, { current, follow }) {
    this.#defaults = defaults;
    this.#readers = readers;
    this.#current = current;
    $('copy-link').addEventListener('click', () => this.#copy());
    window.addEventListener('hashchange', () => {
      if (location.hash !== this.#linkOf(current())) follow(this.read());
    });
  }

  // The tuning the link gives, on top of the defaults; what it could not read is shown.
  read() {
    const base = defaultTuning(this.#defaults);
    const { tuning, errors, more, refused } = location.hash.length > 1
      ? tuningOfLink(location.hash, base, this.#readers) : { tuning: base, errors: [] };
    const listed = more ? `${errors.join('; ')}; and ${more} more` : errors.join('; ');
    $('link-errors').textContent = refused ?? (errors.length ? `The link's ${listed}. Those keep their defaults.` : '');
    return tuning;
  }

  // The link now holds `tuning`, without a step in the browser's history.
  write(tuning) {
    const link = this.#linkOf(tuning);
    if (location.hash !== link) history.replaceState(null, '', link);
  }

  #linkOf(tuning) {
    return `#${linkOfTuning(tuning)}`;
  }

  async #copy() {
    this.write(this.#current());
    const status = $('link-status');
    try {
      await navigator.clipboard.writeText(location.href);
      status.textContent = 'Link copied: it opens this page with these settings.';
    } catch {
      status.textContent = `Copy this link: ${location.href}`;
    }
  }
}
