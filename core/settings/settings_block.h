// The module's own reader and writer of the stored block, over the settings
// object the host holds; the block's layout and the same pair over plain
// Settings: torvane/settings.h.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "torvane/settings.h"

namespace torvane {

class MovementSettings;

// Every field from a whole block; the caller has checked its size and version.
void DecodeSettingsBlock(const uint8_t* block, MovementSettings* settings);
// The block LoadBlock reads back into equal settings.
void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block);

}  // namespace torvane
