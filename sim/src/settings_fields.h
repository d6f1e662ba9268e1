// The settings an author sets, by the contract's names: each field's JSON form
// and its value as the settings hold it. The block itself is written by
// core/settings/settings_block.h, beside the module's reader.
#pragma once
#include <stdint.h>

#include <string>

#include "core/settings/movement_settings.h"
#include "core/settings/settings_block.h"
#include "tools/json/json_input.h"

// Named fields over the defaults; a field left out keeps its default. An empty
// `path` reads a settings file, which may also name its "$schema". Throws
// InputError naming the field (under `path`) for anything else.
MovementSettings SettingsFromJson(const Json& json, const std::string& path);
// Every field by name, in the form SettingsFromJson reads: masks as lists of
// directions, the thruster button by name when it has one, the rest as numbers.
OrderedJson SettingsToJson(const MovementSettings& settings);

// "up", "fire1", "fire2" for 0, 1, 2; nullptr for any other value.
const char* ThrusterButtonName(int64_t button);
