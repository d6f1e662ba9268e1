// The stored form of the settings: 41 bytes, little-endian, no gaps. The host's
// editor writes it; the module only reads it (the tools also write it).
#pragma once
#include <stdint.h>

constexpr int32_t kSettingsBlockSize = 41;
constexpr uint8_t kSettingsBlockVersion = 0;  // the only format version this module reads

// Byte offsets of each field.
constexpr int kBlockVersion = 0;
constexpr int kBlockThrustPower = 1;
constexpr int kBlockRotationSpeed = 5;
constexpr int kBlockInitialSpeed = 9;
constexpr int kBlockInitialDirections = 13;
constexpr int kBlockDeceleration = 17;
constexpr int kBlockGravityStrength = 21;
constexpr int kBlockGravityDirections = 25;
constexpr int kBlockPlayer = 29;
constexpr int kBlockThrusterButton = 33;
constexpr int kBlockTrailingValue = 37;
