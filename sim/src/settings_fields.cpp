/*
 * Converts settings between JSON and the bits of a Settings object, in both directions, by walking
 * the contract's field table. Reading picks a parser by the field's kind and stores the 32 bits it
 * returns; writing fetches those bits, restores the sign and picks the matching JSON form. The
 * table position doubles as the index passed to the bit accessors, so the two must stay in step.
 */
#include "sim/src/settings_fields.h"

#include "contract/host_contract.h"
#include "formats/author_formats.h"

using torvane::SetSettingsFieldBits;
using torvane::Settings;
using torvane::SettingsFieldBits;

namespace {

using contract::FieldKind;
namespace kinds = formats::kinds;

uint32_t ReadBits(const Json& value, const std::string& path, const formats::Field& kind) {
    // A negative number that the range admits wraps here: -1 is carried as 0xFFFFFFFF, and
    // FieldValue turns it back.
    return static_cast<uint32_t>(ReadInteger(value, path, kind.range));
}

uint32_t ReadMask(const Json& value, const std::string& path) {
    if (!value.is_array()) {
        if (!value.is_number()) FailField(path, kinds::kDirections.expected, value);
        return ReadBits(value, path, kinds::kDirections);
    }
    // Directions 0, 8 and 16 give 0x10101. Repeats change nothing and an empty list gives 0. The
    // item range must stay within 0 to 31, or the shift is undefined.
    uint32_t mask = 0;
    for (size_t i = 0; i < value.size(); ++i)
        mask |= 1u << ReadInteger(value[i], ElementPath(path, i), kinds::kDirections.itemRange);
    return mask;
}

uint32_t ReadThrusterButton(const Json& value, const std::string& path) {
    if (!value.is_string()) return ReadBits(value, path, kinds::kButton);
    for (int i = 0; i < formats::kThrusterButtonNames.count; ++i)
        if (value.get<std::string>() == formats::kThrusterButtonNames.items[i]) return static_cast<uint32_t>(i);
    // Must throw, as no return follows it.
    FailName(path, kinds::kButton.expected, value, formats::kThrusterButtonNames);
}

uint32_t ReadField(const contract::SettingsField& field, const Json& value, const std::string& path) {
    switch (field.kind) {
        case FieldKind::Directions: return ReadMask(value, path);
        case FieldKind::Button: return ReadThrusterButton(value, path);
        case FieldKind::Amount: return ReadBits(value, path, kinds::kAmount);
        case FieldKind::Player: return ReadBits(value, path, kinds::kPlayer);
        case FieldKind::Value: break;
    }
    return ReadBits(value, path, kinds::kValue);
}

// The field as the settings hold it: signed or unsigned, as the contract says.
int64_t FieldValue(const Settings& settings, int index) {
    uint32_t bits = SettingsFieldBits(settings, index);
    // The step through int32_t extends the sign: 0xFFFFFFFF becomes -1 in a signed field,
    // 4294967295 in an unsigned one.
    return contract::kSettingsFields[index].isSigned ? static_cast<int64_t>(static_cast<int32_t>(bits)) : bits;
}

OrderedJson DirectionsOfMask(uint32_t mask) {
    OrderedJson directions = OrderedJson::array();
    // Rising order, so a list written as 8, 0, 8 comes back as 0, 8.
    for (int direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) directions.push_back(direction);
    return directions;
}

}  // namespace

const char* ThrusterButtonName(int64_t button) {
    return button >= 0 && button < formats::kThrusterButtonNames.count ? formats::kThrusterButtonNames.items[button] : nullptr;
}

Settings SettingsFromJson(const Json& json, const std::string& path) {
    // A settings file may name its schema; a scenario's settings are no file.
    CheckObject(json, path, path.empty() ? formats::settings_file::kFields : formats::settings::kFields);
    // Only the type is checked; the text itself is dropped.
    if (path.empty() && json.contains(formats::kSchemaField)) ReadString(json.at(formats::kSchemaField), formats::kSchemaField);
    Settings settings;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        if (json.contains(field.name))
            SetSettingsFieldBits(&settings, i, ReadField(field, json.at(field.name), FieldPath(path, field.name)));
    }
    return settings;
}

OrderedJson SettingsToJson(const Settings& settings) {
    OrderedJson json = OrderedJson::object();
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        int64_t value = FieldValue(settings, i);
        // A button value without a name falls through to a plain number, which ReadThrusterButton
        // also takes.
        if (field.kind == FieldKind::Directions)
            json[field.name] = DirectionsOfMask(static_cast<uint32_t>(value));
        else if (field.kind == FieldKind::Button && ThrusterButtonName(value) != nullptr)
            json[field.name] = ThrusterButtonName(value);
        else
            json[field.name] = value;
    }
    return json;
}
