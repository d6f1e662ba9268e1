// The stored block and the host's LoadBlock, which reads it.
#include "core/settings/settings_block.h"

#include "core/settings/movement_settings.h"
#include "platform/little_endian.h"

namespace torvane {

void DecodeSettingsBlock(const uint8_t* block, MovementSettings* settings) {
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        SetSettingsFieldBits(settings, i, LoadLe32(block + contract::kSettingsFields[i].offset));
}

void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block) {
    block[kSettingsBlockVersionByte] = kSettingsBlockVersion;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        StoreLe32(block + contract::kSettingsFields[i].offset, SettingsFieldBits(settings, i));
}

int32_t MovementSettings::LoadBlock(const uint8_t* data, int32_t size, int32_t) {
    if (!IsSettingsBlock(data, size)) return 0;
    DecodeSettingsBlock(data, this);
    return 1;
}

}  // namespace torvane
