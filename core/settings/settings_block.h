// The stored form of the settings: kSettingsBlockSize bytes, little-endian, no
// gaps: the version byte, then each field in the order of
// contract::kSettingsFields. The host's editor writes it and LoadBlock reads it;
// the tools and the playground write it with EncodeSettingsBlock.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"

class MovementSettings;

constexpr int kSettingsBlockVersionByte = 0;  // the offset of the version byte

// Every field from a whole block; the caller has checked its size and version.
void DecodeSettingsBlock(const uint8_t* block, MovementSettings* settings);
// The block LoadBlock reads back into equal settings.
void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block);
