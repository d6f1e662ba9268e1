// torvane inspect, block and explain: the movement's stored forms as JSON, and
// what a set of settings means.
#include "core/motion/motion_state_record.h"
#include "core/motion/movement_instance.h"
#include "platform/little_endian.h"
#include "sim/src/commands.h"
#include "sim/src/explain.h"
#include "sim/src/explain_play.h"
#include "sim/src/output_files.h"
#include "sim/src/settings_fields.h"

namespace {

OrderedJson MotionStateToJson(const uint8_t* record) {
    MovementInstance m;
    DecodeMotionState(record, &m);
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

// The settings of a 41-byte block; throws when the movement would not load it.
MovementSettings SettingsOfBlock(const std::string& path, const std::string& content) {
    MovementSettings settings;
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    if (settings.LoadBlock(bytes, kSettingsBlockSize, 0) != 1)
        throw InputError(path + ": " + std::to_string(kSettingsBlockSize) +
                         " bytes, the size of a settings block, but its version byte is " +
                         std::to_string(bytes[kSettingsBlockVersionByte]) + "; the movement reads only version " +
                         std::to_string(kSettingsBlockVersion));
    return settings;
}

// JSON, after any white space and the UTF-8 byte-order mark that Windows editors
// may write first (the JSON reader skips it too).
bool LooksLikeJson(const std::string& content) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t start = content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    size_t first = content.find_first_not_of(" \t\r\n", start);
    return first != std::string::npos && content[first] == '{';
}

}  // namespace

std::string InspectText(const std::string& path) {
    std::string content = ReadWholeFile(path);
    if (content.size() == kSettingsBlockSize) return SettingsToJson(SettingsOfBlock(path, content)).dump(2) + "\n";
    if (content.size() == kMotionStateRecordSize)
        return MotionStateToJson(reinterpret_cast<const uint8_t*>(content.data())).dump(2) + "\n";
    std::string hint = LooksLikeJson(content) ? "; for settings or a scenario in JSON, try torvane explain" : "";
    throw InputError(path + ": " + std::to_string(content.size()) + " bytes is neither a settings block (" +
                     std::to_string(kSettingsBlockSize) + " bytes) nor a saved state record (" +
                     std::to_string(kMotionStateRecordSize) + " bytes)" + hint);
}

void RunBlockCommand(const std::string& settingsPath, const std::string& outputPath) {
    std::string text = ReadWholeFile(settingsPath);
    uint8_t block[kSettingsBlockSize];
    try {
        EncodeSettingsBlock(SettingsFromJson(ParseJsonText(text), ""), block);
    } catch (const InputError& error) {
        throw InputError(settingsPath + ": " + error.what());
    }
    WriteOutputs({{outputPath, std::string(reinterpret_cast<const char*>(block), kSettingsBlockSize)}});
}

namespace {

// What explain reads from a file: settings JSON, a scenario or a 41-byte block.
struct ExplainedFile {
    MovementSettings settings;
    StartValues start;
    std::vector<std::string> warnings;
    std::string note;
};

ExplainedFile ReadExplained(const std::string& path) {
    std::string content = ReadWholeFile(path);
    if (!LooksLikeJson(content)) {
        if (content.size() == kMotionStateRecordSize)
            throw InputError(path + ": a saved state record, not settings; torvane inspect shows what it holds");
        if (content.size() != kSettingsBlockSize)
            throw InputError(path + ": expected settings or a scenario in JSON, or a " + std::to_string(kSettingsBlockSize) +
                             "-byte settings block; got " + std::to_string(content.size()) + " bytes of something else");
        MovementSettings settings = SettingsOfBlock(path, content);
        return {settings, StartOf(reinterpret_cast<const uint8_t*>(content.data())), SettingsWarnings(settings, ""), ""};
    }
    Json json;
    try {
        json = ParseJsonText(content);
    } catch (const InputError& error) {
        throw InputError(path + ": " + error.what());
    }
    // A settings file holds nothing but settings names (and its schema's); anything
    // else is read as a scenario.
    bool settingsOnly = json.is_object();
    for (const auto& [key, unused] : json.items()) {
        bool known = false;
        for (const char* name : formats::settings_file::kFields) known = known || key == name;
        settingsOnly = settingsOnly && known;
    }
    if (settingsOnly) {
        MovementSettings settings;
        try {
            settings = SettingsFromJson(json, "");
        } catch (const InputError& error) {
            throw InputError(path + ": " + error.what());
        }
        uint8_t block[kSettingsBlockSize];
        EncodeSettingsBlock(settings, block);
        return {settings, StartOf(block), SettingsWarnings(settings, ""), ""};
    }
    Scenario scenario = LoadScenario(path);
    MovementSettings settings;
    settings.LoadBlock(scenario.settingsBlock, kSettingsBlockSize, 0);
    std::string note;
    if (!scenario.timeCoefficients.empty())
        note = "This scenario scales time: each frame's figures are multiplied by the host's coefficient; below, at 1.";
    return {settings, StartOf(scenario.settingsBlock, scenario.pickPolicy, scenario.pickSeed), ScenarioWarnings(scenario), note};
}

}  // namespace

std::string ExplainText(const std::vector<std::string>& paths, const std::vector<double>& speeds) {
    const std::vector<double>& timed = speeds.empty() ? DefaultPlaySpeeds() : speeds;
    ExplainedFile first = ReadExplained(paths.at(0));
    if (paths.size() == 1) return ExplainSettingsText(paths[0], first.settings, first.start, first.warnings, timed, first.note);
    ExplainedFile second = ReadExplained(paths.at(1));
    return CompareSettingsText(paths[0], first.settings, first.start, paths[1], second.settings, second.start, timed);
}
