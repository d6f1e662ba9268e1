// Device nodes a test makes for itself in its own folder, never the machine's
// /dev: a full device (every write fails with "no space left") and a null device.
// Making one takes root; the tests run as root in CI, where a node that cannot be
// made is a failure, and skip only those rows on a developer's machine otherwise.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <string>

struct DeviceNode {
    const char* what;
    unsigned major, minor;
};
inline constexpr DeviceNode kFullDevice{"a full device", 1, 7};
inline constexpr DeviceNode kNullDevice{"a null device", 1, 3};

// Makes the node at `path`; false when this user may not, or when the folder's
// file system refuses to open device nodes (a nodev mount), leaving nothing there.
inline bool MakeDeviceNode(const std::string& path, DeviceNode node) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(node.major, node.minor)) != 0) return false;
    int handle = open(path.c_str(), O_WRONLY);
    if (handle >= 0) return close(handle) == 0;
    unlink(path.c_str());
    return false;
}

// Whether a node that could not be made may be skipped: only outside CI.
inline bool MaySkipDeviceNodes() { return std::getenv("CI") == nullptr; }
