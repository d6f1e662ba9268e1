// What every host does once before its objects move: a run context wired to its
// options and its four routines, and each object to that context. The stand-in
// host, the tuning's flights and the page's host all wire their records here.
#pragma once
#include "core/host/host_interface.h"

struct HostRoutines {
    ReportMotionStateRoutine reportMotionState;
    PickDirectionRoutine pickDirection;
    ResolveBouncePositionRoutine resolveBouncePosition;
    FinishMoveRoutine finishMove;
};

// The context calls `routines` and reads `options`; time scaling starts off, with
// a coefficient of 1 for when it is turned on.
void WireHostContext(HostRunContext* context, HostOptions* options, const HostRoutines& routines);

inline void AttachHostObject(HostObject* object, HostRunContext* context) { object->context = context; }
