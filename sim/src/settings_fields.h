// The settings an author sets, by the contract's names: each field's JSON form
// and its value as the settings hold it. The block itself is written by the
// core's EncodeSettingsBlock (torvane/settings.h), beside the module's reader.
#pragma once
#include <stdint.h>

#include <string>

#include "tools/json/json_input.h"
#include "torvane/settings.h"

// Named fields over the defaults; a field left out keeps its default. An empty
// `path` reads a settings file, which may also name its "$schema". Throws
// InputError naming the field (under `path`) for anything else.
torvane::Settings SettingsFromJson(const Json& json, const std::string& path);
// Every field by name, in the form SettingsFromJson reads: masks as lists of
// directions, the thruster button by name when it has one, the rest as numbers.
OrderedJson SettingsToJson(const torvane::Settings& settings);

// "up", "fire1", "fire2" for 0, 1, 2; nullptr for any other value.
const char* ThrusterButtonName(int64_t button);
