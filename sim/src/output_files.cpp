/*
 * Writes a batch of files in two stages: each output's content goes to a temporary file beside its
 * target, and renaming starts only when the whole batch is on disk. WriteOutputs makes the
 * optional directory first, then checks the batch, then resolves and writes each output in turn.
 * Refusals and failed writes are thrown as InputError, and the destructor of the local Staging
 * object then removes what was made so far. The low-level writer returns its reason as text
 * instead of throwing, which lets the caller try another name when one is taken.
 */
#include "sim/src/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "tools/json/json_input.h"

namespace fs = std::filesystem;

namespace {

#ifndef O_BINARY
constexpr int O_BINARY = 0;  // only Windows C runtimes translate line ends
#endif
#ifndef O_CLOEXEC
// Where the flag exists, a child process started meanwhile does not inherit the descriptor; zero
// leaves the open flags as they are.
constexpr int O_CLOEXEC = 0;
#endif

// As many links as a system follows before it calls the chain a loop.
constexpr int kMostLinks = 40;

// Where writing `path` lands: the name at the end of its links (a link is
// written through, not replaced by a file of its own).
fs::path ThroughLinks(const std::string& path) {
    fs::path at(path);
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        // A name that does not exist is no link either, so a link to a file not made yet resolves
        // to that file's future name.
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
        fs::path target = fs::read_symlink(at, error);
        if (error) throw InputError(path + ": cannot follow the link (" + error.message() + "), so nothing was written");
        // A relative link counts from the directory the link is in, not the working directory:
        // runs/out.csv linking to data/a.csv gives runs/data/a.csv.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    throw InputError(path + ": links that lead to each other in a loop, never to a file; nothing was written");
}

// What an existing target is when it is no regular file, or "".
std::string NotAFile(fs::file_type type) {
    // A missing target passes, since it will simply be created.
    switch (type) {
        case fs::file_type::regular:
        case fs::file_type::not_found: return "";
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a FIFO (a named pipe)";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// A rename needs write permission on the directory, not on the file it replaces, so a protected
// file has to be detected here. The mode bits are tested apart from access() because access() lets
// a superuser write even to a file of mode 0444.
bool ReadOnly(const fs::path& file) {
    std::error_code error;
    const fs::perms permissions = fs::status(file, error).permissions();
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (!error && (permissions & kAnyWrite) == fs::perms::none) return true;
#ifndef _WIN32
    return access(file.c_str(), W_OK) != 0;  // another's file, not writable by us
#else
    return false;
#endif
}

// The file a target resolves to, once it is known to be one torvane may replace.
fs::path CheckedTarget(const std::string& path) {
    // True of an empty path and of one ending in a separator, such as "out/".
    if (fs::path(path).filename().empty())
        throw InputError(path + ": expected a file name, not a directory, so nothing was written");
    fs::path target = ThroughLinks(path);
    std::error_code error;
    fs::file_status status = fs::status(target, error);
    std::string what = NotAFile(status.type());
    if (!what.empty())
        throw InputError(path + ": " + what + ", not a file; torvane writes only regular files, so nothing was written");
    if (status.type() == fs::file_type::regular && ReadOnly(target))
        throw InputError(path + ": a read-only file; torvane does not replace it, so nothing was written (make it "
                                "writable, or write to another file)");
    // A bare name such as "out.json" has an empty parent, which is_directory would not accept; "."
    // stands in for it.
    fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(directory, error))
        throw InputError(path + ": cannot write there (the directory " + directory.string() + " does not exist), so nothing was written");
    return target;
}

// An output that is an input would destroy the input it was made from.
void RefuseInputs(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        std::error_code error;
        // Compares the files themselves, not their spelling, so hard links and links to an input
        // are caught too. An output that does not exist yet is no match.
        if (fs::equivalent(output, input, error) && !error)
            throw InputError(output + ": the same file as the input " + input +
                             "; writing it would replace that input, so nothing was run or written (give the output "
                             "another name)");
    }
}

// A name beside the target that no other file has.
fs::path TemporaryNameFor(const fs::path& target, std::random_device& random) {
    // Staying in the target's directory keeps the rename within one file system. out.json may
    // become .out.json.12345.tmp; the random number only makes a clash unlikely, and O_EXCL in
    // WriteNewFile detects one.
    fs::path directory = target.parent_path();
    return directory / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
}

// Creates `temporary` (which must not exist) holding `content`; the reason when
// any step fails, every byte of it checked down to the disk, or "".
std::string WriteNewFile(const fs::path& temporary, const std::string& content, bool& created) {
    int fd = open(temporary.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC, 0666);
    // "exists" is a signal that WriteOutputs compares against to try another name, so its spelling
    // must match there.
    if (fd < 0) return errno == EEXIST ? "exists" : ReasonOf(errno);
    // Set before the first byte is written, so that the caller also registers a half-written file
    // for removal.
    created = true;
    for (size_t done = 0; done < content.size();) {
        // Pieces of at most 1 MiB keep the count within the unsigned parameter; write may also
        // take less than it is given, hence the running offset.
        const size_t chunk = std::min<size_t>(content.size() - done, size_t{1} << 20);
        auto wrote = write(fd, content.data() + done, static_cast<unsigned>(chunk));
        if (wrote < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno and would repeat forever, so it is reported as a
        // full disk. errno is saved before close, which may change it.
        if (wrote <= 0) {
            int error = wrote < 0 ? errno : ENOSPC;
            close(fd);
            return ReasonOf(error);
        }
        done += static_cast<size_t>(wrote);
    }
#ifdef _WIN32
    int synced = _commit(fd);
#else
    int synced = fsync(fd);
#endif
    // The first error is the one reported, but the descriptor is closed either way; close can
    // itself report a write that failed late.
    int error = synced != 0 ? errno : 0;
    if (close(fd) != 0 && error == 0) error = errno;
    return error != 0 ? ReasonOf(error) : "";
}

// Temporary files written so far; removed unless committed.
class Staging {
public:
    // Also runs while an exception is passing through, so it uses the overloads that do not throw.
    // Temporaries go first, since the directory can be removed only once empty; names already
    // renamed away are simply not found.
    ~Staging() {
        std::error_code ignored;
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

std::string ReasonOf(int errorNumber) {
    std::string reason = std::strerror(errorNumber);
    // "No space left" becomes "no space left", while a text starting with two capitals, such as an
    // abbreviation, keeps them.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' && !(reason.size() > 1 && reason[1] >= 'A' && reason[1] <= 'Z'))
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

void CheckOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    std::vector<fs::path> targets;
    for (const std::string& output : outputs) {
        RefuseInputs(output, inputs);
        // Outputs that do not exist yet can be compared only by name, so links are resolved and
        // the path made absolute and normal first: "out.csv" and "./out.csv" come out equal.
        // targets[i] belongs to outputs[i], which the message below relies on.
        fs::path target = fs::absolute(CheckedTarget(output)).lexically_normal();
        for (size_t earlier = 0; earlier < targets.size(); ++earlier)
            if (targets[earlier] == target)
                throw InputError(output + ": given as two outputs (" + outputs[earlier] + " and " + output +
                                 "), so nothing was written; give each its own file");
        targets.push_back(target);
    }
}

void WriteOutputs(const std::vector<PendingOutput>& outputs, const std::vector<std::string>& inputs,
                  const std::string& createDirectory) {
    std::vector<std::string> paths;
    for (const PendingOutput& output : outputs) paths.push_back(output.path);
    Staging staging;
    std::error_code error;
    if (!createDirectory.empty() && !fs::is_directory(createDirectory, error)) {
        if (!fs::create_directories(createDirectory, error))
            throw InputError(createDirectory + ": cannot create the directory");
        // Registered only when it was created here, so a directory that was there before is never
        // removed.
        staging.Made(createDirectory);
    }
    // Has to follow the creation above, because a target whose directory is missing is refused.
    CheckOutputs(paths, inputs);
    std::random_device random;
    std::vector<std::pair<fs::path, fs::path>> renames;  // temporary, target
    for (const PendingOutput& output : outputs) {
        fs::path target = CheckedTarget(output.path);
        // Starting as "exists" gets the loop going; success or any other reason ends it, and after
        // 100 taken names the output fails.
        std::string reason = "exists";
        for (int attempt = 0; attempt < 100 && reason == "exists"; ++attempt) {
            fs::path temporary = TemporaryNameFor(target, random);
            bool created = false;
            reason = WriteNewFile(temporary, output.content, created);
            if (created) staging.Add(temporary);
            // Each output that gets past the check below has added exactly one pair, so
            // renames.back() further down is this output's temporary. Its permissions are set
            // before the rename, so the target is not first seen with the default ones.
            if (reason.empty()) renames.emplace_back(temporary, target);
        }
        if (!reason.empty())
            throw InputError(output.path + ": cannot write the file (" + reason + "); nothing was written" +
                             (fs::exists(target, error) ? ", and the file there is as it was" : ""));
        // A file replaced keeps who may read and write it.
        if (fs::exists(target, error)) fs::permissions(renames.back().first, fs::status(target, error).permissions(), error);
    }
    for (const auto& [temporary, target] : renames) {
        // Takes the place of an existing target. If one fails, the targets renamed before it stay
        // replaced, and Staging removes the temporaries that are left.
        fs::rename(temporary, target, error);
        if (error) throw InputError(target.string() + ": cannot write the file (" + error.message() + ")");
    }
    // From here the destructor has nothing to remove, so a directory made above stays even when
    // the list of outputs was empty.
    staging.Commit();
}
