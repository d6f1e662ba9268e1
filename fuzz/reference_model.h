// The frame's integer rules written out the slow, literal way, to hold the core's
// constant-time turning and its conversions against: a truncation that goes
// through no shortcut, and turning paid one pass at a time.
#pragma once
#include <stdint.h>

// A double to a host integer: toward zero to 64 bits, keep the low 32; NaN, the
// infinities and magnitudes of 2^63 or more give 0.
int32_t ReferenceTruncate(double value);

struct ReferenceTurn {
    int32_t direction;
    uint32_t accumulator;
    int32_t turnLeftRequest;
    int32_t turnRightRequest;
};

// Adds `credit` and pays passes one at a time. Returns false, leaving `turn` as
// it was, when that would take more than `passLimit` passes.
bool ReferenceTurning(ReferenceTurn* turn, uint32_t credit, bool leftHeld, bool rightHeld, uint32_t passLimit);
