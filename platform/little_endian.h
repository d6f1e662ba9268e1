// Stored records are little-endian whatever the machine; these read and write them
// byte by byte so that alignment and host byte order never matter.
#pragma once
#include <stdint.h>

inline uint32_t LoadLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline void StoreLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint64_t LoadLe64(const uint8_t* at) {
    return static_cast<uint64_t>(LoadLe32(at)) | static_cast<uint64_t>(LoadLe32(at + 4)) << 32;
}

inline void StoreLe64(uint8_t* at, uint64_t value) {
    StoreLe32(at, static_cast<uint32_t>(value));
    StoreLe32(at + 4, static_cast<uint32_t>(value >> 32));
}

inline double LoadLeDouble(const uint8_t* at) {
    uint64_t bits = LoadLe64(at);
    return __builtin_bit_cast(double, bits);
}

inline void StoreLeDouble(uint8_t* at, double value) { StoreLe64(at, __builtin_bit_cast(uint64_t, value)); }
