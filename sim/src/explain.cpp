#include "sim/src/explain.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/explain_play.h"
#include "sim/src/figures.h"
#include "sim/src/settings_fields.h"
#include "sim/src/wrapped_lines.h"
#include "torvane/motion_state.h"
#include "torvane/movement.h"

using torvane::InstanceStorage;
using torvane::MovementInstanceBase;
using torvane::PlaceMovementInstance;
using torvane::ReadMotionState;
using torvane::ReadSettingsBlock;
using torvane::Settings;

namespace {

// In direction steps. It serves both as the offset to the opposite direction and as the number of
// steps in a 180 degree turn.
constexpr int32_t kHalfTurn = kDirections / 2;

// The remainder is taken twice because % keeps the sign of its left operand: -1 first gives -1,
// then kDirections - 1. The 64-bit parameter lets a step count derived from a 32-bit unsigned
// value in without overflow.
int32_t Wrapped(int64_t direction) { return static_cast<int32_t>(((direction % kDirections) + kDirections) % kDirections); }

// Rounds up because the cap is reached within a whole frame: a gain of 30 toward a cap of 100
// takes 4 frames, not 3.33. A gain of zero or less never gets there and gives nullopt; the negated
// test sends NaN the same way.
std::optional<double> FramesToCap(double gainPerFrame) {
    if (!(gainPerFrame > 0)) return std::nullopt;
    return std::ceil(kSpeedCap / gainPerFrame);
}


std::string FramesAndSeconds(double frames) {
    return fmt::format("{} frame{} ({})", Figure(frames), frames == 1 ? "" : "s", Seconds(frames));
}

// Gives one change in both units, without a sign of its own. Callers write the "+" themselves, so
// they must pass an amount that is not negative.
std::string SpeedChange(double perFrame) {
    return fmt::format("{} speed units a frame, {} px/s²", Figure(perFrame), Figure(units::PxPerSecond2OfSpeedChange(perFrame)));
}

std::string CapText() {
    return fmt::format("the cap of {} ({} px a frame, {} px/s)", kSpeedCap, Figure(units::PxPerFrameOfSpeed(kSpeedCap)),
                       Figure(units::PxPerSecondOfSpeed(kSpeedCap)));
}

// The zero and negative cases have to return first: DeriveFigures fills framesPerStep,
// firstStepFrame and halfTurnFrame for a positive rotationSpeed alone, and the last return
// dereferences all three.
std::string TurningText(const DerivedFigures& f) {
    if (f.rotationSpeed == 0) return "rotationSpeed 0: never turns (turn requests wait forever)";
    // The cast shows the number the movement works with: -1 reads as 4294967295. The net figure is
    // what is left of the steps once full circles are taken out.
    if (f.rotationSpeed < 0)
        return fmt::format("rotationSpeed {}: read as {} turn credit a frame, so the first frame of a held arrow "
                           "turns {} steps, {} net; it spins wildly",
                           f.rotationSpeed, static_cast<uint32_t>(f.rotationSpeed), f.negativeFirstFrameSteps,
                           Wrapped(f.negativeFirstFrameSteps));
    const std::string framesPerStep = Figure(*f.framesPerStep);
    // The plural is chosen from the printed figure rather than the number behind it, so the noun
    // agrees with what the reader sees.
    return fmt::format("rotationSpeed {}: a step ({} degrees) every {} frame{} of a held arrow, {} degrees/s; "
                       "the first step on frame {}, half a turn ({} steps) on frame {} ({})",
                       f.rotationSpeed, Figure(units::DegreesOfDirection(1)), framesPerStep, framesPerStep == "1" ? "" : "s",
                       Figure(f.degreesPerSecond), *f.firstStepFrame, kHalfTurn, *f.halfTurnFrame,
                       Seconds(static_cast<double>(*f.halfTurnFrame)));
}

// Describes thrust pointed exactly opposite to the pull. Without gravity there is no such heading,
// so that case leaves before a direction is named. The outcome itself was already decided by
// DeriveFigures; the margin is computed again here for the wording.
std::string ClimbText(const DerivedFigures& f) {
    if (f.gravityPerFrame == 0) return "no gravity to climb against";
    std::string heading = fmt::format("full thrust heading {}, straight against gravity: ",
                                      DirectionLabel(Wrapped(f.gravityPullDirection + kHalfTurn)));
    double margin = f.thrustPerFrame - f.gravityPerFrame;
    switch (f.climb) {
        case Climb::Climbs:
            return heading + fmt::format("climbs, +{}; the host's speed reaches the cap after {}", SpeedChange(f.climbPerFrame),
                                         FramesAndSeconds(*f.climbFramesToCap));
        // Sinking implies a negative margin, so -margin prints as a positive amount. climbPerFrame
        // is already a net size, with deceleration taken off, and here it describes the downward
        // gain.
        case Climb::Sinks:
            return heading + fmt::format("cannot climb, gravity wins by {} a frame; it sinks, +{}", Figure(-margin),
                                         SpeedChange(f.climbPerFrame));
        // Leaves the switch for the two returns below, which tell an exact balance from a small
        // imbalance that deceleration swallows.
        case Climb::StaysStill: break;
    }
    // An exact comparison of doubles works here because both sides come from the same conversion:
    // equal thrustPower and gravityStrength give identical values.
    if (margin == 0) return heading + "thrust and gravity cancel; it hovers and cannot climb";
    return heading + fmt::format("{} wins by {} speed units a frame, but deceleration takes {} off; it stays where it is",
                                 margin > 0 ? "thrust" : "gravity", Figure(std::fabs(margin)), Figure(f.decelerationPerFrame));
}

// An empty frame count means that thrust does not exceed deceleration. Otherwise the gain per
// frame is constant, so there is no speed at which the two balance, and what is reported is the
// time until the host's speed hits its cap.
std::string TopSpeedText(const DerivedFigures& f) {
    if (!f.thrustAloneFramesToCap)
        return fmt::format("thrust alone (gravity aside) adds {} a frame and deceleration takes {}: it never gets going",
                           Figure(f.thrustPerFrame), Figure(f.decelerationPerFrame));
    return fmt::format("none: thrust alone (gravity aside) gains {} for as long as it is held, as deceleration takes "
                       "a fixed amount; the host's speed stops at {} after {}, the internal velocity keeps growing",
                       SpeedChange(f.thrustAlonePerFrame), CapText(), FramesAndSeconds(*f.thrustAloneFramesToCap));
}

// Three cases: no gravity at all, gravity that deceleration cancels from rest, and a steady net
// gain up to the cap.
std::string FallingText(const DerivedFigures& f) {
    if (f.gravityPerFrame == 0) return "no gravity";
    if (!f.fallFramesToCap)
        return fmt::format("gravity alone adds {} a frame and deceleration takes {}: it does not fall", Figure(f.gravityPerFrame),
                           Figure(f.decelerationPerFrame));
    return fmt::format("gravity alone, from rest: +{}; the host's speed reaches the cap after {}", SpeedChange(f.fallPerFrame),
                       FramesAndSeconds(*f.fallFramesToCap));
}

std::string CoastingText(const DerivedFigures& f) {
    if (!f.coastFrames) return "no deceleration: once moving, it never slows down by itself";
    return fmt::format("from the cap, no thrust, gravity aside: stops after {}, {} px on", FramesAndSeconds(*f.coastFrames),
                       Figure(f.coastPixels));
}

}  // namespace

