#include "sim/src/settings_fields.h"

#include "contract/host_contract.h"

namespace {

using contract::FieldKind;

constexpr const char* kThrusterButtonNames[] = {"up", "fire1", "fire2"};

// Every field holds 32 bits, written as a signed or an unsigned number alike.
constexpr int64_t kLowest = INT32_MIN;
constexpr int64_t kHighest = UINT32_MAX;

uint32_t ReadBits(const Json& value, const std::string& path) {
    return static_cast<uint32_t>(ReadInteger(value, path, kLowest, kHighest));
}

uint32_t ReadMask(const Json& value, const std::string& path) {
    if (!value.is_array()) {
        if (!value.is_number())
            FailField(path, "a list of directions 0 to 31, or the mask as a number from " + std::to_string(kLowest) + " to " +
                                std::to_string(kHighest),
                      value);
        return ReadBits(value, path);
    }
    uint32_t mask = 0;
    for (size_t i = 0; i < value.size(); ++i)
        mask |= 1u << ReadInteger(value[i], ElementPath(path, i), 0, kDirections - 1);
    return mask;
}

uint32_t ReadThrusterButton(const Json& value, const std::string& path) {
    if (!value.is_string()) return ReadBits(value, path);
    for (uint32_t i = 0; i < 3; ++i)
        if (value.get<std::string>() == kThrusterButtonNames[i]) return i;
    FailField(path, "\"up\", \"fire1\", \"fire2\" or a number", value);
}

uint32_t ReadField(const contract::SettingsField& field, const Json& value, const std::string& path) {
    switch (field.kind) {
        case FieldKind::Directions: return ReadMask(value, path);
        case FieldKind::Button: return ReadThrusterButton(value, path);
        case FieldKind::Amount:
        case FieldKind::Player:
        case FieldKind::Value: break;
    }
    return ReadBits(value, path);
}

// The field as the settings hold it: signed or unsigned, as the contract says.
int64_t FieldValue(const MovementSettings& settings, int index) {
    uint32_t bits = SettingsFieldBits(settings, index);
    return contract::kSettingsFields[index].isSigned ? static_cast<int64_t>(static_cast<int32_t>(bits)) : bits;
}

OrderedJson DirectionsOfMask(uint32_t mask) {
    OrderedJson directions = OrderedJson::array();
    for (int direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) directions.push_back(direction);
    return directions;
}

}  // namespace

const char* ThrusterButtonName(int64_t button) {
    return button >= 0 && button < 3 ? kThrusterButtonNames[button] : nullptr;
}

MovementSettings SettingsFromJson(const Json& json, const std::string& path) {
    std::vector<std::string> names;
    for (const contract::SettingsField& field : contract::kSettingsFields) names.push_back(field.name);
    CheckObject(json, path, names);
    MovementSettings settings;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        if (json.contains(field.name))
            SetSettingsFieldBits(&settings, i, ReadField(field, json.at(field.name), FieldPath(path, field.name)));
    }
    return settings;
}

OrderedJson SettingsToJson(const MovementSettings& settings) {
    OrderedJson json = OrderedJson::object();
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        int64_t value = FieldValue(settings, i);
        if (field.kind == FieldKind::Directions)
            json[field.name] = DirectionsOfMask(static_cast<uint32_t>(value));
        else if (field.kind == FieldKind::Button && ThrusterButtonName(value) != nullptr)
            json[field.name] = ThrusterButtonName(value);
        else
            json[field.name] = value;
    }
    return json;
}
