// The state hash of an execution (docs/host-script.md, "State hash"), as the native
// executor computes it: FNV-1a 64 over the full state after every frame (the host
// object's seven fields, the frame's report code and the instance's fields as the
// saved state record holds them) and over every call and control result. Any NaN
// double counts as the one quiet NaN 0x7ff8000000000000: which payload survives an
// operation on NaNs is left open by IEEE 754 and differs between engines.
import { STATE_RECORD_FIELDS } from './host-contract.js';

const FRAME_BYTES = 8 * 4 + STATE_RECORD_FIELDS.reduce((size, f) => size + (f.type === 'double' ? 8 : 4), 0);

export class StateHash {
  constructor() {
    // 0xcbf29ce484222325, FNV-1a 64's offset basis, in two 32-bit halves.
    this.high = 0xcbf29ce4;
    this.low = 0x84222325;
    this.frame = new DataView(new ArrayBuffer(FRAME_BYTES));
  }

  // value * 0x100000001b3 mod 2^64 = value * 0x1b3 + (value << 40), in halves.
  addByte(byte) {
    const low = (this.low ^ byte) >>> 0;
    const product = low * 0x1b3; // below 2^41: exact
    this.low = product >>> 0;
    this.high = (Math.imul(this.high, 0x1b3) + Math.floor(product / 0x100000000) + (low << 8)) >>> 0;
  }

  addBytes(view, length) {
    for (let i = 0; i < length; i++) this.addByte(view.getUint8(i));
  }

  // objectFields: the seven int32s in host-script order; record: a DataView on the
  // instance's state record.
  addFrame(objectFields, code, record) {
    const frame = this.frame;
    let at = 0;
    for (const value of [...objectFields, code]) {
      frame.setInt32(at, value, true);
      at += 4;
    }
    for (const field of STATE_RECORD_FIELDS) {
      if (field.type === 'double') {
        const nan = Number.isNaN(record.getFloat64(field.offset, true));
        frame.setUint32(at, nan ? 0 : record.getUint32(field.offset, true), true);
        frame.setUint32(at + 4, nan ? 0x7ff80000 : record.getUint32(field.offset + 4, true), true);
        at += 8;
      } else {
        frame.setUint32(at, record.getUint32(field.offset, true), true);
        at += 4;
      }
    }
    this.addBytes(frame, at);
  }

  addResult(result) {
    const bytes = new DataView(new ArrayBuffer(4));
    bytes.setInt32(0, result, true);
    this.addBytes(bytes, 4);
  }

  hex() {
    return this.high.toString(16).padStart(8, '0') + this.low.toString(16).padStart(8, '0');
  }
}
