// torvane sim: scenarios -> host scripts -> native replays -> summaries, and a
// trace, a plot and saved states when asked.
#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "sim/src/author_table.h"
#include "sim/src/commands.h"
#include "sim/src/explain.h"
#include "sim/src/output_files.h"
#include "sim/src/plot_page.h"
#include "sim/src/summary.h"
#include "sim/src/svg_plot.h"
#include "sim/src/trace_writer.h"

namespace {

std::string TimeScalingText(const Scenario& scenario) {
    const std::vector<double>& coefficients = scenario.timeCoefficients;
    if (coefficients.empty()) return "off";
    if (!scenario.timeScalingPerFrame) return fmt::format("constant {:g}", coefficients.front());
    // The list is not empty here, so both iterators can be dereferenced. Coefficients 1, 0.5 and
    // 1.25 give "per frame, 0.5 to 1.25".
    auto [low, high] = std::minmax_element(coefficients.begin(), coefficients.end());
    return fmt::format("per frame, {:g} to {:g}", *low, *high);
}

// A saved file's name in the run as a file name on disk: letters, digits, '.',
// '-' and '_' kept, anything else (a separator, a drive colon) made '_'.
std::string SafeFileName(const std::string& name) {
    std::string safe;
    // The cut at 80 counts bytes, and a letter outside ASCII becomes one '_' for each of its
    // bytes.
    for (char c : name.substr(0, 80)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        safe += plain ? c : '_';
    }
    // A leading dot would hide the file on some systems or leave a name like "..", so "state" goes
    // in front: "../a b.sav" becomes ".._a_b.sav" and then "state.._a_b.sav". An empty name
    // becomes "state".
    if (safe.empty() || safe.front() == '.') safe = "state" + safe;
    return safe;
}

struct Run {
    std::string path;
    std::string flown;  // settings alone: that they were flown on the standard test flight
    Scenario scenario;
    HostScript script;
    ReplayResult result;
};

// Looks only at the options, never at a file's content, and throws at the first conflict, so a bad
// command line is reported before any scenario is loaded.
void CheckOutputNames(const SimOptions& options) {
    const std::string summary = "standard output holds sim's summary";
    RefuseStandardOutput("--trace", options.tracePath, summary, "give a file name, such as --trace hover.csv");
    RefuseStandardOutput("--table", options.tablePath, summary, "give a file name, such as --table hover.csv");
    RefuseStandardOutput("--plot", options.plotPath, summary, "give a file name, such as --plot hover.svg");
    RefuseStandardOutput("--states", options.statesDirectory, "saved states are binary files in a folder, not text for the terminal",
                         "give a folder's name, such as --states states");
    if (options.scenarioPaths.size() > 1 && !options.tracePath.empty())
        throw UsageError("--trace writes the trace of one scenario; give one, or compare them with --plot");
    if (options.scenarioPaths.size() > 1 && !options.statesDirectory.empty())
        throw UsageError("--states writes the saved states of one scenario; give one");
    if (options.scenarioPaths.size() > 1 && !options.tablePath.empty())
        throw UsageError("--table writes the table of one scenario; give one, or compare them with --plot");
    // The extension is compared exactly, so "hover.CSV" is refused, and so is a file named just
    // ".csv", which has no extension for std::filesystem.
    if (!options.tablePath.empty() && std::filesystem::path(options.tablePath).extension() != ".csv")
        throw UsageError("--table " + options.tablePath + ": expected a file name ending in .csv");
    // Passing this test is what lets RunSimCommand dereference the format later without asking
    // again.
    if (!options.tracePath.empty() && !TraceFormatOf(options.tracePath))
        throw UsageError("--trace " + options.tracePath + ": expected a file name ending in .csv or .json");
    std::filesystem::path plot(options.plotPath);
    if (!options.plotPath.empty() && plot.extension() != ".svg" && plot.extension() != ".html")
        throw UsageError("--plot " + options.plotPath + ": expected a file name ending in .svg (a picture) or .html (a page that plays the flight)");
}

}  // namespace