// Runs the movement's own placement instead of imitating it, so the start values agree with what a
// simulation with the same policy and seed begins from. settingsBlock must hold kSettingsBlockSize
// bytes.
StartValues StartOf(const uint8_t* settingsBlock, PickPolicy policy, uint32_t seed) {
    StandInHost host;
    // Must come before the placement below, during which the starting directions are picked under
    // this policy.
    host.SetPickPolicy(policy, seed);
    Settings settings;
    ReadSettingsBlock(&settings, settingsBlock, kSettingsBlockSize);
    InstanceStorage storage;
    const MovementInstanceBase& instance = PlaceMovementInstance(&storage, settings, &host.object());
    // Everything is returned by value, as the host and the instance's storage end with this
    // function.
    return {host.object().direction, ReadMotionState(instance).gravityDirection, host.object().speed};
}

// gravityDirection is the direction actually picked at the start, as StartOf returns it, not the
// settings' mask of allowed ones. The arithmetic is in speed units a frame; fields that do not
// apply to these settings keep their defaults, which for the optionals reads as "never".
DerivedFigures DeriveFigures(const Settings& settings, int32_t gravityDirection) {
    DerivedFigures f;
    f.rotationSpeed = settings.rotationSpeed;
    if (f.rotationSpeed > 0) {
        f.framesPerStep = units::FramesPerStep(f.rotationSpeed);
        f.firstStepFrame = FramesForSteps(1, f.rotationSpeed);
        f.halfTurnFrame = FramesForSteps(kHalfTurn, f.rotationSpeed);
        f.degreesPerSecond = units::DegreesPerSecondOfRotation(f.rotationSpeed);
    } else if (f.rotationSpeed < 0) {
        // The division is done on the unsigned reading of the value, which is why a small negative
        // setting gives an enormous number of steps.
        f.negativeFirstFrameSteps = static_cast<uint32_t>(f.rotationSpeed) / kStepCost;
    }

    f.thrustPerFrame = units::SpeedGainPerFrame(static_cast<double>(settings.thrustPower));
    // The strength becomes a size here and its sign moves into the direction on the next line: -5
    // toward some direction is treated as 5 toward the opposite one. Converting to double before
    // fabs also keeps the lowest int32 value from overflowing.
    f.gravityPerFrame = units::SpeedGainPerFrame(std::fabs(static_cast<double>(settings.gravityStrength)));
    f.gravityPullDirection = Wrapped(gravityDirection + (settings.gravityStrength < 0 ? kHalfTurn : 0));
    f.decelerationPerFrame = units::SpeedLossPerFrame(static_cast<double>(settings.deceleration));

    double margin = f.thrustPerFrame - f.gravityPerFrame;
    // Deceleration works against whichever side wins, so it comes off the size of the margin.
    // Thrust 10, gravity 4 and deceleration 1 give a margin of 6 and a net 5: climbs. Swapping
    // thrust and gravity gives -6 and again 5: sinks. Thrust 5 against gravity 4 leaves 0: stays
    // still.
    f.climbPerFrame = std::fabs(margin) - f.decelerationPerFrame;
    f.climb = !(f.climbPerFrame > 0) ? Climb::StaysStill : margin > 0 ? Climb::Climbs : Climb::Sinks;
    // A negative remainder means that deceleration has strength to spare, not that the object
    // moves the other way, so it is cleared.
    if (f.climb == Climb::StaysStill) f.climbPerFrame = 0;
    if (f.climb == Climb::Climbs) f.climbFramesToCap = FramesToCap(f.climbPerFrame);

    f.thrustAlonePerFrame = f.thrustPerFrame - f.decelerationPerFrame;
    f.thrustAloneFramesToCap = FramesToCap(f.thrustAlonePerFrame);
    f.fallPerFrame = f.gravityPerFrame - f.decelerationPerFrame;
    f.fallFramesToCap = FramesToCap(f.fallPerFrame);

    // Guards the division; without deceleration both coasting figures stay unset and CoastingText
    // says it never slows down.
    if (f.decelerationPerFrame > 0) {
        // The speed after frame k is cap - k x loss; it moves in every frame before the one that reaches 0.
        double frames = std::ceil(kSpeedCap / f.decelerationPerFrame);
        double moving = frames - 1;
        f.coastFrames = frames;
        // Sums the speeds of the moving frames in closed form, then converts the sum to pixels.
        // With a cap of 100 and a loss of 30, frames is 4 and moving is 3: the speeds 70, 40 and
        // 10 add up to 120, and 3 x 100 - 30 x 3 x 4 / 2 is 120 too.
        f.coastPixels = units::PxPerFrameOfSpeed(moving * kSpeedCap - f.decelerationPerFrame * moving * (moving + 1) / 2);
    }
    return f;
}

