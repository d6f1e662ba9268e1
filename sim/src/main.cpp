// torvane: run movement scenarios, lower them to host scripts and replay those,
// and read or write the movement's stored files.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "hostscript/json_input.h"
#include "sim/src/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"torvane: simulate the Torvane movement frame by frame, and inspect its files"};
    app.require_subcommand(1);

    std::string input, output;
    SimOptions sim;
    int frames = 0;

    CLI::App* simCommand = app.add_subcommand("sim", "run a scenario; with no output option, print a summary");
    simCommand->add_option("scenario", sim.scenarioPath, "scenario JSON")->required()->check(CLI::ExistingFile);
    simCommand->add_option("--trace", sim.tracePath, "write one row per frame to FILE.csv or FILE.json");
    simCommand->add_option("--plot", sim.plotPath, "draw the path to FILE.svg");
    CLI::Option* framesOption =
        simCommand->add_option("--frames", frames, "frames to run, instead of the scenario's")->check(CLI::Range(1, static_cast<int>(kMaxScenarioFrames)));

    CLI::App* inspectCommand = app.add_subcommand("inspect", "decode a 41-byte settings block or a 104-byte saved state");
    inspectCommand->add_option("file", input, "the file")->required()->check(CLI::ExistingFile);

    CLI::App* blockCommand = app.add_subcommand("block", "encode settings JSON as a 41-byte settings block");
    blockCommand->add_option("settings", input, "settings JSON")->required()->check(CLI::ExistingFile);
    blockCommand->add_option("-o,--output", output, "block file to write")->required();

    CLI::App* scriptCommand = app.add_subcommand("script", "lower a scenario to a host script");
    scriptCommand->add_option("scenario", input, "scenario JSON")->required()->check(CLI::ExistingFile);
    scriptCommand->add_option("-o,--output", output, "host script to write")->required();

    CLI::App* replayCommand = app.add_subcommand("replay", "execute a host script natively and write its replay result");
    replayCommand->add_option("script", input, "host script JSON")->required()->check(CLI::ExistingFile);
    replayCommand->add_option("-o,--output", output, "replay result to write")->required();

    CLI11_PARSE(app, argc, argv);
    try {
        if (simCommand->parsed()) {
            if (framesOption->count() > 0) sim.frames = frames;
            RunSimCommand(sim);
        } else if (inspectCommand->parsed()) {
            RunInspectCommand(input);
        } else if (blockCommand->parsed()) {
            RunBlockCommand(input, output);
        } else if (scriptCommand->parsed()) {
            RunScriptCommand(input, output);
        } else if (replayCommand->parsed()) {
            RunReplayCommand(input, output);
        }
    } catch (const InputError& error) {
        std::fprintf(stderr, "torvane: %s\n", error.what());
        return 1;
    }
    return 0;
}
