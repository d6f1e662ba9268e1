#include "sim/src/cli.h"

#include <CLI/CLI.hpp>
#include <new>
#include <sstream>

#include "contract/host_contract.h"
#include "sim/src/goal_arguments.h"
#include "sim/src/output_files.h"
#include "sim/src/table_columns.h"
#include "tools/json/closest_name.h"
#include "tuning/goal_reader.h"

namespace {

// Status 1 stands for trouble with the content: an InputError, memory running out, or a goal
// missed under tune --strict. Status 2 means the command line itself was wrong.
constexpr int kExitContent = 1;
constexpr int kExitUsage = 2;
// Help, messages and hints name the program so, whatever argv[0] says
// (torvane.exe, a full path), so that every platform prints the same bytes.
constexpr const char* kProgram = "torvane";

// The commands an author needs, and those that serve the module's developers.
constexpr const char* kAuthorsGroup = "Commands";
// Declare compares group names with this text to tell which commands already have their group.
constexpr const char* kDevelopersGroup = "For the module's developers";

struct Parsed {
    std::string input, output, helpTopic;
    SimOptions sim;
    int frames = 0;
    TuneOptions tune;
    std::vector<std::string> explainPaths, explainSpeeds;
    // Each goal option's values, every time it was given; a flag's count.
    std::vector<std::vector<std::string>> goalValues[tuning::kGoalKeyCount];
    bool goalFlags[tuning::kGoalKeyCount] = {};
    // --prefer, --tolerance and the goal options are declared for the help only:
    // they are taken from the command line before it is parsed (goal_arguments.h).
    std::vector<std::string> preferShown;
    std::string toleranceShown;
    CLI::App* simCommand;
    CLI::App* tuneCommand;
    CLI::App* explainCommand;
    CLI::App* inspectCommand;
    CLI::App* blockCommand;
    CLI::App* scriptCommand;
    CLI::App* replayCommand;
    CLI::App* helpCommand;
    CLI::Option* framesOption;
};

// --frames N: the message names the option and what it takes, whatever was typed.
CLI::Validator FramesValidator() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            const std::string expected = "expected a whole number of frames from 1 to " + std::to_string(kMaxScenarioFrames);
            bool digits = !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stol(text) < 1 || std::stol(text) > kMaxScenarioFrames) return expected + ", got " + Shortened(text);
            return "";
        },
        "");
}

// What each column of sim's two tables holds, with its unit.
std::string TableColumnsHelp() {
    return ColumnsHelp("--table columns (one row a frame, 60 frames a second):", kAuthorTableColumns) +
           ColumnsHelp("--trace columns (one row a frame, in the module's own units, for its developers):", kTraceColumns);
}

// "torvane sim examples/hover.json": the examples shown at the end of a command's help.
std::string Examples(std::initializer_list<const char*> lines) {
    // Each line gets the program's name in front, so callers write only what follows it: "help
    // sim" becomes "torvane help sim", indented by two spaces.
    std::string text = "Examples:";
    for (const char* line : lines) text += std::string("\n  ") + kProgram + " " + line;
    return text;
}

// A positional argument that names a file (or several, into a list).
template <typename Into>
CLI::Option* AddFile(CLI::App* command, Into& into, const std::string& description) {
    // The type of `into` decides how many files fit: a string takes one, a vector several. With
    // the type name empty, WhatItTakes falls back to the name FILE.
    return command->add_option("FILE", into, description)->type_name("")->required();
}

CLI::Option* AddOutput(CLI::App* command, std::string& into, const std::string& description) {
    return command->add_option("-o,--output", into, description)->type_name("FILE")->required();
}

// "SPEED TIME [HEADING]" for a goal's parts.
std::string GoalMetavar(const tuning::GoalKey& key) {
    std::string metavar;
    for (int i = 0; i < key.partCount; ++i) {
        std::string name = key.parts[i].metavar;
        // Parts are separated by one space and an optional one stands in brackets. The result
        // becomes the option's type name, so it shows both in the help and in the message about a
        // missing value.
        metavar += (i > 0 ? " " : "") + (key.parts[i].optional ? "[" + name + "]" : name);
    }
    return metavar;
}