// Reports values whose effect differs from what they seem to say; nothing is refused or changed.
// The prefix goes straight before the field name, so it must bring its own separator, such as
// "settings.".
std::vector<std::string> SettingsWarnings(const Settings& settings, const std::string& prefix) {
    std::vector<std::string> warnings;
    auto warn = [&](const char* field, const std::string& text) { warnings.push_back(prefix + field + ": " + text); };
    // These two are stored unsigned, so a negative number written for them arrives as a huge one.
    // 4294967295 is reported as -1 read as unsigned.
    const std::pair<const char*, uint32_t> unsignedFields[] = {{"thrustPower", settings.thrustPower},
                                                                {"deceleration", settings.deceleration}};
    for (const auto& [name, value] : unsignedFields)
        if (value > INT32_MAX)
            warn(name, fmt::format("{} is {} read as unsigned; the movement uses {}", value, static_cast<int32_t>(value), value));
    if (settings.rotationSpeed < 0)
        warn("rotationSpeed", fmt::format("{} is negative; the movement reads it as {} turn credit a frame and the object "
                                          "spins millions of steps whenever an arrow is held",
                                          settings.rotationSpeed, static_cast<uint32_t>(settings.rotationSpeed)));
    else if (settings.rotationSpeed > static_cast<int32_t>(kStepCost) * kDirections)
        warn("rotationSpeed", fmt::format("{} turns more than a full turn ({} steps) in every frame of a held arrow",
                                          settings.rotationSpeed, settings.rotationSpeed / static_cast<int32_t>(kStepCost)));
    if (settings.gravityStrength < 0)
        warn("gravityStrength", fmt::format("{} is negative: gravity pulls away from gravityDirections", settings.gravityStrength));
    if (settings.initialSpeed < 0)
        warn("initialSpeed", fmt::format("{} is negative: the object starts moving backward, against its direction",
                                         settings.initialSpeed));
    if (settings.player < 0 || settings.player >= kHostPlayerCount)
        warn("player", fmt::format("{} is outside 0 to {} (players 1 to {}): the host keeps no input for it, so the "
                                   "object never turns or thrusts by input",
                                   settings.player, kHostPlayerCount - 1, kHostPlayerCount));
    // A null name marks a button value outside the three known ones.
    if (ThrusterButtonName(settings.thrusterButton) == nullptr)
        warn("thrusterButton", fmt::format("{} is not 0 (up), 1 (fire1) or 2 (fire2): it acts as up", settings.thrusterButton));
    // The field is a mask of allowed directions, so 0 means that none is allowed, not direction 0.
    if (settings.initialDirections == 0)
        warn("initialDirections", "no direction allowed: the host picks from an empty mask (the simulator answers 0, right)");
    if (settings.gravityDirections == 0)
        warn("gravityDirections", "no direction allowed: the host picks from an empty mask (the simulator answers 0, right)");
    return warnings;
}

