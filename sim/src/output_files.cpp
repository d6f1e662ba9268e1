#include "sim/src/output_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "hostscript/json_input.h"

namespace {

void WriteAtomically(const PendingOutput& output) {
    std::filesystem::path target(output.path);
    std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temporary.data());
    if (fd < 0) throw InputError(output.path + ": cannot write there (does the directory exist?)");
    const char* data = output.content.data();
    size_t left = output.content.size();
    bool failed = false;
    while (left > 0 && !failed) {
        ssize_t written = write(fd, data, left);
        failed = written <= 0;
        if (!failed) data += written, left -= static_cast<size_t>(written);
    }
    failed = close(fd) != 0 || failed;
    // mkstemp makes the file private; outputs are ordinary files.
    failed = failed || chmod(temporary.c_str(), 0644) != 0;
    if (failed || rename(temporary.c_str(), output.path.c_str()) != 0) {
        unlink(temporary.c_str());
        throw InputError(output.path + ": cannot write the file");
    }
}

}  // namespace

void WriteOutputs(const std::vector<PendingOutput>& outputs) {
    for (const PendingOutput& output : outputs) WriteAtomically(output);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot read the file");
    return std::string(std::istreambuf_iterator<char>(in), {});
}
