// Paying direction steps out of the rotation accumulator.
#pragma once
#include <stdint.h>

namespace torvane {

struct TurnState {
    int32_t direction;
    uint32_t accumulator;
    int32_t turnLeftRequest;
    int32_t turnRightRequest;
};

// One paid step: a left step then a right step, each wrapping once at 32 and 0.
int32_t TurnPass(int32_t direction, bool left, bool right);

// Adds `credit` to the accumulator and spends it in steps exactly as a pass-by-pass
// loop would (while the accumulator holds a step's cost: pay, step left if the left
// input or request is present, then right likewise; a request clears when used),
// but in constant time whatever the credit.
void PayTurns(TurnState* state, uint32_t credit, bool leftHeld, bool rightHeld);

}  // namespace torvane
