// What a set of settings means to an author: the figures that answer "how fast
// does it turn, how high does it climb, how fast can it go", and the values that
// the movement reads otherwise than they look. `torvane explain` prints both;
// `torvane sim` prints the surprises as warnings.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "sim/src/scenario.h"
#include "torvane/settings.h"

// Where the object starts: what Initialise made of the settings on a host that
// picks directions as the scenario says (the lowest allowed one by default).
struct StartValues {
    int32_t direction = 0;
    int32_t gravityDirection = 0;
    int32_t speed = 0;
};
StartValues StartOf(const uint8_t* settingsBlock, PickPolicy policy = PickPolicy::Lowest, uint32_t seed = 0);

enum class Climb { Climbs, Sinks, StaysStill };

// Figures at the host's frame rate with time scaling off. Speeds are in speed
// units (0.1 pixel a frame); "per frame" is what one frame adds or takes.
struct DerivedFigures {
    // Turning, from an empty turn credit with an arrow held.
    int32_t rotationSpeed = 0;
    std::optional<double> framesPerStep;      // none when the rotation speed is 0 or less
    std::optional<int64_t> firstStepFrame;
    std::optional<int64_t> halfTurnFrame;     // the frame on which the 16th step comes
    double degreesPerSecond = 0;
    int64_t negativeFirstFrameSteps = 0;      // a negative rotation speed: steps paid in the first frame

    double thrustPerFrame = 0;        // thrust power, read as unsigned
    double gravityPerFrame = 0;       // the gravity vector's length (a negative strength pulls the other way)
    int32_t gravityPullDirection = 0; // where it pulls, 0..31
    double decelerationPerFrame = 0;  // deceleration, read as unsigned

    // Full thrust heading straight against gravity, from rest: the speed gained a frame.
    Climb climb = Climb::StaysStill;
    double climbPerFrame = 0;
    // Thrust alone, gravity aside: the speed gained a frame (0 or less: never gets going).
    double thrustAlonePerFrame = 0;
    // Gravity alone, from rest.
    double fallPerFrame = 0;
    // Frames until the host's speed reaches the cap, for each of the three; none
    // when that speed never grows.
    std::optional<double> climbFramesToCap, thrustAloneFramesToCap, fallFramesToCap;
    // Coasting from the cap with no thrust, gravity aside: frames until the speed
    // is 0 and the pixels flown on the way; none without deceleration.
    std::optional<double> coastFrames;
    double coastPixels = 0;
};

DerivedFigures DeriveFigures(const torvane::Settings& settings, int32_t gravityDirection);

// "thrustPower: 4294967291 is -5 read as unsigned; ...". `prefix` goes before each
// field name ("settings." in a scenario).
std::vector<std::string> SettingsWarnings(const torvane::Settings& settings, const std::string& prefix);
// The settings' warnings, then operations and inputs that can never take effect.
std::vector<std::string> ScenarioWarnings(const Scenario& scenario);

// The whole text `torvane explain` prints: a heading, the figures (in play at
// `speeds`, px/s, then toward the cap), the warnings.
std::string ExplainSettingsText(const std::string& heading, const torvane::Settings& settings, const StartValues& start,
                                const std::vector<std::string>& warnings, const std::vector<double>& speeds,
                                const std::string& note = "");

// Two tunings side by side, every figure of each and a mark where they differ.
std::string CompareSettingsText(const std::string& headingA, const torvane::Settings& a, const StartValues& startA,
                                const std::string& headingB, const torvane::Settings& b, const StartValues& startB,
                                const std::vector<double>& speeds);