void RunSimCommand(const SimOptions& options, Console& console) {
    CheckOutputNames(options);
    std::vector<std::string> named;
    for (const std::string* path : {&options.tracePath, &options.plotPath})
        if (!path->empty()) named.push_back(*path);
    // At this point only the paths from the command line are known; the check is repeated below
    // once loading has shown what else the scenarios read.
    CheckOutputs(named, options.scenarioPaths);
    std::vector<Run> runs;
    for (const std::string& path : options.scenarioPaths) {
        Run run{path, {}, {}, {}, {}};
        run.scenario = LoadScenario(path, &run.flown);
        // The override comes before the warnings and the lowering, so both work with the frame
        // count that is really run.
        if (options.frames) run.scenario.frames = *options.frames;
        runs.push_back(std::move(run));
    }
    // Every file read, the scenarios' blocks and saved states too, before anything runs.
    std::vector<std::string> inputs = options.scenarioPaths;
    for (const Run& run : runs) inputs.insert(inputs.end(), run.scenario.readPaths.begin(), run.scenario.readPaths.end());
    CheckOutputs(named, inputs);
    for (Run& run : runs) {
        // A run's warnings are added before it is lowered and replayed, so they are already in
        // console.err if that run then fails.
        for (const std::string& warning : ScenarioWarnings(run.scenario))
            console.err += OneLine("torvane: warning: " + run.path + ": " + warning) + "\n";
        run.script = LowerScenario(run.scenario);
        try {
            run.result = Replay(run.script);
        } catch (const InputError& error) {
            // With several scenarios the path tells which one failed. The throw leaves before any
            // output is written, even when earlier runs succeeded.
            throw InputError(run.path + ": " + error.what());
        }
    }

    std::vector<PendingOutput> outputs;
    // Kept apart from console.out until the files are written, so that a failed write never leaves
    // a line claiming success.
    std::vector<std::string> wrote;
    // Needs at least one scenario path. Trace, table and states use this run alone, which
    // CheckOutputNames has made the only one when they are asked for.
    const Run& first = runs.front();
    if (!options.tracePath.empty()) {
        outputs.push_back({options.tracePath, TraceText(first.result, *TraceFormatOf(options.tracePath))});
        wrote.push_back("wrote " + options.tracePath + ": " + Counted(first.result.trace.size(), "frame"));
    }
    if (!options.tablePath.empty()) {
        outputs.push_back({options.tablePath, AuthorTableCsv(first.scenario, first.result)});
        wrote.push_back("wrote " + options.tablePath + ": " + Counted(first.result.trace.size(), "frame"));
    }
    if (!options.plotPath.empty()) {
        std::vector<PlottedRun> plotted;
        for (const Run& run : runs) {
            std::string title = run.scenario.title.empty() ? std::filesystem::path(run.path).stem().string() : run.scenario.title;
            // The plotted entries point into runs, so runs must not grow or be moved from until
            // the plot text is built.
            plotted.push_back({&run.script, &run.result, title, TimeScalingText(run.scenario)});
        }
        bool page = std::filesystem::path(options.plotPath).extension() == ".html";
        outputs.push_back({options.plotPath, page ? PlotPageHtml(plotted) : PlotSvg(plotted)});
        wrote.push_back("wrote " + options.plotPath);
    }
    if (!options.statesDirectory.empty()) {
        // Two saves may come to one name (the same file saved twice in a frame, or
        // names that differ only in what SafeFileName replaces): the later ones are
        // numbered, so that no saved state is written over by another.
        std::set<std::string> taken;
        for (const SavedState& saved : first.result.saves) {
            // The frame number keeps saves of one file in different frames apart: "hover.sav"
            // saved before frame 12 gives "hover.sav-12.state".
            std::string stem = fmt::format("{}-{}", SafeFileName(saved.file), saved.beforeFrame);
            std::string name = stem + ".state";
            // A second save with that same name and frame becomes "hover.sav-12-2.state", a third
            // "hover.sav-12-3.state"; counting goes on until the name is free.
            for (int repeat = 2; taken.count(name) != 0; ++repeat) name = fmt::format("{}-{}.state", stem, repeat);
            taken.insert(name);
            std::string path = (std::filesystem::path(options.statesDirectory) / name).string();
            // Copied by iterators, so zero bytes in the state are kept.
            outputs.push_back({path, std::string(saved.bytes.begin(), saved.bytes.end())});
            wrote.push_back(fmt::format("wrote {}: the state saved as \"{}\" before frame {}", path, saved.file, saved.beforeFrame));
        }
        if (first.result.saves.empty()) wrote.push_back("--states: the run saved no state");
    }
    // The folder only for states to go in: a run that saves none writes nothing there.
    WriteOutputs(outputs, inputs, first.result.saves.empty() ? "" : options.statesDirectory);

    for (const Run& run : runs) {
        // The test flight's line is printed even for a single run, since the user gave no
        // scenario; a bare path is needed only to tell several summaries apart.
        if (!run.flown.empty()) console.out += run.flown + "\n";
        else if (runs.size() > 1) console.out += run.path + ":\n";
        console.out += SummaryText(run.script, run.result, options.exact);
    }
    for (const std::string& line : wrote) console.out += line + "\n";
}
