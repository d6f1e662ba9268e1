/*
 * Holds one memfd for the object's lifetime; a failed or short read or write aborts through
 * FUZZ_CHECK.
 */
#include "fuzz/memory_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_check.h"

MemoryFile::MemoryFile() : fd_(memfd_create("torvane-fuzz-state", 0)) { FUZZ_CHECK(fd_ >= 0); }

MemoryFile::~MemoryFile() { close(fd_); }

void MemoryFile::Reset(const uint8_t* data, size_t size) {
    // Truncating first drops the tail of a longer earlier input: 10 bytes after 40 leave 10.
    // pwrite does not move the offset, so Rewind must.
    FUZZ_CHECK(ftruncate(fd_, 0) == 0);
    FUZZ_CHECK(pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size));
    Rewind();
}

void MemoryFile::Rewind() { FUZZ_CHECK(lseek(fd_, 0, SEEK_SET) == 0); }

std::vector<uint8_t> MemoryFile::Contents() const {
    struct stat status;
    FUZZ_CHECK(fstat(fd_, &status) == 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
    FUZZ_CHECK(pread(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    return bytes;
}