// Adds to the settings' warnings those for inputs and operations that can have no effect in this
// run. The prefix names the settings file when the scenario takes its settings from one.
std::vector<std::string> ScenarioWarnings(const Scenario& scenario) {
    Settings settings;
    ReadSettingsBlock(&settings, scenario.settingsBlock, kSettingsBlockSize);
    std::string prefix = scenario.settingsFile.empty() ? "settings." : "settings (" + scenario.settingsFile + "): ";
    std::vector<std::string> warnings = SettingsWarnings(settings, prefix);

    // If any operation sets the player, at whatever frame, the comparison with settings.player no
    // longer says who is read throughout the run, so the player warnings below are dropped
    // altogether.
    bool playerChanges = false;
    for (const ScheduledStep& scheduled : scenario.operations)
        playerChanges = playerChanges || (scheduled.step.kind == StepKind::SetObject && scheduled.step.field == "player");
    for (size_t i = 0; i < scenario.inputs.size(); ++i) {
        const HeldInput& held = scenario.inputs[i];
        // An input gets at most one warning, and starting too late comes first, as the player then
        // makes no difference. An input that starts on the last frame itself is not reported.
        if (held.from > scenario.frames)
            warnings.push_back(fmt::format("inputs[{}]: from frame {}, after the last frame ({}): never held", i, held.from,
                                           scenario.frames));
        else if (!playerChanges && held.player != settings.player && held.bits != 0)
            warnings.push_back(fmt::format("inputs[{}]: held by player {}, but the movement reads player {} (settings.player)",
                                           i, held.player, settings.player));
    }
    for (size_t i = 0; i < scenario.operations.size(); ++i)
        if (scenario.operations[i].frame > scenario.frames)
            warnings.push_back(fmt::format("operations[{}]: frame {} comes after the last frame ({}): it never runs", i,
                                           scenario.operations[i].frame, scenario.frames));
    return warnings;
}

