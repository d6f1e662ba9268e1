// A real file descriptor backed by memory (memfd), for the state save and load,
// which take an open file handle. One per target, reused across inputs.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int32_t handle() const { return fd_; }
    // Replaces the contents and rewinds, so that the next read starts at byte 0.
    void Reset(const uint8_t* data, size_t size);
    void Rewind();
    std::vector<uint8_t> Contents() const;

private:
    int fd_;
};
