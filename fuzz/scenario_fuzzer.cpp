// Any bytes as an author's file, through the torvane command line as a user runs
// it: `sim` with a trace and a plot, `explain`, and `tune`, which reads the bytes
// as goals (or as settings to start from, which then lack goals). Whatever the bytes, the
// command answers: exit status 0 with a summary (after a line saying so when the
// bytes were settings alone, flown on the standard test flight), or 1 with one
// message that starts with the file's path and names what is wrong. Nothing may
// throw past the command line, abort or trip a sanitizer.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "contract/host_contract.h"
#include "fuzz/fuzz_check.h"
#include "sim/src/cli.h"

namespace {

// A directory for the scenario, with a settings block and a saved state beside it
// that scenarios may name ("ship.bin", "saved.state").
struct Workspace {
    std::filesystem::path directory;
    Workspace() {
        directory = std::filesystem::temp_directory_path() / ("torvane-fuzz-scenario-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory);
        std::string block(kSettingsBlockSize, '\0');
        block[1] = 30;
        std::ofstream(directory / "ship.bin", std::ios::binary) << block;
        std::ofstream(directory / "saved.state", std::ios::binary) << std::string(kMotionStateRecordSize, '\x11');
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Every line of err a warning, or after them the errors, each naming the file.
void CheckAnswer(int status, const Console& console, const std::string& path, bool summaryExpected) {
    FUZZ_CHECK(status == 0 || status == 1);
    std::string_view err = console.err;
    size_t warnings = 0;
    const std::string warning = "torvane: warning: " + path + ": ";
    for (size_t at = 0; at < err.size() && err.substr(at).starts_with(warning); at = err.find('\n', at) + 1) ++warnings;
    if (status == 0) {
        FUZZ_CHECK(Lines(console.err) == warnings);
        // Settings alone are flown on the standard test flight, which a line says first.
        std::string_view out = console.out;
        if (out.starts_with(path + ": ") && out.find('\n') != std::string_view::npos) out.remove_prefix(out.find('\n') + 1);
        if (summaryExpected) FUZZ_CHECK(out.starts_with("frames: "));
        return;
    }
    // After the warnings, the messages, at least one: each names the file and then
    // what is wrong in it (tune reports every bad goal at once, a line each).
    FUZZ_CHECK(Lines(console.err) > warnings);
    const std::string start = "torvane: " + path + ": ";
    size_t at = 0;
    for (size_t line = 0; line < warnings; ++line) at = err.find('\n', at) + 1;
    while (at < err.size()) {
        size_t end = err.find('\n', at);
        FUZZ_CHECK(end != std::string_view::npos);
        std::string_view message = err.substr(at, end - at);
        FUZZ_CHECK(message.starts_with(start));
        FUZZ_CHECK(message.size() > start.size() + 1);
        at = end + 1;
    }
    FUZZ_CHECK(console.out.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    const std::string path = (workspace.directory / "scenario.json").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // At most 300 frames, so each input stays quick whatever it asks for.
    Console sim;
    int status = RunCommandLine({"torvane", "sim", path, "--frames", "300", "--trace", (workspace.directory / "trace.json").string(),
                                 "--plot", (workspace.directory / "plot.svg").string()},
                                sim);
    CheckAnswer(status, sim, path, true);

    Console explain;
    status = RunCommandLine({"torvane", "explain", path}, explain);
    CheckAnswer(status, explain, path, false);

    Console tune;
    status = RunCommandLine({"torvane", "tune", path, "--settings", (workspace.directory / "tuned.json").string()}, tune);
    CheckAnswer(status, tune, path, false);
    return 0;
}