// start must come from the same settings, since its gravity direction feeds the derived figures.
// The text runs from the start values and basic rates through the measured play to the behaviour
// near the cap, then the warnings if there are any.
std::string ExplainSettingsText(const std::string& heading, const Settings& settings, const StartValues& start,
                                const std::vector<std::string>& warnings, const std::vector<double>& speeds,
                                const std::string& note) {
    DerivedFigures f = DeriveFigures(settings, start.gravityDirection);
    // Without gravity the picked direction means nothing, so it is left out of the line.
    std::string gravity =
        f.gravityPerFrame == 0
            ? "gravityStrength 0: none"
            : fmt::format("gravityStrength {} pulling toward {}: +{}", settings.gravityStrength, DirectionLabel(f.gravityPullDirection),
                          SpeedChange(f.gravityPerFrame));
    std::string deceleration =
        f.decelerationPerFrame == 0
            ? "deceleration 0: takes nothing off the speed"
            : fmt::format("deceleration {}: takes {} off the speed, whatever the speed", settings.deceleration,
                          SpeedChange(f.decelerationPerFrame));
    const std::pair<const char*, std::string> lines[] = {
        {"Start", fmt::format("facing {}, speed {} ({} px/s)", DirectionLabel(start.direction), start.speed,
                              Figure(units::PxPerSecondOfSpeed(start.speed)))},
        {"Turning", TurningText(f)},
        {"Thrust", fmt::format("thrustPower {}: +{} along the heading", settings.thrustPower, SpeedChange(f.thrustPerFrame))},
        {"Gravity", gravity},
        {"Deceleration", deceleration},
    };
    const std::pair<const char*, std::string> capLines[] = {
        {"Climb", ClimbText(f)},
        {"Top speed", TopSpeedText(f)},
        {"Falling", FallingText(f)},
        {"Coasting", CoastingText(f)},
    };
    // The label is padded to 14 columns and continuation lines are indented by the same 14, which
    // keeps wrapped text in one column. The two numbers have to change together.
    auto labelled = [](const std::string& label, const std::string& line) {
        return WrappedLines(fmt::format("{:<14}", label), std::string(14, ' '), line);
    };
    std::string text = fmt::format("{}: at {} frames a second; 1 speed unit = {} px a frame = {} px/s\n", heading,
                                   kFramesPerSecond, Figure(units::PxPerFrameOfSpeed(1)), Figure(units::PxPerSecondOfSpeed(1)));
    if (!note.empty()) text += note + "\n";
    text += "\n";
    for (const auto& [label, line] : lines) text += labelled(label, line);
    // Measured once and used for both the lines and the table, so the two cannot disagree.
    PlayFigures play = MeasurePlay(settings, speeds);
    for (const PlayLine& line : PlayLines(play)) text += labelled(line.label, line.text);
    text += "\n" + PlayTable(play) + "\nToward the host's speed cap:\n";
    for (const auto& [label, line] : capLines) text += labelled(label, line);
    if (!warnings.empty()) {
        text += "\nValues that read otherwise than they look:\n";
        for (const std::string& warning : warnings) text += WrappedLines("  ", "      ", warning);
    }
    return text;
}

