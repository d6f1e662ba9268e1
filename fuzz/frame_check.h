// One frame stepped under the invariants that hold for every frame, whatever the
// instance, the settings and the host record hold.
#pragma once
#include "core/motion/movement_instance.h"
#include "tools/standin/stand_in_host.h"

// Core work one frame may take. A frame's work is under a hundred counter bumps
// whatever the values (71 is the most the fuzzers have seen); a loop whose length
// followed the values would exceed this by orders of magnitude.
constexpr uint64_t kFrameWorkLimit = 500;

// Steps `object`'s frame through the instance's interface and aborts unless:
// it returns 1; the host saw exactly two calls, ReportMotionState with 7 when the
// frame thrust and 1 otherwise, then FinishMove; the object's speed is at most
// 250 and X, Y are 16-bit values cut from the internal position; the work stayed
// within kFrameWorkLimit; a halted frame changed nothing of the instance; turning
// came out as paying the credit one pass at a time does.
void StepFrameChecked(StandInHost& host, torvane::MovementInstance& instance, torvane::HostObject& object);
