// The torvane command line, callable in-process: the arguments in, the exit status
// and everything it would print out. Exit status 0 for success, 1 for bad content
// (a scenario, a settings file, a block, a file that cannot be read or written),
// 2 for a bad command line.
#pragma once
#include <string>
#include <vector>

#include "sim/src/commands.h"

// args[0] is the program's name, as in main's argv.
int RunCommandLine(const std::vector<std::string>& args, Console& console);
