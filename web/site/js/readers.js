// The simulator's readers of the files authors write (readers.wasm, built from
// the simulator's own sources): the page reads a scenario, a settings file or a
// goals file with the very code and messages of `torvane`. A file's text goes
// in; out comes the reader's result as JSON (a scenario's plan, the settings by
// name, the goals as written) or its message naming the field at fault.
//   plan: { title, frames, settings, start: {x, y}, pick, seed, bounce: {x, y, first, second},
//           coefficients: [] (off) or [k] or one per frame, inputs: [{player, from, to, bits}],
//           operations: [{frame, op}] }
// where an op is { do: NAME, args } for an instance operation, { do: 'control',
// code, value }, { do: 'save' | 'load', file } or { do: 'setObject', field, value }.

// The kinds of file, in the order of the module's readers.
const KINDS = ['scenario', 'settings', 'goals'];
// What the C library's system calls answer: not here (ENOSYS). Nothing the
// readers do calls them; the movement's file routines the core declares refuse too.
const NO_SYSTEM_CALL = 52;

export class Readers {
  #x;
  #encoder = new TextEncoder();
  #decoder = new TextDecoder();

  constructor(exports) {
    this.#x = exports;
  }

  // { value } read from `text` as a file of `kind`, or { error }: the reader's message.
  read(kind, text) {
    const x = this.#x;
    const bytes = this.#encoder.encode(text);
    new Uint8Array(x.memory.buffer, x.ReaderInput(bytes.length), bytes.length).set(bytes);
    const read = x.Read(KINDS.indexOf(kind)) === 1;
    const output = this.#decoder.decode(new Uint8Array(x.memory.buffer, x.ReaderOutput(), x.ReaderOutputSize()));
    return read ? { value: JSON.parse(output) } : { error: output };
  }

  // `text` as the readers' messages echo a value: quoted, escaped and cut with "…" when long.
  echo(text) {
    const x = this.#x;
    const bytes = this.#encoder.encode(text);
    new Uint8Array(x.memory.buffer, x.ReaderInput(bytes.length), bytes.length).set(bytes);
    const length = x.Echo();
    return this.#decoder.decode(new Uint8Array(x.memory.buffer, x.ReaderOutput(), length));
  }

  scenario(text) {
    return this.read('scenario', text);
  }

  settings(text) {
    return this.read('settings', text);
  }

  // { goals: [{ key, parts }], tolerance, prefer }
  goals(text) {
    return this.read('goals', text);
  }
}

// `wasm` is readers.wasm's bytes, embedded in the page's script like the others.
export async function loadReaders(wasm) {
  const module = await WebAssembly.compile(wasm);
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module))
    (imports[from] ??= {})[name] = from === 'file' ? () => 0 : () => NO_SYSTEM_CALL;
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  return new Readers(instance.exports);
}
