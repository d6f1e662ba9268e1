/*
 * Steps the typical scenario through one cycle and works out the inputs that a frame's square
 * root, arc cosine and sine-cosine calls receive. The velocity is recomputed from a copy of the
 * instance taken before the step, then compared exactly with the stepped one. The order and
 * grouping of the operations here must therefore follow the frame's own arithmetic, since a single
 * different rounding ends in abort.
 */
#include "bench/libm_floor.h"

#include <stdio.h>
#include <stdlib.h>

#include "bench/frame_scenarios.h"
#include "contract/host_contract.h"
#include "core/motion/direction.h"
#include "core/motion/motion_math.h"

using torvane::Acos;
using torvane::DirectionSinCos;
using torvane::HostObject;
using torvane::MovementInstance;
using torvane::SinCos;
using torvane::SinCosPair;
using torvane::Sqrt;

namespace {

// Works the frame's velocity arithmetic forward from the state before the frame;
// the heading is the direction the object has after it (turning comes first).
FrameMathArguments ArgumentsOf(const MovementInstance& before, const HostObject& after, double k,
                               double* vxOut, double* vyOut) {
    FrameMathArguments a;
    const SinCosPair heading = DirectionSinCos(after.direction);
    const double power = before.thrust * k;
    double vx = before.vx + heading.cos * power * kAccelerationScale;
    // Screen Y grows downward, so the sine is negated: direction 8, a quarter turn, lowers vy.
    double vy = before.vy + (-(heading.sin * power)) * kAccelerationScale;
    vx += before.gx * k * kAccelerationScale;
    vy += before.gy * k * kAccelerationScale;
    a.sumOfSquares = vx * vx + vy * vy;
    const double speed = Sqrt(a.sumOfSquares);
    a.cosine = vx / speed;
    a.polarAngle = Acos(a.cosine);
    // Acos covers only half a turn and cannot tell up from down. With vx 0 and vy 3 it gives a
    // quarter turn; this makes it three quarters, whose sine of -1 rebuilds a positive vy.
    if (vy > 0) a.polarAngle = kFullTurn - a.polarAngle;
    double s = speed - before.deceleration * k * kDecelerationScale;
    // Deceleration stops the object and never reverses it.
    if (s < 0) s = 0;
    const SinCosPair rebuilt = SinCos(a.polarAngle);
    *vxOut = rebuilt.cos * s;
    *vyOut = -(rebuilt.sin * s);
    return a;
}

}  // namespace

std::vector<FrameMathArguments> CaptureTypicalFrameArguments() {
    FrameScenario scenario(FrameKind::Typical);
    const double k = scenario.context().timeCoefficient;
    std::vector<FrameMathArguments> arguments;
    for (int frame = 0; frame < kScenarioFrames; ++frame) {
        // A copy, because Step changes the instance in place.
        const MovementInstance before = scenario.instance();
        scenario.Step();
        double vx;
        double vy;
        arguments.push_back(ArgumentsOf(before, scenario.object(), k, &vx, &vy));
        const MovementInstance& after = scenario.instance();
        // The last frame restarts the scenario, so its result is not there to compare.
        if (frame + 1 < kScenarioFrames && (vx != after.vx || vy != after.vy)) {
            fprintf(stderr, "libm floor: frame %d's arguments do not reproduce its velocity\n", frame);
            abort();
        }
    }
    return arguments;
}
