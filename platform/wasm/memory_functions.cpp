// The compiler turns struct copies and clears into calls to memcpy and memset; with
// no C library they are defined here. no_builtin keeps the loops from being turned
// back into calls to themselves.
#include <stddef.h>
#include <stdint.h>

extern "C" {

__attribute__((no_builtin("memcpy"))) void* memcpy(void* to, const void* from, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(to);
    const uint8_t* in = static_cast<const uint8_t*>(from);
    for (size_t i = 0; i < size; ++i) out[i] = in[i];
    return to;
}

__attribute__((no_builtin("memset"))) void* memset(void* to, int value, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(to);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(value);
    return to;
}

// Overlapping copies go backwards when the destination lies above the source.
__attribute__((no_builtin("memmove"))) void* memmove(void* to, const void* from, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(to);
    const uint8_t* in = static_cast<const uint8_t*>(from);
    if (out < in) {
        for (size_t i = 0; i < size; ++i) out[i] = in[i];
    } else {
        for (size_t i = size; i > 0; --i) out[i - 1] = in[i - 1];
    }
    return to;
}
}
