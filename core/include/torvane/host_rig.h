// What every host does once before its objects move: a run context wired to its
// options and its four routines, and each object to that context. The stand-in
// host, the tuning's flights and the page's host all wire their records here.
#pragma once
#include "torvane/host_interface.h"

namespace torvane {

struct HostRoutines {
    ReportMotionStateRoutine reportMotionState;
    PickDirectionRoutine pickDirection;
    ResolveBouncePositionRoutine resolveBouncePosition;
    FinishMoveRoutine finishMove;
};

// The context calls `routines` and reads `options`; time scaling starts off, with
// a coefficient of 1 for when it is turned on. Inline: wiring the host's records
// needs no library, whichever build of the core the host then steps.
inline void WireHostContext(HostRunContext* context, HostOptions* options, const HostRoutines& routines) {
    context->options = options;
    options->flags &= ~kOptionTimeScaled;
    context->reportMotionState = routines.reportMotionState;
    context->pickDirection = routines.pickDirection;
    context->resolveBouncePosition = routines.resolveBouncePosition;
    context->finishMove = routines.finishMove;
    context->timeCoefficient = 1.0;
}

inline void AttachHostObject(HostObject* object, HostRunContext* context) { object->context = context; }

}  // namespace torvane
