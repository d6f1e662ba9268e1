// A host's answers to the movement's four routines, with a log of every call in
// the replay result's form. PickDirection follows a policy: the lowest or the
// highest allowed direction, or one chosen by a seeded generator.

import { directionsOf } from './directions.js';
import { ENUMS } from './author-formats.js';

export const PICK_POLICIES = ENUMS.pick_policy;

// The generator's step: state * 1664525 + 1013904223 in 32 bits.
export function nextRandom(state) {
  return (Math.imul(state, 1664525) + 1013904223) >>> 0;
}


export class Host {
  // resolveBounce(x, y, first, second) -> [x, y] answers ResolveBouncePosition.
  constructor({ policy = 'lowest', seed = 0, resolveBounce = () => [0, 0], logging = true } = {}) {
    if (!PICK_POLICIES.includes(policy)) throw new Error(`unknown pick policy ${policy}`);
    this.policy = policy;
    this.randomState = seed >>> 0;
    this.resolveBounce = resolveBounce;
    this.logging = logging;
    this.calls = [];
    this.lastReportCode = 0;
  }

  log(routine, args, result) {
    if (this.logging) this.calls.push({ routine, args, result });
  }

  pick(mask) {
    const allowed = directionsOf(mask);
    if (allowed.length === 0) return 0;
    if (this.policy === 'lowest') return allowed[0];
    if (this.policy === 'highest') return allowed[allowed.length - 1];
    this.randomState = nextRandom(this.randomState);
    return allowed[(this.randomState >>> 16) % allowed.length];
  }

  reportMotionState(code) {
    this.lastReportCode = code;
    this.log('ReportMotionState', [code], 0);
    return 0;
  }

  pickDirection(mask) {
    const direction = this.pick(mask);
    this.log('PickDirection', [mask | 0], direction);
    return direction;
  }

  // The log shows what the out-values held when the routine was called.
  resolveBouncePosition(x, y, first, second, zero, one, heldX, heldY) {
    this.log('ResolveBouncePosition', [x, y, first, second, zero, one, heldX, heldY], 0);
    return this.resolveBounce(x, y, first, second);
  }

  finishMove() {
    this.log('FinishMove', [], 0);
    return 0;
  }
}
