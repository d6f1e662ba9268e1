// The one movement this module offers, at index 0, and the resources that name it.
#pragma once
#include <stdint.h>

constexpr int32_t kMovementCount = 1;
constexpr uint32_t kMovementId = 0x314E5654;    // its bytes in memory spell "TVN1"
constexpr uint32_t kMovementNameString = 1000;  // string table entry of its name
constexpr uint16_t kMovementIcon = 101;         // icon resource the host asks for; the module has none
