/*
 * Charges a TurnState with credit and pays it off in passes of 100 units, leaving the remainder
 * for the next call. Held input turns in every pass, while a request is used up by the first.
 */
#include "reference_turning.h"

namespace {
// Adds as unsigned so that INT32_MAX + 1 wraps to INT32_MIN without signed overflow.
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
}  // namespace

void ReferencePayTurns(TurnState* state, uint32_t credit, bool leftHeld, bool rightHeld) {
    state->accumulator += credit;
    while (state->accumulator >= 100u) {
        state->accumulator -= 100u;
        if (leftHeld || state->turnLeftRequest != 0) {
            state->turnLeftRequest = 0;
            state->direction = Add(state->direction, 1);
            if (state->direction >= 32) state->direction = Add(state->direction, -32);
        }
        if (rightHeld || state->turnRightRequest != 0) {
            state->turnRightRequest = 0;
            state->direction = Add(state->direction, -1);
            if (state->direction < 0) state->direction = Add(state->direction, 32);
        }
    }
}