// tune's options: one per goal of the goals format, then how to judge and what to write.
void DeclareTune(CLI::App& app, Parsed& p) {
    p.tuneCommand = app.add_subcommand(
        "tune", "settings from goals in play's terms, each goal measured on the movement, and what cannot be met");
    p.tuneCommand
        ->add_option("FILE", p.tune.files,
                     "a goals file, with or instead of goal options, and settings to start from (a settings file, scenario "
                     "or block)")
        ->type_name("");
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
        std::string* single = option == &formats::kToleranceOption ? &p.toleranceShown : nullptr;
        CLI::Option* added = single != nullptr ? p.tuneCommand->add_option(name, *single, option->help)
                                               : p.tuneCommand->add_option(name, p.preferShown, option->help);
        added->type_name(option->metavar);
    }
    p.tuneCommand->add_flag("--strict", p.tune.strict, "exit with status 1 when a goal misses its tolerance (by default 5%)");
    p.tuneCommand->add_option("-o,--output", p.tune.blockPath, "write the settings as a 41-byte settings block to FILE")
        ->type_name("FILE");
    p.tuneCommand->add_option("--settings", p.tune.settingsPath, "write the settings as a settings file (JSON) to FILE")
        ->type_name("FILE");
    p.tuneCommand->footer(Examples({"tune --half-turn 1s --gravity 10 --climb 15px/s2 --sideways 60px/s2 -o ship.block",
                                    "tune examples/new-author.goals.json --settings ship.settings.json",
                                    "tune my-ship.json --half-turn 1s --climb hover --prefer climb",
                                    "tune --turn 90deg 0.5s --sideways '<=40px/s2' --top-speed '>=300px/s'"}));
}

void Declare(CLI::App& app, Parsed& p) {
    // Unknown options and stray arguments are collected and named after parsing,
    // with the option meant; a path that starts with '/' is a path on every system.
    app.allow_extras();
    app.require_subcommand(0, 1);  // one command; after it, a command's name is just a word (torvane help sim)
    app.allow_windows_style_options(false);
    app.set_help_flag("-h,--help", "print this help; torvane help COMMAND tells what a command takes");
    app.set_version_flag("-V,--version", std::string(kProgram) + " " + TORVANE_VERSION, "print the version");
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("Positionals", "Files");
    app.get_formatter()->label("REQUIRED", "(required)");
    app.get_formatter()->column_width(26);
    app.footer(Examples({"explain my-ship.json", "sim examples/hover.json --plot hover.svg", "help sim"}));

    p.simCommand = app.add_subcommand("sim", "fly scenarios: print a summary of each, and write a trace, a plot or saved states");
    AddFile(p.simCommand, p.sim.scenarioPaths,
            "a scenario in JSON, or settings in JSON or a 41-byte block to fly on the standard test flight; several are "
            "compared in one plot");
    p.simCommand->add_option("--trace", p.sim.tracePath, "write one row per frame to FILE.csv or FILE.json, in the module's own units")
        ->type_name("FILE");
    p.simCommand->add_option("--table", p.sim.tablePath, "write one row per frame to FILE.csv in seconds, pixels, px/s and degrees, with the keys held")
        ->type_name("FILE");
    p.simCommand->add_option("--plot", p.sim.plotPath, "draw the path, the speed and the direction to FILE.svg, or write FILE.html, a page that plays the flight")
        ->type_name("FILE");
    p.simCommand->add_option("--states", p.sim.statesDirectory, "write every saved state into the folder DIR as NAME-FRAME.state")
        ->type_name("DIR");
    p.framesOption = p.simCommand->add_option("--frames", p.frames, "fly N frames instead of the scenario's; 60 make a second")
                         ->type_name("N")
                         ->check(FramesValidator());
    p.simCommand->add_flag("--exact", p.sim.exact, "print the internal position with every digit the movement keeps");
    p.simCommand->footer(TableColumnsHelp() + "\n" +
                         Examples({"sim examples/hover.json --plot hover.svg --table hover.csv",
                                   "sim examples/turn-rate-10.json examples/turn-rate-20.json --plot compare.svg",
                                   "sim my-ship.json --plot my-ship.svg"}));

    DeclareTune(app, p);

    p.explainCommand = app.add_subcommand("explain", "what settings mean in pixels, seconds and degrees, and values that surprise");
    AddFile(p.explainCommand, p.explainPaths,
            "settings or a scenario in JSON, or a 41-byte settings block; two are set side by side")
        ->expected(1, 2);
    p.explainCommand
        ->add_option("--speed", p.explainSpeeds, "time the climb, the push and the stop to SPEED (300px/s; again for more) "
                                                 "instead of 60, 150, 300 and 600 px/s")
        ->type_name("SPEED");
    p.explainCommand->footer(Examples({"explain my-ship.json", "explain examples/hover.json --speed 300px/s",
                                       "explain ship.block my-ship.json"}));

    p.inspectCommand = app.add_subcommand("inspect", "show what a 41-byte settings block or a 104-byte saved state holds, as JSON");
    AddFile(p.inspectCommand, p.input, "a settings block or a saved state; or settings or a scenario, for the settings they make");
    p.inspectCommand->footer(Examples({"inspect ship.block", "inspect examples/hover.json"}));

    p.blockCommand = app.add_subcommand("block", "write settings as the 41-byte settings block the host stores");
    AddFile(p.blockCommand, p.input, "settings or a scenario in JSON, or a settings block");
    AddOutput(p.blockCommand, p.output, "the block file to write");
    p.blockCommand->footer(Examples({"block my-ship.json -o ship.block", "inspect ship.block"}));

    p.scriptCommand = app.add_subcommand("script", "lower a scenario to a host script, which every build executes alike");
    AddFile(p.scriptCommand, p.input, "a scenario in JSON, or settings to fly on the standard test flight");
    AddOutput(p.scriptCommand, p.output, "the host script to write; - for standard output");
    p.scriptCommand->footer(Examples({"script examples/hover.json -o hover.script.json", "script examples/hover.json -o -"}));
    p.scriptCommand->group(kDevelopersGroup);

    p.replayCommand = app.add_subcommand("replay", "execute a host script natively and write its replay result");
    AddFile(p.replayCommand, p.input, "a host script in JSON");
    AddOutput(p.replayCommand, p.output, "the replay result to write; - for standard output");
    p.replayCommand->footer(Examples({"replay hover.script.json -o hover.result.json", "replay hover.script.json -o -"}));
    p.replayCommand->group(kDevelopersGroup);

    p.helpCommand = app.add_subcommand("help", "what a command takes, with examples");
    p.helpCommand->add_option("COMMAND", p.helpTopic, "the command to tell about")->type_name("");
    p.helpCommand->footer(Examples({"help", "help sim"}));

    for (CLI::App* command : app.get_subcommands({}))
        if (command->get_group() != kDevelopersGroup) command->group(kAuthorsGroup);
}

