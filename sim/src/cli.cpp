#include "sim/src/cli.h"

#include <CLI/CLI.hpp>
#include <new>
#include <sstream>

#include "contract/host_contract.h"
#include "sim/src/output_files.h"
#include "tuning/goal_reader.h"

namespace {

constexpr int kExitContent = 1;
constexpr int kExitUsage = 2;

// The declared commands' names, in order: "sim, explain, ...".
std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

// CLI11 reads a first word that is no command as a stray argument; name it instead.
bool IsUnknownCommand(const CLI::App& app, const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].empty() || args[1][0] == '-') return false;
    for (const CLI::App* command : app.get_subcommands({}))
        if (args[1] == command->get_name()) return false;
    return true;
}

struct Parsed {
    std::string input, output;
    SimOptions sim;
    int frames = 0;
    TuneOptions tune;
    std::vector<std::string> explainPaths, explainSpeeds;
    // Each goal option's values, every time it was given; a flag's count.
    std::vector<std::vector<std::string>> goalValues[tuning::kGoalKeyCount];
    bool goalFlags[tuning::kGoalKeyCount] = {};
    CLI::App* simCommand;
    CLI::App* tuneCommand;
    CLI::App* explainCommand;
    CLI::App* inspectCommand;
    CLI::App* blockCommand;
    CLI::App* scriptCommand;
    CLI::App* replayCommand;
    CLI::Option* framesOption;
};

// "SPEED TIME [HEADING]" for a goal's parts.
std::string GoalMetavar(const tuning::GoalKey& key) {
    std::string metavar;
    for (int i = 0; i < key.partCount; ++i) {
        std::string name = key.parts[i].metavar;
        metavar += (i > 0 ? " " : "") + (key.parts[i].optional ? "[" + name + "]" : name);
    }
    return metavar;
}

// tune's options: one per goal of the goals format, then how to judge and what to write.
void DeclareTune(CLI::App& app, Parsed& p) {
    p.tuneCommand = app.add_subcommand(
        "tune", "settings from goals in play's terms, each goal measured on the movement, and what cannot be met");
    p.tuneCommand->add_option("goals", p.tune.goalsPath, "a goals file (JSON), with or instead of goal options")
        ->type_name("GOALS.json");
    for (int k = 0; k < tuning::kGoalKeyCount; ++k) {
        const tuning::GoalKey& key = tuning::kGoalKeys[k];
        std::string name = std::string("--") + key.option;
        if (key.partCount == 0) {
            p.tuneCommand->add_flag(name, p.goalFlags[k], key.help);
            continue;
        }
        // The goals' reader says which part is missing, as it does for a goals file.
        p.tuneCommand->add_option(name, p.goalValues[k], key.help)->expected(1, key.partCount)->type_name(GoalMetavar(key));
    }
    for (const formats::GoalOption* option : {&formats::kToleranceOption, &formats::kPreferOption}) {
        std::string name = std::string("--") + option->key;
        std::string* single = option == &formats::kToleranceOption ? &p.tune.tolerance : nullptr;
        CLI::Option* added = single != nullptr ? p.tuneCommand->add_option(name, *single, option->help)
                                               : p.tuneCommand->add_option(name, p.tune.prefer, option->help);
        added->type_name(option->metavar);
    }
    p.tuneCommand->add_flag("--strict", p.tune.strict, "exit with status 1 when a goal misses its tolerance (by default 5%)");
    p.tuneCommand->add_option("-o,--output", p.tune.blockPath, "write the settings as a 41-byte settings block to FILE")
        ->type_name("FILE");
    p.tuneCommand->add_option("--settings", p.tune.settingsPath, "write the settings as a settings file (JSON) to FILE")
        ->type_name("FILE");
}

