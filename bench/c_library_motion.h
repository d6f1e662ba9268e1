// The peer the frame is measured against: the very same motion code, compiled a
// second time with TORVANE_C_LIBRARY_MATH, so that its sine, cosine and arc cosine
// are the C library's (glibc here) instead of the movement's own.
#pragma once
#include <stdint.h>

#include "core/motion/movement_instance_base.h"

// A new instance of the peer, all zero; the host steps it through its interface.
MovementInstanceBase* NewCLibraryInstance();
// Puts a saved state record (104 bytes, as EncodeMotionState writes it) into a
// peer instance.
void SetCLibraryInstanceState(MovementInstanceBase* instance, const uint8_t* record);