// The command that was given, or the program itself.
const CLI::App* GivenCommand(const CLI::App& app) {
    // At most one command can be parsed, so the first hit is the answer. CLI11 marks a command as
    // parsed when it starts on its arguments, so this also works after an error inside the
    // command.
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->parsed()) return command;
    // The program stands for "no command". Where, HelpHint and the other helpers recognise it by
    // comparing addresses with &app.
    return &app;
}

// "sim: " before a message about the command sim; nothing for the program's own options.
std::string Where(const CLI::App& app, const CLI::App* command) {
    return command == &app ? "" : command->get_name() + ": ";
}

std::string HelpHint(const CLI::App& app, const CLI::App* command) {
    return command == &app ? std::string(kProgram) + " help" : std::string(kProgram) + " help " + command->get_name();
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == name) return command;
    // Null means there is no such command; both callers test for it and answer with
    // UnknownCommand.
    return nullptr;
}

// The help of the program or of one command, whichever command was given.
std::string Help(const CLI::App& app, const CLI::App* command) {
    std::string name = command == &app ? kProgram : std::string(kProgram) + " " + command->get_name();
    // The formatter is called directly because CLI11's own app.help() passes on to the command
    // that was parsed: torvane help sim would then describe help instead of sim.
    return app.get_formatter()->make_help(command, name, CLI::AppFormatMode::Normal);
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
    return names;
}

