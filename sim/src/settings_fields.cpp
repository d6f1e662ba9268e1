#include "sim/src/settings_fields.h"

#include "platform/little_endian.h"

namespace {

enum class FieldKind {
    Integer,         // any 32-bit value, signed or unsigned
    DirectionMask,   // a mask, or a list of allowed directions
    ThrusterButton,  // 0..2 or a button name; other numbers act as the up input
};

struct SettingsField {
    const char* name;
    int blockOffset;
    FieldKind kind;
    int64_t (*get)(const MovementSettings&);   // as the settings hold it
    void (*set)(MovementSettings&, uint32_t);  // from the block's bits
};

// In block order.
constexpr SettingsField kFields[] = {
    {"thrustPower", kBlockThrustPower, FieldKind::Integer, [](const MovementSettings& s) -> int64_t { return s.thrustPower; },
     [](MovementSettings& s, uint32_t v) { s.thrustPower = v; }},
    {"rotationSpeed", kBlockRotationSpeed, FieldKind::Integer,
     [](const MovementSettings& s) -> int64_t { return s.rotationSpeed; },
     [](MovementSettings& s, uint32_t v) { s.rotationSpeed = static_cast<int32_t>(v); }},
    {"initialSpeed", kBlockInitialSpeed, FieldKind::Integer,
     [](const MovementSettings& s) -> int64_t { return s.initialSpeed; },
     [](MovementSettings& s, uint32_t v) { s.initialSpeed = static_cast<int32_t>(v); }},
    {"initialDirections", kBlockInitialDirections, FieldKind::DirectionMask,
     [](const MovementSettings& s) -> int64_t { return s.initialDirections; },
     [](MovementSettings& s, uint32_t v) { s.initialDirections = v; }},
    {"deceleration", kBlockDeceleration, FieldKind::Integer,
     [](const MovementSettings& s) -> int64_t { return s.deceleration; },
     [](MovementSettings& s, uint32_t v) { s.deceleration = v; }},
    {"gravityStrength", kBlockGravityStrength, FieldKind::Integer,
     [](const MovementSettings& s) -> int64_t { return s.gravityStrength; },
     [](MovementSettings& s, uint32_t v) { s.gravityStrength = static_cast<int32_t>(v); }},
    {"gravityDirections", kBlockGravityDirections, FieldKind::DirectionMask,
     [](const MovementSettings& s) -> int64_t { return s.gravityDirections; },
     [](MovementSettings& s, uint32_t v) { s.gravityDirections = v; }},
    {"player", kBlockPlayer, FieldKind::Integer, [](const MovementSettings& s) -> int64_t { return s.player; },
     [](MovementSettings& s, uint32_t v) { s.player = static_cast<int32_t>(v); }},
    {"thrusterButton", kBlockThrusterButton, FieldKind::ThrusterButton,
     [](const MovementSettings& s) -> int64_t { return s.thrusterButton; },
     [](MovementSettings& s, uint32_t v) { s.thrusterButton = static_cast<int32_t>(v); }},
    {"trailingValue", kBlockTrailingValue, FieldKind::Integer,
     [](const MovementSettings& s) -> int64_t { return s.trailingValue; },
     [](MovementSettings& s, uint32_t v) { s.trailingValue = static_cast<int32_t>(v); }},
};

constexpr const char* kThrusterButtonNames[] = {"up", "fire1", "fire2"};

uint32_t ReadMask(const Json& value, const std::string& path) {
    if (!value.is_array()) return static_cast<uint32_t>(ReadInteger(value, path, 0, UINT32_MAX));
    uint32_t mask = 0;
    for (size_t i = 0; i < value.size(); ++i)
        mask |= 1u << ReadInteger(value[i], ElementPath(path, i), 0, 31);
    return mask;
}

uint32_t ReadThrusterButton(const Json& value, const std::string& path) {
    if (!value.is_string()) return static_cast<uint32_t>(ReadInteger(value, path, INT32_MIN, INT32_MAX));
    for (uint32_t i = 0; i < 3; ++i)
        if (value.get<std::string>() == kThrusterButtonNames[i]) return i;
    FailField(path, "\"up\", \"fire1\", \"fire2\" or a number", value);
}

uint32_t ReadField(const SettingsField& field, const Json& value, const std::string& path) {
    switch (field.kind) {
        case FieldKind::DirectionMask: return ReadMask(value, path);
        case FieldKind::ThrusterButton: return ReadThrusterButton(value, path);
        case FieldKind::Integer: break;
    }
    return static_cast<uint32_t>(ReadInteger(value, path, INT32_MIN, UINT32_MAX));
}

OrderedJson DirectionsOfMask(uint32_t mask) {
    OrderedJson directions = OrderedJson::array();
    for (int direction = 0; direction < 32; ++direction)
        if ((mask >> direction & 1u) != 0) directions.push_back(direction);
    return directions;
}

}  // namespace

void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block) {
    block[kBlockVersion] = kSettingsBlockVersion;
    for (const SettingsField& field : kFields)
        StoreLe32(block + field.blockOffset, static_cast<uint32_t>(field.get(settings)));
}

MovementSettings SettingsFromJson(const Json& json, const std::string& path) {
    std::vector<std::string> names;
    for (const SettingsField& field : kFields) names.push_back(field.name);
    CheckObject(json, path, names);
    MovementSettings settings;
    for (const SettingsField& field : kFields)
        if (json.contains(field.name))
            field.set(settings, ReadField(field, json.at(field.name), FieldPath(path, field.name)));
    return settings;
}

OrderedJson SettingsToJson(const MovementSettings& settings) {
    OrderedJson json = OrderedJson::object();
    for (const SettingsField& field : kFields) {
        int64_t value = field.get(settings);
        if (field.kind == FieldKind::DirectionMask)
            json[field.name] = DirectionsOfMask(static_cast<uint32_t>(value));
        else
            json[field.name] = value;
    }
    return json;
}
