// Files in: read whole, but never more than their kind can hold, and only when
// they are regular files, so that a FIFO, a device such as /dev/zero or a file
// far too large gets a message at once instead of a command that never ends.
#pragma once
#include <stddef.h>

#include <string>

// The most a kind of file holds, and how a message says it.
struct ReadLimit {
    size_t bytes;
    const char* said;  // after "more than "
};
inline constexpr ReadLimit kJsonFileLimit{size_t{16} << 20, "16 MB, the most torvane reads of a file"};
inline constexpr ReadLimit kSettingsBlockFileLimit{41, "41 bytes, the size of a settings block"};
inline constexpr ReadLimit kSavedStateFileLimit{104, "104 bytes, the size of a saved state"};

// The whole content of a regular file of at most `limit.bytes`. Throws InputError
// "PATH: no such file", "PATH: a directory, not a file", "PATH: a FIFO ..., not a
// file", "PATH: more than ..." or "PATH: cannot read the file (reason)".
std::string ReadInputFile(const std::string& path, ReadLimit limit);
