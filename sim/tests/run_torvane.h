// Runs the torvane command line in-process, as a shell would run the program.
#pragma once
#include <string>
#include <vector>

#include "sim/src/cli.h"

struct Ran {
    int status;
    std::string out, err;
};

inline Ran Torvane(std::vector<std::string> args) {
    args.insert(args.begin(), "torvane");
    Console console;
    int status = RunCommandLine(args, console);
    return {status, console.out, console.err};
}
