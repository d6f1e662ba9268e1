/*
 * Reads a whole input file into a string, or throws an InputError that starts with the path and
 * says why not. The POSIX build opens first and checks the type through the descriptor, while the
 * Windows build checks type and size by name before opening. Both then measure what was actually
 * read against the limit, and both hand a missing file or one of the wrong type to the same
 * refusal.
 */
#include "sim/src/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "sim/src/output_files.h"
#include "tools/json/json_input.h"

namespace {

// What a path is when it is not a regular file, for "PATH: ..., not a file".
std::string NotAFile(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "a directory";
        case file_type::fifo: return "a FIFO (a named pipe)";
        case file_type::character:
        case file_type::block: return "a device";
        case file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

[[noreturn]] void Refuse(const std::string& path, std::filesystem::file_type type) {
    using std::filesystem::file_type;
    // Tested first because NotAFile has no case for a missing file and would call it "not a
    // regular file".
    if (type == file_type::not_found) throw InputError(path + ": no such file");
    std::string what = NotAFile(type);
    if (type == file_type::directory) throw InputError(path + ": " + what + ", not a file");
    throw InputError(path + ": " + what + ", not a file; torvane reads only regular files");
}

#ifndef _WIN32
std::filesystem::file_type TypeOfMode(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}
#endif

}  // namespace

#ifndef _WIN32

std::string ReadInputFile(const std::string& path, ReadLimit limit) {
    // Opened without waiting, so that a FIFO with no writer cannot hold the command;
    // what was opened is then looked at, not the name, which may have changed since.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is itself not a directory, as in "a.json/b", so
        // nothing can exist there.
        if (errno == ENOENT || errno == ENOTDIR) Refuse(path, std::filesystem::file_type::not_found);
        throw InputError(path + ": cannot read the file (" + ReasonOf(errno) + ")");
    }
    // Zeroed so that the mode is defined even when fstat fails; it then matches no type and is
    // refused as "not a regular file".
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        mode_t mode = status.st_mode;
        close(fd);
        Refuse(path, TypeOfMode(mode));
    }
    std::string content;
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Kept before close, which may overwrite errno.
            int error = errno;
            close(fd);
            throw InputError(path + ": cannot read the file (" + ReasonOf(error) + ")");
        }
        if (got == 0) break;
        content.append(chunk, static_cast<size_t>(got));
        // Checked after every chunk, so the content passes the limit by at most one chunk (65536
        // bytes) before the file is refused. Exactly limit.bytes is still accepted.
        if (content.size() > limit.bytes) {
            close(fd);
            throw InputError(path + ": more than " + limit.said);
        }
    }
    close(fd);
    return content;
}

#else

std::string ReadInputFile(const std::string& path, ReadLimit limit) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() != std::filesystem::file_type::regular) Refuse(path, status.type());
    uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > limit.bytes) throw InputError(path + ": more than " + limit.said);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot read the file");
    // One byte more than expected, so that a file that grew past the limit after the size check
    // shows: with a limit of 41 and a size of 41 the buffer holds 42, and reading 42 is refused
    // below.
    std::string content(static_cast<size_t>(error ? limit.bytes : std::min<uintmax_t>(size, limit.bytes)) + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Tests bad(), not the stream itself: reaching the end before the buffer is full is normal
    // here and sets failbit too.
    if (in.bad()) throw InputError(path + ": cannot read the file");
    content.resize(static_cast<size_t>(in.gcount()));
    if (content.size() > limit.bytes) throw InputError(path + ": more than " + limit.said);
    return content;
}

#endif
