// The settings an author sets, by the names the code uses: one table gives each
// field its place in the 41-byte block, its JSON form and its value as the
// settings hold it. The block encoder lives here, beside the module's reader.
#pragma once
#include <stdint.h>

#include <string>

#include "settings/movement_settings.h"
#include "settings/settings_block.h"
#include "sim/src/json_input.h"

// Writes the block the movement's LoadBlock reads back into equal settings.
void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block);

// Named fields over the defaults; a field left out keeps its default. Throws
// InputError naming the field (under `path`) for anything else.
MovementSettings SettingsFromJson(const Json& json, const std::string& path);
// Every field by name: masks as lists of directions, the rest as numbers.
OrderedJson SettingsToJson(const MovementSettings& settings);
