// Goals for `torvane tune`, from a goals file and from the command line, into the
// tuning's Goals through its reader (tuning/goal_reader.h), which the page uses
// too. Bad values throw InputError naming the field or the option, what it
// takes and what it got.
#pragma once
#include <string>
#include <vector>

#include "tools/json/json_input.h"
#include "tuning/goals.h"

// One goal option as given on the command line: its goal key and its values.
struct GoalArguments {
    int32_t key;
    std::vector<std::string> parts;
    std::string fault;  // why the command line could not take the goal: the message, read as a bad value
};

// A goals file's goals as written: each goal read, with the texts of its parts,
// the tolerance's text ('' when the file gives none), and the key of every goal
// the file asks for, read or not.
struct GoalsAsWritten {
    std::vector<GoalArguments> goals;
    std::string tolerance;
    std::vector<int32_t> asked;
};

// A goals file's goals (its parsed JSON), in the format's order, then its
// tolerance and the goals it prefers. `path` starts every message (none when
// empty). `asWritten`, when given, gets the texts read.
void ReadGoalsFile(const std::string& path, const Json& json, tuning::Goals* goals, std::vector<std::string>* preferred,
                   GoalsAsWritten* asWritten = nullptr);

// A command-line goal; `option` names it in messages ("--climb").
void AddGoalArguments(const GoalArguments& arguments, tuning::Goals* goals);
// A goal option's form for messages: "--reach SPEED TIME [HEADING]".
std::string Form(const std::string& where, const tuning::GoalKey& entry);
void ReadToleranceText(const std::string& where, const std::string& text, tuning::Goals* goals);
// Marks the goals of each key as winning; a name that is no goal asked for is an
// error, each one's message at once. `asked`, when given, holds the key of every
// goal asked for, read or not (a goal badly written is still asked for), else
// the goals read are.
void PreferGoals(const std::string& where, const std::vector<std::string>& keys, tuning::Goals* goals,
                 const std::vector<int32_t>* asked = nullptr);
