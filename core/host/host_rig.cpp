/*
 * Stores the caller's options pointer and four routines in a run context, so the options must
 * outlive its use.
 */
#include "core/host/host_rig.h"

void WireHostContext(HostRunContext* context, HostOptions* options, const HostRoutines& routines) {
    context->options = options;
    // Other option bits keep their values.
    options->flags &= ~kOptionTimeScaled;
    context->reportMotionState = routines.reportMotionState;
    context->pickDirection = routines.pickDirection;
    context->resolveBouncePosition = routines.resolveBouncePosition;
    context->finishMove = routines.finishMove;
    context->timeCoefficient = 1.0;
}