// The name meant by a mistyped one, or nothing.
std::optional<std::string> Meant(const std::string& typed, const std::vector<std::string>& names) {
    // The views borrow the strings in `names`, which outlive the call. An empty result means that
    // no name came close enough to suggest.
    std::string closest = ClosestName(typed, std::vector<std::string_view>(names.begin(), names.end()));
    return closest.empty() ? std::nullopt : std::optional<std::string>(closest);
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes in front of each name except the first, so {"sim", "tune"} gives "sim,
    // tune" and an empty list gives "".
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// "unknown command "simm"; did you mean sim?", or the commands there are.
std::string UnknownCommand(const CLI::App& app, const std::string& typed) {
    std::string message = "unknown command \"" + Shortened(typed) + "\"; ";
    if (std::optional<std::string> meant = Meant(typed, CommandNames(app))) return message + "did you mean " + *meant + "?";
    return message + "expected one of " + Listed(CommandNames(app)) + " (" + kProgram + " help says what each does)";
}

// Every name an option of `command` answers to, and the program's own (-h, -V).
std::vector<std::string> OptionNames(const CLI::App& app, const CLI::App* command) {
    std::vector<std::string> names;
    std::vector<const CLI::App*> owners = {command};
    // Without this test the program's options would be listed twice when no command was given.
    if (command != &app) owners.push_back(&app);
    for (const CLI::App* owner : owners)
        for (const CLI::Option* option : owner->get_options()) {
            // A positional such as FILE is never typed by its name, so it would make a misleading
            // suggestion.
            if (option->get_positional()) continue;
            // CLI11 stores names without dashes. They are put back so that the names compare with
            // what was typed and can be shown as they are.
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        }
    return names;
}

// An argument the command line has no place for: an unknown option, with the one
// meant, or a word beyond the files the command takes.
std::string Unexpected(const CLI::App& app, const CLI::App* command, const std::string& argument) {
    const std::string where = Where(app, command);
    if (argument.size() < 2 || argument[0] != '-')
        return where + "unexpected argument \"" + Shortened(argument) + "\"; " + HelpHint(app, command) + " says what it takes";
    std::string option = Shortened(argument.substr(0, argument.find('=')));
    // An option of other commands, given to this one or before the command: each
    // command it belongs to.
    std::vector<std::string> owners;
    for (const CLI::App* other : app.get_subcommands({}))
        if (other != command && other->get_option_no_throw(option) != nullptr && command->get_option_no_throw(option) == nullptr)
            owners.push_back(other->get_name());
    if (!owners.empty()) {
        std::string last = owners.back();
        owners.pop_back();
        return where + "unknown option " + option + "; it belongs to " + kProgram + " " +
               (owners.empty() ? last : Listed(owners) + " and " + last) + ", after the command's name";
    }
    if (std::optional<std::string> meant = Meant(option, OptionNames(app, command)))
        return where + "unknown option " + option + "; did you mean " + *meant + "?";
    return where + "unknown option " + option + "; " + HelpHint(app, command) + " lists the options";
}

// The first argument left over, and whose it is: the program's own come first.
std::optional<std::pair<const CLI::App*, std::string>> LeftOver(const CLI::App& app, const CLI::App* command) {
    // With no command given both entries are the program, and the second pass finds nothing new.
    for (const CLI::App* owner : {&app, command}) {
        // The argument false leaves out what the commands collected, so the owner returned is the
        // one that was parsing when the argument turned up. Unexpected needs that to search the
        // right options.
        std::vector<std::string> extras = owner->remaining(false);
        if (!extras.empty()) return std::make_pair(owner, extras.front());
    }
    return std::nullopt;
}

// The name an option is shown by in messages, its shortest: "--trace", "-o", or
// the positional "FILE".
std::string ShownName(const CLI::Option* option) {
    if (option->get_positional()) return option->get_name();
    // An option that is not positional has at least one name, so with no short name there is a
    // long one to take.
    return option->get_snames().empty() ? "--" + option->get_lnames().front() : "-" + option->get_snames().front();
}

// "FILE (the block file to write)"
std::string WhatItTakes(const CLI::Option* option) {
    // For -o this gives "FILE (the block file to write)" through the type name. Files declared by
    // AddFile have none and use their option name.
    std::string what = option->get_type_name().empty() ? option->get_name() : option->get_type_name();
    return what + " (" + option->get_description() + ")";
}

// CLI11's own errors, said in the command's terms: which option, what it takes.
std::string ParseErrorMessage(const CLI::App& app, const CLI::App* command, const CLI::Error& error) {
    const std::string where = Where(app, command);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        for (const CLI::Option* option : command->get_options())
            if (option->get_required() && option->count() == 0)
                return where + "missing " + (option->get_positional() ? "" : ShownName(option) + " ") + WhatItTakes(option) +
                       "; " + HelpHint(app, command) + " shows examples";
    }
    // A value given to a flag (--exact=maybe): CLI11 says "Could not convert: --exact = maybe".
    std::string what = error.what();
    const std::string convert = "Could not convert: ", between = " = ";
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr && what.starts_with(convert) &&
        what.find(between) != std::string::npos) {
        size_t at = what.find(between);
        return where + what.substr(convert.size(), at - convert.size()) + ": " + kFlagTakesNoValue + "; got " +
               DescribeJson(Json(what.substr(at + between.size())));
    }
    // A message that starts with the option's name: "--trace: 1 required FILE missing",
    // or a validator's "--frames: expected ...".
    std::string name = what.substr(0, what.find(':'));
    const CLI::Option* option = command->get_option_no_throw(name);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && option != nullptr && option->get_positional())
        return where + "takes at most " + Counted(static_cast<size_t>(option->get_expected_max()), "file") + " (" +
               option->get_description() + "); " + HelpHint(app, command) + " says what it takes";
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && option != nullptr)
        return where + ShownName(option) + ": expected " + option->get_type_name() + " after it (" + option->get_description() + ")";
    return where + what;
}

