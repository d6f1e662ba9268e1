// The floor under a typical frame on the C library: the math calls it cannot do
// without there (sqrt and acos to split the velocity, sin and cos to rebuild it),
// captured with the very arguments the frames of the typical scenario pass, to be
// replayed with nothing else around them. (The thrust's sin and cos come from the
// direction table in both builds of the core.)
#pragma once
#include <vector>

struct FrameMathArguments {
    double sumOfSquares;  // sqrt, for the speed
    double cosine;        // acos, for the angle
    double polarAngle;    // cos and sin, to rebuild the velocity
};

// One entry per frame of the typical scenario, kScenarioFrames of them. Aborts if
// the arguments it works out do not reproduce the frames' results bit for bit.
std::vector<FrameMathArguments> CaptureTypicalFrameArguments();
