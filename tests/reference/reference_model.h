// The frame's integer rules written out the slow, literal way, for the tests and
// the fuzz targets to hold the core's constant-time turning and its conversions
// against: a truncation that goes through no shortcut, and turning paid one pass
// at a time (charge the accumulator, then while it holds 100 units pay one step,
// left first, then right, each wrapping once).
#pragma once
#include <stdint.h>

#include "core/motion/turning.h"

// A double to a host integer: toward zero to 64 bits, keep the low 32; NaN, the
// infinities and magnitudes of 2^63 or more give 0.
int32_t ReferenceTruncate(double value);

// Adds `credit` and pays passes one at a time. Returns false, leaving `turn` as
// it was, when that would take more than `passLimit` passes.
bool ReferencePayTurns(torvane::TurnState* turn, uint32_t credit, bool leftHeld, bool rightHeld,
                       uint32_t passLimit = UINT32_MAX);
