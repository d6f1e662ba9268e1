#include "sim/src/control_names.h"

#include "motion/control_codes.h"

namespace {

struct NamedCode {
    const char* name;
    int32_t code;
};

constexpr NamedCode kCodes[] = {
    {"SetThrust", kControlSetThrust},
    {"SetSpeed", kControlSetSpeed},
    {"SetDirection", kControlSetDirection},
    {"SetDeceleration", kControlSetDeceleration},
    {"SetRotationSpeed", kControlSetRotationSpeed},
    {"SetGravityStrength", kControlSetGravityStrength},
    {"SetGravityDirection", kControlSetGravityDirection},
    {"RequestThrust", kControlRequestThrust},
    {"RequestTurnRight", kControlRequestTurnRight},
    {"RequestTurnLeft", kControlRequestTurnLeft},
    {"GetGravityStrength", kControlGetGravityStrength},
    {"GetGravityDirection", kControlGetGravityDirection},
    {"GetDeceleration", kControlGetDeceleration},
    {"GetRotationSpeed", kControlGetRotationSpeed},
    {"GetThrust", kControlGetThrust},
    {"SaveState", kControlSaveState},
    {"LoadState", kControlLoadState},
};

}  // namespace

std::optional<int32_t> ControlCodeNamed(std::string_view name) {
    for (const NamedCode& entry : kCodes)
        if (name == entry.name) return entry.code;
    return std::nullopt;
}

const char* ControlCodeName(int32_t code) {
    for (const NamedCode& entry : kCodes)
        if (code == entry.code) return entry.name;
    return nullptr;
}

std::string ControlCodeNames() {
    std::string names;
    for (const NamedCode& entry : kCodes) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}
