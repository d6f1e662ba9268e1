// No command loses a file or hangs on one: every writing command against a table
// of targets that writing would destroy (each refused, the old content intact) or
// that it writes through (a link); write errors that leave nothing behind; reads
// of FIFOs, devices and files too large for their kind that answer at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "sim/tests/well_formed_xml.h"
#include "tests/device_nodes.h"
#include "tools/json/json_input.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScenario = R"({"title": "short", "frames": 5})";
constexpr const char* kGoals = R"({"halfTurn": "1s"})";
constexpr const char* kSettings = R"({"thrustPower": 20})";
// No command produces this text, so finding it again shows the file was left alone.
constexpr const char* kOldContent = "the author's own work\n";

// A writing command: what it reads, and its arguments around IN and OUT.
struct WritingCommand {
    // Each entry supplies two steps: input makes a file the command can read and returns its path,
    // and args builds the full argument list once the output path is known. The target tests can
    // then treat all commands alike.
    const char* name;
    const char* extension;  // of the file it writes, which its option requires
    std::function<std::string(const TempDirectory&, const std::string& name)> input;  // named so
    std::function<std::vector<std::string>(const std::string& in, const std::string& out)> args;
    bool text = false;  // "-" is standard output, where it writes the file's text
};

// A saved state at d/name, as sim --states writes one.
std::string SavedState(const TempDirectory& d, const std::string& name) {
    // A save before frame 1 under the name s comes out as saved/s-1.state, which is then moved to
    // the name the caller wants.
    Ran saved = Torvane({"sim", d.Write("saver.json", R"({"frames": 2, "operations": [{"frame": 1, "do": "save", "file": "s"}]})"),
                         "--states", d / "saved"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    fs::rename(d / "saved/s-1.state", d / name);
    // fs::remove deletes a directory only when it is empty, which holds here because the one state
    // was just moved out.
    fs::remove(d / "saved");
    return d / name;
}

// sim --states writes NAME-3.state for a save of NAME before frame 3: a flight
// that loads IN (so that it is an input) and saves under OUT's name, into OUT's
// folder. Its scenario lives apart, outside the folder the test watches.
std::vector<std::string> StatesArgs(const std::string& in, const std::string& out) {
    // Static, so the folder outlives this call: the command reads the scenario after the arguments
    // are returned. Each call overwrites the same states.json, so run the returned arguments
    // before calling again.
    static TempDirectory scenarios;
    // For out-3.state the ending is cut off and the save is named out; the command adds -3.state
    // again and lands on the intended path. For "-" the unsigned length 1 - 8 wraps to a huge
    // number, and substr then returns the whole name.
    const std::string ending = "-3.state", name = fs::path(out).filename().string();
    Json scenario = {{"frames", 4},
                     {"operations", {{{"frame", 2}, {"do", "load"}, {"path", in}},
                                     {{"frame", 3}, {"do", "save"}, {"file", name.substr(0, name.size() - ending.size())}}}}};
    // "-" has no parent folder to take, so it is handed to --states as it stands.
    const std::string folder = out == "-" ? out : fs::path(out).parent_path().string();
    return {"sim", scenarios.Write("states.json", scenario.dump()), "--states", folder};
}

// The table that the target tests run through. A new writing command gets every target case by
// being added here, with text set if "-" is a valid output for it.
std::vector<WritingCommand> WritingCommands() {
    auto scenario = [](const TempDirectory& d, const std::string& name) { return d.Write(name, kScenario); };
    return {
        {"sim --trace", ".json", scenario, [](auto in, auto out) { return std::vector<std::string>{"sim", in, "--trace", out}; }},
        {"sim --table", ".csv", scenario, [](auto in, auto out) { return std::vector<std::string>{"sim", in, "--table", out}; }},
        {"sim --plot", ".svg", scenario, [](auto in, auto out) { return std::vector<std::string>{"sim", in, "--plot", out}; }},
        {"sim --plot (a page)", ".html", scenario, [](auto in, auto out) { return std::vector<std::string>{"sim", in, "--plot", out}; }},
        {"sim --states", "-3.state", SavedState, StatesArgs},
        {"tune -o", ".block", [](const TempDirectory& d, const std::string& name) { return d.Write(name, kGoals); },
         [](auto in, auto out) { return std::vector<std::string>{"tune", in, "-o", out}; }},
        {"tune --settings", ".json", [](const TempDirectory& d, const std::string& name) { return d.Write(name, kGoals); },
         [](auto in, auto out) { return std::vector<std::string>{"tune", in, "--settings", out}; }},
        {"block", ".bin", [](const TempDirectory& d, const std::string& name) { return d.Write(name, kSettings); },
         [](auto in, auto out) { return std::vector<std::string>{"block", in, "-o", out}; }},
        {"script", ".json", scenario, [](auto in, auto out) { return std::vector<std::string>{"script", in, "-o", out}; }, true},
        {"replay", ".json",
         [](const TempDirectory& d, const std::string& name) {
             // replay reads a host script, not a scenario, so its input is first made with the
             // script command.
             Ran made = Torvane({"script", d.Write("scenario.json", kScenario), "-o", d / name});
             EXPECT_EQ(made.status, 0) << made.err;
             return d / name;
         },
         [](auto in, auto out) { return std::vector<std::string>{"replay", in, "-o", out}; }, true},
    };
}

// Refused before anything is written; written through a link; "-", standard
// output for a text, else refused as a wrong command line.
enum class Outcome { Refused, WrittenThrough, StandardOutput };

// A target the test makes: its path, and the file whose content must stay (a
// refusal) or change (a write through a link).
struct Target {
    // Empty when the target could not be made, which the test takes as a row to skip.
    std::string path;
    // Empty when there is no content to compare, as for a FIFO, a device, a socket or a directory;
    // the test then does not try to read it.
    std::string file;
};

// One kind of output target and what must happen to it. make is called after the input exists,
// since some targets are links to that input.
struct TargetCase {
    const char* what;
    Outcome outcome;
    const char* message;  // what a refusal says
    bool needsRoot;
    std::function<Target(const TempDirectory&, const std::string& in, const std::string& name)> make;
};

Target OldFile(const TempDirectory& d, const std::string& name) {
    d.Write(name, kOldContent);
    return {d / name, d / name};
}

std::vector<TargetCase> TargetCases() {
    return {
        {"the input itself", Outcome::Refused, "the same file as the input", false,
         [](auto&, auto in, auto) { return Target{in, in}; }},
        {"a link to the input", Outcome::Refused, "the same file as the input", false,
         [](auto& d, auto in, auto name) {
             // The link text is a bare file name, which resolves against the link's own folder;
             // the input lies in that same folder.
             fs::create_symlink(fs::path(in).filename(), d / name);
             return Target{d / name, in};
         }},
        {"a second name of the input (a hard link)", Outcome::Refused, "the same file as the input", false,
         [](auto& d, auto in, auto name) {
             // Both names lead to one inode and neither is a link to the other, so comparing
             // resolved paths would not show that they are the same file.
             fs::create_hard_link(in, d / name);
             return Target{d / name, in};
         }},
        {"a FIFO", Outcome::Refused, "a FIFO (a named pipe), not a file", false,
         [](auto& d, auto, auto name) {
             // No process opens the other end, so a plain open for writing would block forever.
             EXPECT_EQ(mkfifo((d / name).c_str(), 0644), 0);
             return Target{d / name, ""};
         }},
        {kNullDevice.what, Outcome::Refused, "a device, not a file", true,
         [](auto& d, auto, auto name) {
             return MakeDeviceNode(d / name, kNullDevice) ? Target{d / name, ""} : Target{};
         }},
        {kFullDevice.what, Outcome::Refused, "a device, not a file", true,
         [](auto& d, auto, auto name) {
             return MakeDeviceNode(d / name, kFullDevice) ? Target{d / name, ""} : Target{};
         }},
        {"a socket", Outcome::Refused, "a socket, not a file; torvane writes only regular files, so nothing was written", false,
         [](auto& d, auto, auto name) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = d / name;
             // A socket's path must fit a small fixed array with its closing null. The check
             // reports a temporary folder whose path is too long, and the std::min below keeps the
             // copy inside the array even then.
             EXPECT_LT(path.size(), sizeof address.sun_path);
             std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
             int socketHandle = socket(AF_UNIX, SOCK_STREAM, 0);
             EXPECT_EQ(bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
             // Closing the handle leaves the socket's name in the folder, and that name is the
             // target.
             close(socketHandle);
             return Target{path, ""};
         }},
        {"standard output's name, -", Outcome::StandardOutput, "; give a", false, [](auto&, auto, auto) { return Target{"-", ""}; }},
        {"a directory", Outcome::Refused, "a directory, not a file; torvane writes only regular files, so nothing was written", false,
         [](auto& d, auto, auto name) {
             fs::create_directory(d / name);
             return Target{d / name, ""};
         }},
        {"a read-only file", Outcome::Refused, "a read-only file", false,
         [](auto& d, auto, auto name) {
             Target target = OldFile(d, name);
             // Root may write to a file whatever its permission bits say. When the tests run as
             // root, opening the file would succeed, so the refusal has to come from looking at
             // the bits.
             fs::permissions(target.path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return target;
         }},
        {"a link to another file", Outcome::WrittenThrough, "", false,
         [](auto& d, auto, auto name) {
             OldFile(d, "other-" + name);
             fs::create_symlink("other-" + name, d / name);
             return Target{d / name, d / ("other-" + name)};
         }},
        {"a link to a file not there yet", Outcome::WrittenThrough, "", false,
         [](auto& d, auto, auto name) {
             // Only the folder is made. The link dangles until the command creates the file it
             // points to.
             fs::create_directory(d / "folder");
             fs::create_symlink("folder/new-" + name, d / name);
             return Target{d / name, d / ("folder/new-" + name)};
         }},
    };
}

std::string Contents(const std::string& path) { return TempDirectory::Read(path); }

// What a directory holds, by name and kind: a refusal leaves it as it was, with
// no temporary file behind.
std::set<std::string> Listing(const TempDirectory& d) {
    std::set<std::string> names;
    // symlink_status describes the link itself, so a link replaced by a regular file changes the
    // set even though the name stays the same.
    for (const auto& entry : fs::recursive_directory_iterator(d / ""))
        names.insert(entry.path().string() + ":" + std::to_string(static_cast<int>(entry.symlink_status().type())));
    return names;
}

// For each pair of command and target: make the input, make the target, record the state, run,
// compare. The order matters, because the records must include the target but nothing the command
// did.
TEST(OutputTargets, EveryWritingCommandRefusesWhatWritingWouldDestroyAndWritesThroughLinks) {
    bool skipped = false;
    for (const WritingCommand& command : WritingCommands()) {
        for (const TargetCase& target : TargetCases()) {
            SCOPED_TRACE(std::string(command.name) + " to " + target.what);
            // A new folder for each pair, so leftovers of one run cannot affect the listing of the
            // next.
            TempDirectory d;
            // The input carries the extension the output needs. When the input itself is the
            // target, the command then gets past its extension check and has to notice that the
            // two are one file.
            const std::string in = command.input(d, std::string("input") + command.extension);
            const std::string inputBefore = Contents(in);
            const Target made = target.make(d, in, std::string("out") + command.extension);
            if (made.path.empty()) {
                // Only rows marked as needing root may fail to be made; for any other row an empty
                // path is an error in the test's own setup.
                ASSERT_TRUE(target.needsRoot);
                skipped = true;
                if (!MaySkipDeviceNodes()) ADD_FAILURE() << "cannot make " << target.what << " (CI runs the tests as root)";
                continue;
            }
            const fs::file_status kindBefore = fs::symlink_status(made.path);
            // Read only when the target names a file: reading a FIFO here would hang the test.
            const std::string fileBefore = made.file.empty() ? "" : Contents(made.file);
            const fs::perms permsBefore = made.file.empty() ? fs::perms::none : fs::status(made.file).permissions();
            const std::set<std::string> listing = Listing(d);

            // "-" is run in the test's folder, where a file of that name would show.
            const fs::path before = fs::current_path();
            if (target.outcome == Outcome::StandardOutput) fs::current_path(d / "");
            Ran ran = Torvane(command.args(in, made.path));
            // The working directory belongs to the whole process, so it is put back before any
            // check or later row depends on it.
            fs::current_path(before);

            EXPECT_EQ(Contents(in), inputBefore);
            if (target.outcome == Outcome::StandardOutput) {
                EXPECT_EQ(Listing(d), listing);
                // script and replay print their JSON and succeed; the other commands treat "-" as
                // a wrong command line, status 2, which differs from the status 1 of a refused
                // file.
                EXPECT_EQ(ran.status, command.text ? 0 : 2) << ran.err;
                if (command.text) EXPECT_TRUE(ran.out.starts_with("{")) << ran.out;
                if (!command.text) EXPECT_NE(ran.err.find(std::string(" -: ")), std::string::npos) << ran.err;
                if (!command.text) EXPECT_NE(ran.err.find(target.message), std::string::npos) << ran.err;
                // "-" is not a path on disk, so the checks of the target below do not apply to it.
                continue;
            }
            EXPECT_EQ(fs::symlink_status(made.path).type(), kindBefore.type());  // a link stays a link, a FIFO a FIFO
            if (target.outcome == Outcome::Refused) {
                EXPECT_EQ(ran.status, 1) << ran.err;
                EXPECT_NE(ran.err.find(target.message), std::string::npos) << ran.err;
                EXPECT_NE(ran.err.find(made.path), std::string::npos) << ran.err;
                EXPECT_NE(ran.err.find("nothing was"), std::string::npos) << "a refusal says nothing was written: " << ran.err;
                // For a clash with the input the message must give both paths, since a link or a
                // second name does not show which input it leads to.
                if (std::string(target.message).starts_with("the same file")) EXPECT_NE(ran.err.find(in), std::string::npos);
                if (!made.file.empty()) EXPECT_EQ(Contents(made.file), fileBefore);
                if (!made.file.empty()) EXPECT_EQ(fs::status(made.file).permissions(), permsBefore);
                EXPECT_EQ(Listing(d), listing);
            } else {
                EXPECT_EQ(ran.status, 0) << ran.err;
                // The file behind the link must be a regular file after the write, also where it
                // did not exist before.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made.file)));
                EXPECT_NE(Contents(made.file), fileBefore);
                EXPECT_FALSE(Contents(made.file).empty());
                if (std::string(command.extension) == ".svg") EXPECT_TRUE(WellFormedXml(Contents(made.file)));
            }
        }
    }
    // Skipping is reported after the loops, so a run without root still checks every other row.
    if (skipped) GTEST_SKIP() << "the device nodes' rows: making a device node takes root";
}

TEST(OutputTargets, AReplacedFileKeepsItsPermissions) {
    TempDirectory d;
    const std::string out = d.Write("ship.bin", kOldContent);
    // Owner-only permissions differ from what a newly created file usually gets, so a replacement
    // that did not copy them over would show.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
    Ran ran = Torvane({"block", d.Write("settings.json", kSettings), "-o", out});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(Contents(out).size(), 41u);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(OutputTargets, TwoOutputsOfOneFileAreRefused) {
    TempDirectory d;
    Ran ran = Torvane({"tune", "--half-turn", "1s", "-o", d / "ship.json", "--settings", d / "ship.json"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("given as two outputs"), std::string::npos) << ran.err;
    // Neither output may be written first and the clash noticed afterwards.
    EXPECT_FALSE(fs::exists(d / "ship.json"));
}

// A scenario's own block may not be overwritten by the script made from it.
TEST(OutputTargets, AFileAScenarioNamesIsAnInputToo) {
    TempDirectory d;
    ASSERT_EQ(Torvane({"block", d.Write("s.json", kSettings), "-o", d / "ship.block"}).status, 0);
    const std::string block = Contents(d / "ship.block");
    // The block is named inside the scenario, not on the command line, so the command has to count
    // the files a scenario refers to among its inputs before it writes.
    Ran ran = Torvane({"script", d.Write("scenario.json", R"({"frames": 5, "settings": "ship.block"})"), "-o", d / "ship.block"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("the same file as the input"), std::string::npos) << ran.err;
    EXPECT_EQ(Contents(d / "ship.block"), block);
}

TEST(OutputTargets, AFailedStrictTuneWritesNothingAndSaysSo) {
    TempDirectory d;
    // One output exists and the other does not, so the test covers both ways of leaving things
    // alone: old content kept, and no new file made.
    const std::string old = d.Write("ship.block", kOldContent);
    // A climb and a push across that pull apart under gravity: one of them misses.
    Ran ran = Torvane({"tune", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2", "--strict", "-o", old,
                       "--settings", d / "ship.json"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("nothing was written to " + old + " or " + (d / "ship.json")), std::string::npos) << ran.err;
    // The report on standard output must not claim a write either.
    EXPECT_EQ(ran.out.find("Wrote"), std::string::npos);
    EXPECT_EQ(Contents(old), kOldContent);
    EXPECT_FALSE(fs::exists(d / "ship.json"));
}

// Runs the command line in a child whose files may grow to `mostBytes` only, as a
// full disk stops a write part-way; what it printed to err comes back through a pipe.
Ran TorvaneWithFilesUpTo(size_t mostBytes, const std::vector<std::string>& args) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // By default this signal kills the process at the limit. Ignored, it lets the write fail
        // with "file too large", which the command can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = mostBytes;
        // A status of its own, so that a limit that could not be set is not mistaken for the
        // command's answer.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        Ran ran = Torvane(args);
        ssize_t ignored = write(pipeEnds[1], ran.err.data(), ran.err.size());
        (void)ignored;
        // _exit leaves out the exit handlers and static destructors the child inherited, so it
        // does not flush the parent's buffers or destroy its static objects a second time.
        _exit(ran.status);
    }
    // While the parent holds a write end open, the read loop below would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    std::string err;
    char chunk[4096];
    // Reads to the end before waiting: a child blocked on a full pipe would never exit if the
    // parent waited for it first.
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) err.append(chunk, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
}

TEST(OutputTargets, AWriteThatFailsPartWayLeavesEveryTargetAsItWas) {
    TempDirectory d;
    const std::string block = d.Write("ship.block", kOldContent);
    const std::string settings = d.Write("ship.json", kOldContent);
    const std::set<std::string> listing = Listing(d);
    // The 41-byte block fits, the settings file does not: neither is written.
    Ran ran = TorvaneWithFilesUpTo(100, {"tune", "--half-turn", "1s", "-o", block, "--settings", settings});
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_NE(ran.err.find(settings + ": cannot write the file (file too large); nothing was written"), std::string::npos)
        << ran.err;
    EXPECT_EQ(Contents(block), kOldContent);
    EXPECT_EQ(Contents(settings), kOldContent);
    // Catches a partly written temporary file left beside the targets.
    EXPECT_EQ(Listing(d), listing);
}

// The program itself, its standard output closed or a full device of the test's own.
TEST(OutputTargets, StandardOutputThatCannotBeWrittenFailsTheCommand) {
    TempDirectory d;
    const std::string scenario = d.Write("scenario.json", kScenario);
    const std::string full = d / "full";
    const bool madeFull = MakeDeviceNode(full, kFullDevice);
    struct Case {
        const char* what;
        std::string redirect;
        const char* message;
    };
    // In the shell, >&- starts the program with standard output closed.
    std::vector<Case> cases = {{"closed", ">&-", "standard output: cannot write (it is closed); nothing was run or written"}};
    if (madeFull) cases.push_back({"a full device", "> '" + full + "'", "standard output: cannot write (no space left on device)"});
    for (const Case& c : cases) {
        // One command writes its file's text to standard output and the other its usual report;
        // both must notice the failure.
        for (const char* command : {"script '%s' -o -", "sim '%s'"}) {
            SCOPED_TRACE(std::string(c.what) + ": " + command);
            std::string line = std::string(command).replace(std::string(command).find("%s"), 2, scenario);
            // A shell is used because the redirection has to be in place before the program
            // starts. Single quotes keep paths with spaces in one piece.
            std::string shell = "'" + std::string(TORVANE_PROGRAM) + "' " + line + " " + c.redirect + " 2>'" + (d / "err") + "'";
            int status = std::system(shell.c_str());
            // WEXITSTATUS means something only after a normal exit.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_NE(Contents(d / "err").find(c.message), std::string::npos) << Contents(d / "err");
        }
    }
    if (!madeFull && !MaySkipDeviceNodes()) FAIL() << "cannot make " << kFullDevice.what << " (CI runs the tests as root)";
    // Comes after the loop, so the closed-output rows have been checked even when the device could
    // not be made.
    if (!madeFull) GTEST_SKIP() << "the full device's row: making a device node takes root";
}

// Inputs that would hang a command or eat the memory get a message at once.
TEST(InputFiles, FifosDevicesAndFilesTooLargeForTheirKindAreRefusedAtOnce) {
    TempDirectory d;
    ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0644), 0);
    // One byte more than a block's 41, and below one byte more than a state's 104: the smallest
    // sizes that must be refused.
    d.Write("big.block", std::string(42, '\0'));
    d.Write("big.state", std::string(105, '\0'));
    // 16 × 1048576 + 1 = 16777217 bytes, one over the limit. Growing the file by resizing avoids
    // writing all that data, and the opening brace makes it start like JSON.
    fs::resize_file(d.Write("huge.json", "{"), (size_t{16} << 20) + 1);
    auto scenario = [&](const std::string& name, const std::string& json) { return d.Write(name, json); };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Paths come both from the command line and from inside scenarios, so both ways of opening a
    // file are covered. /dev/zero never ends, so a read to the end of it would not return.
    const Case cases[] = {
        {{"tune", "/dev/zero"}, "/dev/zero: a device, not a file; torvane reads only regular files"},
        {{"sim", d / "fifo"}, d / "fifo" + ": a FIFO (a named pipe), not a file"},
        {{"explain", d / "huge.json"}, d / "huge.json" + ": more than 16 MB, the most torvane reads of a file"},
        {{"sim", scenario("zero.json", R"({"settings": "/dev/zero"})")}, "/dev/zero: a device, not a file"},
        {{"sim", scenario("fifo.json", R"({"settings": "fifo"})")}, "fifo: a FIFO (a named pipe), not a file"},
        {{"sim", scenario("big.json", R"({"settings": "big.block"})")}, "big.block: more than 41 bytes, the size of a settings block"},
        {{"sim", scenario("load.json", R"({"operations": [{"frame": 2, "do": "load", "path": "big.state"}]})")},
         "big.state: more than 104 bytes, the size of a saved state"},
        {{"replay", d / "fifo", "-o", d / "result.json"}, "a FIFO (a named pipe), not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Ran ran = Torvane(c.args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    }
}

// Content first: what begins like JSON is JSON, and its syntax error is the message,
// even at the size of a saved state; 104 bytes of text are a note, not a state.
TEST(InputFiles, WhatBeginsLikeJsonIsJsonWhateverItsSize) {
    TempDirectory d;
    std::string goals = R"({"halfTurn": "1s",)";
    // 18 characters, 85 spaces and the brace make 104. The comma before the brace is what makes
    // the JSON invalid, so the error is at the brace, column 104.
    goals += std::string(104 - goals.size() - 1, ' ') + "}";
    std::string note = "a note about my ship";
    note += std::string(104 - note.size() - 1, ' ') + "\n";
    struct Case {
        std::string content, message;
    };
    // In the first row the byte order mark takes 3 bytes and the space and newline 2, leaving 99
    // for the second line. The closing brace is cut off there, so the error is reported just past
    // the end, at column 100.
    const Case cases[] = {
        {"\xEF\xBB\xBF \n" + goals.substr(0, 99), "line 2, column 100: not valid JSON"},
        {goals, "line 1, column 104: not valid JSON"},
        {note, "text of 104 bytes that is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Guards the setup: at any other length the rows would no longer test text of a saved
        // state's size.
        ASSERT_EQ(c.content.size(), 104u);
        Ran ran = Torvane({"inspect", d.Write("file", c.content)});
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    }
}

}  // namespace