namespace {

// Every figure of one tuning as rows of short values, in the order both columns share.
std::vector<PlayLine> FigureRows(const Settings& settings, const StartValues& start, const std::vector<double>& speeds) {
    // CompareSettingsText pairs rows by position, so the rows and their order must not depend on
    // the tuning. A figure that does not exist becomes a row saying "never" rather than a missing
    // row.
    std::vector<PlayLine> rows;
    OrderedJson fields = SettingsToJson(settings);
    for (const auto& [name, value] : fields.items()) {
        std::string text = value.dump();
        // dump() would put quotes around a string; numbers and lists keep their JSON form.
        if (value.is_string()) text = value.get<std::string>();
        rows.push_back({name, text});
    }
    DerivedFigures f = DeriveFigures(settings, start.gravityDirection);
    rows.push_back({"start", fmt::format("facing {}, {} px/s", DirectionLabel(start.direction), Figure(units::PxPerSecondOfSpeed(start.speed)))});
    rows.push_back({"half a turn", f.halfTurnFrame ? fmt::format("frame {} ({})", *f.halfTurnFrame,
                                                                  Seconds(static_cast<double>(*f.halfTurnFrame)))
                                                   : std::string("never")});
    rows.push_back({"turning", Figure(f.degreesPerSecond) + " degrees/s"});
    for (const PlayLine& row : PlayRows(MeasurePlay(settings, speeds))) rows.push_back(row);
    rows.push_back({"cap, thrust alone", f.thrustAloneFramesToCap ? FramesAndSeconds(*f.thrustAloneFramesToCap) : "never"});
    rows.push_back({"coast from the cap", f.coastFrames ? FramesAndSeconds(*f.coastFrames) : "never stops"});
    return rows;
}

}  // namespace

// Both sides are measured at the same speeds, so that their rows line up. The right column comes
// last on the line and needs no width of its own.
std::string CompareSettingsText(const std::string& headingA, const Settings& a, const StartValues& startA,
                                const std::string& headingB, const Settings& b, const StartValues& startB,
                                const std::vector<double>& speeds) {
    std::vector<PlayLine> left = FigureRows(a, startA, speeds), right = FigureRows(b, startB, speeds);
    // Starts from the heading's width, since the heading stands in the same column as the left
    // values.
    size_t labelWidth = 0, valueWidth = ShownWidth(headingA);
    for (const PlayLine& row : left) {
        labelWidth = std::max(labelWidth, ShownWidth(row.label));
        valueWidth = std::max(valueWidth, ShownWidth(row.text));
    }
    // The subtraction is unsigned and would wrap round for a text wider than its column, so each
    // width must be the largest among the texts padded to it, as the loop above ensures.
    auto padded = [](const std::string& text, size_t width) { return text + std::string(width - ShownWidth(text), ' '); };
    std::string text = fmt::format("Two tunings at {} frames a second; * marks the figures that differ\n\n", kFramesPerSecond);
    text += "  " + padded("", labelWidth) + "  " + padded(headingA, valueWidth) + "  " + headingB + "\n";
    for (size_t i = 0; i < left.size(); ++i) {
        // Compares the texts as printed, so a difference too small to show in them gets no mark.
        // The right side is indexed by the left side's count and needs at least as many rows.
        bool differs = left[i].text != right[i].text;
        text += std::string(differs ? "* " : "  ") + padded(left[i].label, labelWidth) + "  " + padded(left[i].text, valueWidth) +
                "  " + right[i].text + "\n";
    }
    return text;
}
