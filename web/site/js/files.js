// Files for the movement's saved state: a table of named byte arrays, and open
// handles with a position, which is what the control entry's save and load codes
// write to and read from. Each table is private to whoever made it.

export class FileTable {
  #contents = new Map(); // name -> Uint8Array

  bytes(name) {
    return this.#contents.get(name) ?? new Uint8Array(0);
  }

  // The file's whole contents become `bytes`.
  put(name, bytes) {
    this.#contents.set(name, bytes);
  }

  names() {
    return [...this.#contents.keys()];
  }
}

// Handles are small integers shared by every table, so the module's two file
// routines can find the table a handle belongs to.
export class OpenFiles {
  constructor() {
    this.open = new Map(); // handle -> { table, name, position }
    this.nextHandle = 3;
  }

  // "write" creates the file empty (or empties it); "read" starts at its beginning.
  openFile(table, name, mode) {
    if (mode === 'write') table.put(name, new Uint8Array(0));
    const handle = this.nextHandle++;
    this.open.set(handle, { table, name, position: 0 });
    return handle;
  }

  close(handle) {
    this.open.delete(handle);
  }

  // One synchronous write at the handle's position; 0 for a handle not open.
  write(memoryBuffer, handle, address, size) {
    const file = this.open.get(handle);
    if (!file) return { ok: 0, moved: 0 };
    const old = file.table.bytes(file.name);
    const end = file.position + size;
    const grown = new Uint8Array(Math.max(old.length, end));
    grown.set(old);
    grown.set(new Uint8Array(memoryBuffer, address, size), file.position);
    file.table.put(file.name, grown);
    file.position = end;
    return { ok: 1, moved: size };
  }

  // One synchronous read at the handle's position; fewer bytes near the end.
  read(memoryBuffer, handle, address, size) {
    const file = this.open.get(handle);
    if (!file) return { ok: 0, moved: 0 };
    const data = file.table.bytes(file.name);
    const available = data.subarray(file.position, Math.min(data.length, file.position + size));
    new Uint8Array(memoryBuffer, address, available.length).set(available);
    file.position += available.length;
    return { ok: 1, moved: available.length };
  }
}
