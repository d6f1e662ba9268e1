// The host's four routines, answered by the page for the object at `object`.
#pragma once
#include <stdint.h>

#include "platform/wasm/js_imports.h"

namespace torvane {
// Only pointers to it are used below, so a declaration is enough; the page receives them as plain
// addresses in wasm memory.
struct HostObject;
}

extern "C" {
// CreateWebHost passes the addresses of these four to WireHostContext, so their signatures must
// keep matching what it accepts.
TORVANE_IMPORT("host", "reportMotionState") int32_t JsReportMotionState(torvane::HostObject* object, int32_t code);
TORVANE_IMPORT("host", "pickDirection") int32_t JsPickDirection(torvane::HostObject* object, uint32_t mask);
// Coordinates come back through outX and outY, which the page sees as addresses of 32-bit
// integers.
TORVANE_IMPORT("host", "resolveBouncePosition")
int32_t JsResolveBouncePosition(torvane::HostObject* object, int32_t x, int32_t y, int32_t first, int32_t second,
                                int32_t zero, int32_t one, int32_t* outX, int32_t* outY);
TORVANE_IMPORT("host", "finishMove") int32_t JsFinishMove(torvane::HostObject* object);
}
