// Runs the torvane command line in-process, as a shell would run the program.
#pragma once
#include <string>
#include <vector>

#include "sim/src/cli.h"

struct Ran {
    int status;
    std::string out, err;
};

// Text with every run of blanks and line breaks made one blank, so that a phrase
// is found whatever the columns and the wrapping around it.
inline std::string Flattened(const std::string& text) {
    std::string flat;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n';
        if (!blank || (!flat.empty() && flat.back() != ' ')) flat += blank ? ' ' : c;
    }
    return flat;
}

inline Ran Torvane(std::vector<std::string> args) {
    args.insert(args.begin(), "torvane");
    Console console;
    int status = RunCommandLine(args, console);
    return {status, console.out, console.err};
}
