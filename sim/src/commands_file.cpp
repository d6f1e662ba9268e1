// torvane inspect, block and explain: the movement's stored forms as JSON, and
// what a set of settings means; each takes every kind of file that holds settings.
#include "platform/little_endian.h"
#include "sim/src/commands.h"
#include "sim/src/explain.h"
#include "sim/src/explain_play.h"
#include "sim/src/file_kinds.h"
#include "sim/src/output_files.h"
#include "sim/src/settings_fields.h"
#include "torvane/motion_state.h"

using torvane::DecodeMotionState;
using torvane::MotionState;
using torvane::ReadSettingsBlock;
using torvane::Settings;

namespace {

// Turns one input file into what it holds or means: decoded JSON, a settings block on disk, or an
// explanation of one file or a comparison of two. ReadKnownFile settles the kind first, and the
// commands branch on it. A saved state is decoded straight from its bytes; settings from the other
// kinds pass through a packed block, and inspect and explain unpack that block again, so they show
// the values that the stored form keeps. Nothing is kept between calls.
OrderedJson MotionStateToJson(const uint8_t* record) {
    MotionState m = DecodeMotionState(record);
    // The doubles go through ExactDoubleJson, the other decoded fields go in as they are, and the
    // filler is loaded from the raw record as a 32-bit little-endian number, not taken from m.
    return {
        {"x", ExactDoubleJson(m.x)},
        {"y", ExactDoubleJson(m.y)},
        {"vx", ExactDoubleJson(m.vx)},
        {"vy", ExactDoubleJson(m.vy)},
        {"gx", ExactDoubleJson(m.gx)},
        {"gy", ExactDoubleJson(m.gy)},
        {"deceleration", ExactDoubleJson(m.deceleration)},
        {"thrust", ExactDoubleJson(m.thrust)},
        {"thrusterButton", m.thrusterButton},
        {"rotationSpeed", m.rotationSpeed},
        {"rotationAccumulator", m.rotationAccumulator},
        {"gravityStrength", m.gravityStrength},
        {"gravityDirection", m.gravityDirection},
        {"halted", m.halted},
        {"thrustRequest", m.thrustRequest},
        {"turnRightRequest", m.turnRightRequest},
        {"turnLeftRequest", m.turnLeftRequest},
        {"filler", LoadLe32(record + kStateFiller)},
    };
}

// The parameter is a reference to an array, so its length is checked at compile time and a bare
// pointer is refused.
Settings SettingsOfBlock(const uint8_t (&block)[kSettingsBlockSize]) {
    Settings settings;
    ReadSettingsBlock(&settings, block, kSettingsBlockSize);  // a block from SettingsBlockOf always loads
    return settings;
}

}  // namespace

std::string InspectText(const std::string& path) {
    KnownFile file = ReadKnownFile(path);
    // This test has to come before the block is built, since a saved state is shown by its own
    // fields and not as settings. The decoder is given a pointer without a length, so the kind
    // alone vouches for a whole record.
    if (file.kind == FileKind::SavedState)
        return MotionStateToJson(reinterpret_cast<const uint8_t*>(file.bytes.data())).dump(2) + "\n";
    uint8_t block[kSettingsBlockSize];
    SettingsBlockOf(file, block);
    return SettingsToJson(SettingsOfBlock(block)).dump(2) + "\n";
}

std::string RunBlockCommand(const std::string& settingsPath, const std::string& outputPath) {
    RefuseStandardOutput("-o", outputPath, kBlockIsBinary, kBlockFileFix);
    CheckOutputs({outputPath}, {settingsPath});
    KnownFile file = ReadKnownFile(settingsPath);
    uint8_t block[kSettingsBlockSize];
    SettingsBlockOf(file, block);
    // The length is passed explicitly because a block may hold zero bytes, and a string built from
    // the pointer alone would end at the first one.
    WriteOutputs({{outputPath, std::string(reinterpret_cast<const char*>(block), kSettingsBlockSize)}}, FilesRead(file));
    // A settings file is the expected source and gets no remark; for any other kind the line says
    // where the settings came from.
    std::string from = file.kind == FileKind::SettingsFile ? "" : ", from the settings of " + KindName(file.kind);
    return "wrote " + outputPath + ": a " + std::to_string(kSettingsBlockSize) + "-byte settings block" + from + "\n";
}

namespace {

// What explain reads from a file of any kind that holds settings.
struct ExplainedFile {
    std::string heading;  // the path and the kind of file it is
    Settings settings;
    StartValues start;
    std::vector<std::string> warnings;
    std::string note;
};

ExplainedFile ReadExplained(const std::string& path) {
    KnownFile file = ReadKnownFile(path);
    std::string heading = path + " (" + KindName(file.kind) + ")";
    if (file.kind != FileKind::Scenario) {
        uint8_t block[kSettingsBlockSize];
        SettingsBlockOf(file, block);
        Settings settings = SettingsOfBlock(block);
        return {heading, settings, StartOf(block), SettingsWarnings(settings, ""), ""};
    }
    Scenario scenario = ScenarioOf(file);
    Settings settings = SettingsOfBlock(scenario.settingsBlock);
    std::string note;
    // The note appears only when the scenario has time coefficients; otherwise it stays empty, as
    // it does for the other kinds.
    if (!scenario.timeCoefficients.empty())
        note = "This scenario scales time: each frame's figures are multiplied by the host's coefficient; below, at 1.";
    return {heading, settings, StartOf(scenario.settingsBlock, scenario.pickPolicy, scenario.pickSeed),
            ScenarioWarnings(scenario), note};
}

}  // namespace

std::string ExplainText(const std::vector<std::string>& paths, const std::vector<double>& speeds) {
    // The const reference holds whichever list is chosen until the function returns, even if the
    // choice yields a temporary.
    const std::vector<double>& timed = speeds.empty() ? DefaultPlaySpeeds() : speeds;
    // An empty list makes at() throw std::out_of_range, which is not an InputError, so the caller
    // must pass at least one path.
    ExplainedFile first = ReadExplained(paths.at(0));
    if (paths.size() == 1)
        return ExplainSettingsText(first.heading, first.settings, first.start, first.warnings, timed, first.note);
    ExplainedFile second = ReadExplained(paths.at(1));
    // The comparison is given headings, settings, start values and speeds, but not the warnings or
    // notes. Paths after the second are not read.
    return CompareSettingsText(first.heading, first.settings, first.start, second.heading, second.settings,
                               second.start, timed);
}
