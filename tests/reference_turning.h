// The turning of a frame as a plain pass-by-pass loop: charge the accumulator,
// then while it holds 100 units pay one step, left first, then right, each
// wrapping once. Slow for big credits, and obviously right.
#pragma once
#include <stdint.h>

#include "motion/turning.h"

void ReferencePayTurns(TurnState* state, uint32_t credit, bool leftHeld, bool rightHeld);
