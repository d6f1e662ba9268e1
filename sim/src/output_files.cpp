/*
 * WriteOutputs works in two passes, first checking each target and filling its temporary file,
 * then renaming them all. A Staging object on the stack records what the first pass made and
 * removes it when a throw leaves the function, so the checks can throw without cleaning up
 * themselves. Commit has to come after the last rename. ReadWholeFile stands apart and shares only
 * the way errors are reported.
 */
#include "sim/src/output_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/json/json_input.h"

namespace fs = std::filesystem;

namespace {

// A name beside the target that no other file has.
fs::path TemporaryNameFor(const fs::path& target, std::random_device& random) {
    fs::path directory = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name lies in the target's own directory because a rename cannot be relied on across
        // file systems. For out/plot.svg and the number 42 it is out/.plot.svg.42.tmp.
        fs::path candidate = directory / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
        std::error_code error;
        if (!fs::exists(candidate, error) && !error) return candidate;
    }
    // An empty path tells the caller that 100 tries gave no usable name.
    return {};
}

bool WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the last bytes, so a full disk may show only here; the state is tested
    // afterwards. A failed open leaves the stream failed as well and also gives false.
    out.close();
    return static_cast<bool>(out);
}

// Temporary files written so far; removed unless committed.
class Staging {
public:
    ~Staging() {
        std::error_code ignored;
        // Files go before the directory, which can only be removed once empty. A temporary already
        // renamed is no longer there, and removing it does nothing.
        for (const fs::path& temporary : temporaries_) fs::remove(temporary, ignored);
        if (!madeDirectory_.empty()) fs::remove(madeDirectory_, ignored);  // only if still empty
    }
    void Made(const fs::path& directory) { madeDirectory_ = directory; }
    void Add(const fs::path& temporary) { temporaries_.push_back(temporary); }
    void Commit() { temporaries_.clear(), madeDirectory_.clear(); }

private:
    std::vector<fs::path> temporaries_;
    fs::path madeDirectory_;
};

}  // namespace

void WriteOutputs(const std::vector<PendingOutput>& outputs, const std::string& createDirectory) {
    Staging staging;
    std::error_code error;
    if (!createDirectory.empty() && !fs::is_directory(createDirectory, error)) {
        if (!fs::create_directories(createDirectory, error))
            throw InputError(createDirectory + ": cannot create the directory");
        staging.Made(createDirectory);
    }
    std::random_device random;
    std::vector<std::pair<fs::path, fs::path>> renames;  // temporary, target
    for (const PendingOutput& output : outputs) {
        fs::path target(output.path);
        if (target.filename().empty()) throw InputError(output.path + ": expected a file name, not a directory");
        if (fs::is_directory(target, error)) throw InputError(output.path + ": a directory, not a file");
        // A bare name such as plot.svg has an empty parent path, which is no directory to the
        // check below.
        fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        if (!fs::is_directory(directory, error))
            throw InputError(output.path + ": cannot write there (the directory " + directory.string() + " does not exist)");
        fs::path temporary = TemporaryNameFor(target, random);
        if (temporary.empty()) throw InputError(output.path + ": cannot write there");
        // Recorded before the write, so that a half-written file is removed too.
        staging.Add(temporary);
        if (!WriteFile(temporary, output.content)) throw InputError(output.path + ": cannot write the file");
        renames.emplace_back(temporary, target);
    }
    for (const auto& [temporary, target] : renames) {
        fs::rename(temporary, target, error);
        if (error) throw InputError(target.string() + ": cannot write the file (" + error.message() + ")");
    }
    staging.Commit();
}

std::string ReadWholeFile(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) throw InputError(path + ": no such file");
    // Some platforms open a directory as a stream without an error, so the kind is asked first.
    if (status.type() == fs::file_type::directory) throw InputError(path + ": a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot read the file");
    std::string content{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw InputError(path + ": cannot read the file");
    return content;
}
