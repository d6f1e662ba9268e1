// torvane inspect and torvane block: the movement's two stored forms as JSON.
#include <cstdio>

#include "motion/motion_state_record.h"
#include "motion/movement_instance.h"
#include "platform/little_endian.h"
#include "sim/src/commands.h"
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

}  // namespace

std::string InspectText(const std::string& path) {
    std::string content = ReadWholeFile(path);
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    OrderedJson decoded;
    if (content.size() == kSettingsBlockSize) {
        MovementSettings settings;
        if (settings.LoadBlock(bytes, kSettingsBlockSize, 0) != 1)
            throw InputError(path + ": " + std::to_string(kSettingsBlockSize) +
                             " bytes, the size of a settings block, but its version byte is " +
                             std::to_string(bytes[kSettingsBlockVersionByte]) + "; the movement reads only version " +
                             std::to_string(kSettingsBlockVersion));
        decoded = {{"settingsBlock", SettingsToJson(settings)}};
    } else if (content.size() == kMotionStateRecordSize) {
        decoded = {{"motionStateRecord", MotionStateToJson(bytes)}};
    } else {
        throw InputError(path + ": " + std::to_string(content.size()) +
                         " bytes is neither a settings block (" + std::to_string(kSettingsBlockSize) +
                         " bytes) nor a saved state record (" + std::to_string(kMotionStateRecordSize) + " bytes)");
    }
    return decoded.dump(2) + "\n";
}

void RunInspectCommand(const std::string& path) { std::fputs(InspectText(path).c_str(), stdout); }

void RunBlockCommand(const std::string& settingsPath, const std::string& outputPath) {
    std::string text = ReadWholeFile(settingsPath);
    uint8_t block[kSettingsBlockSize];
    try {
        Json json = ParseJsonText(text);
        // What inspect prints reads back too.
        if (json.is_object() && json.contains("settingsBlock")) {
            CheckObject(json, "", {"settingsBlock"});
            EncodeSettingsBlock(SettingsFromJson(json.at("settingsBlock"), "settingsBlock"), block);
        } else {
            EncodeSettingsBlock(SettingsFromJson(json, ""), block);
        }
    } catch (const InputError& error) {
        throw InputError(settingsPath + ": " + error.what());
    }
    WriteOutputs({{outputPath, std::string(reinterpret_cast<const char*>(block), kSettingsBlockSize)}});
}
