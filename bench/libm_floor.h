// The floor under a typical frame on the C library: the six math calls it could
// not do without there (cos and sin of the heading for the thrust, sqrt and acos
// to split the velocity, cos and sin to rebuild it), captured with the very
// arguments the frames of the typical scenario pass, to be replayed with nothing
// else around them. (The movement's own frame takes the heading's cos and sin from
// a table, and one SinCos for the rebuild.)
#pragma once
#include <vector>

struct FrameMathArguments {
    double heading;       // cos and sin, for the thrust
    double sumOfSquares;  // sqrt, for the speed
    double cosine;        // acos, for the angle
    double polarAngle;    // cos and sin, to rebuild the velocity
};

// One entry per frame of the typical scenario, kScenarioFrames of them. Aborts if
// the arguments it works out do not reproduce the frames' results bit for bit.
std::vector<FrameMathArguments> CaptureTypicalFrameArguments();