void Declare(CLI::App& app, Parsed& p) {
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("torvane ") + TORVANE_VERSION);

    p.simCommand = app.add_subcommand("sim", "run scenarios; print a summary of each, and write a trace, a plot or saved states");
    p.simCommand->add_option("scenarios", p.sim.scenarioPaths, "scenario JSON; several give one plot comparing them")->required();
    p.simCommand->add_option("--trace", p.sim.tracePath, "write one row per frame to FILE.csv or FILE.json");
    p.simCommand->add_option("--plot", p.sim.plotPath, "draw the path, the speed and the direction to FILE.svg, or write FILE.html, a page that plays the flight");
    p.simCommand->add_option("--states", p.sim.statesDirectory, "write every saved state to DIR as NAME-FRAME.state");
    p.framesOption = p.simCommand->add_option("--frames", p.frames, "frames to run, instead of the scenario's")
                         ->check(CLI::Range(1, static_cast<int>(kMaxScenarioFrames)));

    DeclareTune(app, p);

    p.explainCommand = app.add_subcommand("explain", "what settings mean in pixels, seconds and degrees, and values that surprise");
    p.explainCommand
        ->add_option("files", p.explainPaths, "settings JSON, a scenario or a 41-byte settings block; two: side by side")
        ->required()
        ->expected(1, 2);
    p.explainCommand->add_option("--speed", p.explainSpeeds, "time the climb, the push and the stop to SPEED (300px/s; "
                                                             "again for more) instead of 60, 150, 300 and 600 px/s")
        ->type_name("SPEED");

    p.inspectCommand = app.add_subcommand("inspect", "decode a 41-byte settings block or a 104-byte saved state");
    p.inspectCommand->add_option("file", p.input, "the file")->required();

    p.blockCommand = app.add_subcommand("block", "encode settings JSON as a 41-byte settings block");
    p.blockCommand->add_option("settings", p.input, "settings JSON")->required();
    p.blockCommand->add_option("-o,--output", p.output, "block file to write")->required();

    p.scriptCommand = app.add_subcommand("script", "lower a scenario to a host script");
    p.scriptCommand->add_option("scenario", p.input, "scenario JSON")->required();
    p.scriptCommand->add_option("-o,--output", p.output, "host script to write")->required();

    p.replayCommand = app.add_subcommand("replay", "execute a host script natively and write its replay result");
    p.replayCommand->add_option("script", p.input, "host script JSON")->required();
    p.replayCommand->add_option("-o,--output", p.output, "replay result to write")->required();
}

// The exit status: 0, or 1 when tune --strict finds a goal missed.
int Dispatch(Parsed& p, Console& console) {
    if (p.simCommand->parsed()) {
        if (p.framesOption->count() > 0) p.sim.frames = p.frames;
        RunSimCommand(p.sim, console);
    } else if (p.tuneCommand->parsed()) {
        for (int k = 0; k < tuning::kGoalKeyCount; ++k) {
            if (p.goalFlags[k]) p.tune.goals.push_back({k, {}});
            for (const std::vector<std::string>& values : p.goalValues[k]) p.tune.goals.push_back({k, values});
        }
        if (!RunTuneCommand(p.tune, console) && p.tune.strict) return kExitContent;
    } else if (p.explainCommand->parsed()) {
        std::vector<double> speeds;
        for (const std::string& text : p.explainSpeeds) {
            double speed = 0;
            if (!tuning::ReadQuantity(tuning::Quantity::Speed, text.c_str(), &speed))
                throw UsageError("--speed " + text + ": expected " + tuning::kQuantities[static_cast<int>(tuning::Quantity::Speed)].expected);
            speeds.push_back(speed);
        }
        console.out += ExplainText(p.explainPaths, speeds);
    } else if (p.inspectCommand->parsed()) {
        console.out += InspectText(p.input);
    } else if (p.blockCommand->parsed()) {
        RunBlockCommand(p.input, p.output);
    } else if (p.scriptCommand->parsed()) {
        RunScriptCommand(p.input, p.output);
    } else if (p.replayCommand->parsed()) {
        RunReplayCommand(p.input, p.output);
    }
    return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, Console& console) {
    CLI::App app{"torvane: simulate the Torvane movement frame by frame, explain its settings, and read and write its files"};
    Parsed parsed;
    Declare(app, parsed);
    if (IsUnknownCommand(app, args)) {
        console.err += OneLine("torvane: unknown command \"" + args[1] + "\"; expected one of " + CommandNames(app)) + "\n";
        return kExitUsage;
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        std::ostringstream out, err;
        int status = app.exit(error, out, err);
        console.out += out.str();
        if (status == 0) return 0;  // --help, --version
        console.err += OneLine("torvane: " + std::string(error.what())) + "\nRun torvane --help, or torvane COMMAND --help.\n";
        return kExitUsage;
    }
    try {
        return Dispatch(parsed, console);
    } catch (const UsageError& error) {
        console.err += OneLine("torvane: " + std::string(error.what())) + "\n";
        return kExitUsage;
    } catch (const InputError& error) {
        console.err += OneLine("torvane: " + std::string(error.what())) + "\n";
        return kExitContent;
    } catch (const std::bad_alloc&) {
        console.err += "torvane: out of memory\n";
        return kExitContent;
    }
    return 0;
}