// The exit status: 0, or 1 when tune --strict finds a goal missed.
int Dispatch(const CLI::App& app, Parsed& p, Console& console) {
    if (p.simCommand->parsed()) {
        if (p.framesOption->count() > 0) p.sim.frames = p.frames;
        RunSimCommand(p.sim, console);
    } else if (p.tuneCommand->parsed()) {
        if (!RunTuneCommand(p.tune, console) && p.tune.strict) return kExitContent;
    } else if (p.explainCommand->parsed()) {
        std::vector<double> speeds;
        for (const std::string& text : p.explainSpeeds) {
            double speed = 0;
            if (!tuning::ReadQuantity(tuning::Quantity::Speed, text.c_str(), &speed))
                throw UsageError("explain: --speed: expected " +
                                 std::string(tuning::kQuantities[static_cast<int>(tuning::Quantity::Speed)].expected) +
                                 ", got " + Shortened(text));
            speeds.push_back(speed);
        }
        console.out += ExplainText(p.explainPaths, speeds);
    } else if (p.inspectCommand->parsed()) {
        console.out += InspectText(p.input);
    } else if (p.blockCommand->parsed()) {
        console.out += RunBlockCommand(p.input, p.output);
    } else if (p.scriptCommand->parsed()) {
        console.out += RunScriptCommand(p.input, p.output);
    } else if (p.replayCommand->parsed()) {
        console.out += RunReplayCommand(p.input, p.output);
    } else if (p.helpCommand->parsed()) {
        const CLI::App* topic = p.helpTopic.empty() ? &app : FindCommand(app, p.helpTopic);
        if (topic == nullptr) throw UsageError("help: " + UnknownCommand(app, p.helpTopic));
        console.out += Help(app, topic);
    } else {
        throw UsageError(std::string("no command given; expected one of ") + Listed(CommandNames(app)) + " (" + kProgram +
                         " help says what each does)");
    }
    return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, Console& console) {
    CLI::App app{"torvane: fly the Torvane movement frame by frame, explain its settings in pixels, seconds and degrees, "
                 "and read and write its files",
                 kProgram};
    Parsed parsed;
    Declare(app, parsed);
    if (args.size() >= 2 && !args[1].empty() && args[1][0] != '-' && FindCommand(app, args[1]) == nullptr) {
        console.err += OneLine(std::string(kProgram) + ": " + UnknownCommand(app, args[1])) + "\n";
        return kExitUsage;
    }
    // tune's goal options take exactly the parts their forms name, before the
    // parser sees the rest (it would take a file after a goal as its value).
    std::vector<std::string> rest = args;
    if (args.size() >= 2 && args[1] == parsed.tuneCommand->get_name()) {
        TakenGoals taken = TakeGoalArguments(args, 2);
        rest = std::move(taken.rest);
        parsed.tune.goals = std::move(taken.goals);
        parsed.tune.prefer = std::move(taken.prefer);
        parsed.tune.tolerance = std::move(taken.tolerance);
        parsed.tune.faults = std::move(taken.faults);
    }
    std::vector<const char*> argv;
    for (const std::string& arg : rest) argv.push_back(arg.c_str());
    const CLI::App* command = &app;
    try {
        try {
            app.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::CallForHelp&) {
            console.out += Help(app, GivenCommand(app));
            return 0;
        } catch (const CLI::CallForVersion& version) {
            console.out += std::string(version.what()) + "\n";
            return 0;
        } catch (const CLI::ParseError& error) {
            // An unknown option explains an error that follows from it (a file
            // missing because a mistyped option took its place): name it first.
            command = GivenCommand(app);
            auto extra = LeftOver(app, command);
            throw UsageError(extra ? Unexpected(app, extra->first, extra->second) : ParseErrorMessage(app, command, error));
        }
        command = GivenCommand(app);
        if (auto extra = LeftOver(app, command)) throw UsageError(Unexpected(app, extra->first, extra->second));
        return Dispatch(app, parsed, console);
    } catch (const UsageError& error) {
        console.err += OneLine(std::string(kProgram) + ": " + error.what()) + "\n";
        return kExitUsage;
    } catch (const InputErrors& errors) {
        for (const std::string& message : errors.messages()) console.err += OneLine(std::string(kProgram) + ": " + message) + "\n";
        return kExitContent;
    } catch (const InputError& error) {
        console.err += OneLine(std::string(kProgram) + ": " + error.what()) + "\n";
        return kExitContent;
    } catch (const std::bad_alloc&) {
        console.err += std::string(kProgram) + ": out of memory\n";
        return kExitContent;
    }
    return 0;
}
