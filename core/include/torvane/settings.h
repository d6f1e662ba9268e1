// What an author sets for one object, as plain values with the defaults a new
// object gets, and the block they are stored as: kSettingsBlockSize bytes,
// little-endian, no gaps: the version byte, then each field in the order of
// contract::kSettingsFields. The host's editor writes the block and the module's
// LoadBlock reads it; the tools and the page write it with EncodeSettingsBlock.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"

namespace torvane {

struct Settings {
    // Fields in the host's declared order, with the defaults of the contract.
    int32_t trailingValue = contract::settings_default::trailingValue;  // only copied and compared
    uint32_t thrustPower = contract::settings_default::thrustPower;
    int32_t rotationSpeed = contract::settings_default::rotationSpeed;
    int32_t initialSpeed = contract::settings_default::initialSpeed;
    uint32_t initialDirections = contract::settings_default::initialDirections;  // a direction mask
    uint32_t deceleration = contract::settings_default::deceleration;
    int32_t gravityStrength = contract::settings_default::gravityStrength;
    uint32_t gravityDirections = contract::settings_default::gravityDirections;  // a direction mask
    int32_t player = contract::settings_default::player;                  // 0-based
    int32_t thrusterButton = contract::settings_default::thrusterButton;  // 0 up, 1 fire 1, 2 fire 2
};

// The input bit of a thruster button setting (0 up, 1 fire 1, 2 fire 2); any
// other acts as up.
uint8_t ThrusterMask(int32_t button);

// Field `index` of contract::kSettingsFields (contract::setting::NAME), as the 32
// bits the block stores.
uint32_t SettingsFieldBits(const Settings& settings, int index);
void SetSettingsFieldBits(Settings* settings, int index, uint32_t bits);

constexpr int kSettingsBlockVersionByte = 0;  // the offset of the version byte

// Whether the module's LoadBlock takes `block` of `size` bytes: a whole block of
// this version.
inline bool IsSettingsBlock(const uint8_t* block, int32_t size) {
    return size == kSettingsBlockSize && block != nullptr && block[kSettingsBlockVersionByte] == kSettingsBlockVersion;
}

// Every field from a whole block; the caller has checked its size and version.
void DecodeSettingsBlock(const uint8_t* block, Settings* settings);
// What LoadBlock does: 1 when `block` was read into `settings`, 0 when it is not
// a whole block of this version and `settings` kept what they had.
int32_t ReadSettingsBlock(Settings* settings, const uint8_t* block, int32_t size);
// The block LoadBlock reads back into equal settings.
void EncodeSettingsBlock(const Settings& settings, uint8_t* block);

}  // namespace torvane
