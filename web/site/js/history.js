// Undo and redo of tunings: a list of snapshots and the one in force. A new
// change drops whatever had been undone after it.
const LONGEST = 200;

export class TuningHistory {
  constructor(first) {
    this.snapshots = [structuredClone(first)];
    this.at = 0;
  }

  // Records `tuning` as the newest; returns false when it equals the one in force.
  push(tuning, same) {
    if (same(this.snapshots[this.at], tuning)) return false;
    this.snapshots.splice(this.at + 1);
    this.snapshots.push(structuredClone(tuning));
    if (this.snapshots.length > LONGEST) this.snapshots.shift();
    this.at = this.snapshots.length - 1;
    return true;
  }

  canUndo() {
    return this.at > 0;
  }

  canRedo() {
    return this.at < this.snapshots.length - 1;
  }

  // The tuning to go back (or forward) to, or null at either end.
  undo() {
    return this.canUndo() ? structuredClone(this.snapshots[--this.at]) : null;
  }

  redo() {
    return this.canRedo() ? structuredClone(this.snapshots[++this.at]) : null;
  }
}
