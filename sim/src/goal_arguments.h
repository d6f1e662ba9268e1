// tune's goal options as the author meant them, taken out of the command line
// before the rest is parsed: each option takes exactly the parts its form names
// ("--reach SPEED TIME [HEADING]"), so a file after it is never read as a goal's
// value, and a number with its unit given apart ("0.6 s") is one value; so is
// --tolerance's ("5 %").
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/src/goals_input.h"

// What a flag given a value (--hover-idle=yes) is told, tune's goal and every command's flag alike.
inline constexpr const char* kFlagTakesNoValue = "a flag, which takes no value";

struct TakenGoals {
    std::vector<std::string> rest;     // the arguments left for the command line's parser
    std::vector<GoalArguments> goals;  // in the goals format's order, each key's in the order given
    std::vector<std::string> prefer;
    std::optional<std::string> tolerance;
    std::vector<std::string> faults;   // what could not be taken, each a message
};

// The goal options, --tolerance and --prefer among args[from..]; the arguments before
// `from` (the program, the command) and after "--" stay as they are.
TakenGoals TakeGoalArguments(const std::vector<std::string>& args, size_t from);
