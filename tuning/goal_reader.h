// Goals as an author writes them, into Goals: a goal's key (a goals file's name
// or the command line's option) and the texts of its parts, such as "15px/s2",
// "1s", "hover" or a bare "10". The command line, the goals file reader and the
// page all come through here, so a value means the same everywhere.
#pragma once
#include <stdint.h>

#include "tuning/goals.h"
#include "tuning/text_buffer.h"

namespace tuning {

enum class ReadStatus : uint8_t {
    Ok,
    BadValue,     // the part is no value of its quantity: kQuantities[quantity].expected says what it takes
    MissingPart,  // fewer parts than the goal needs
    ExtraPart,    // more than it takes
    Twice,        // a goal that does not repeat, given again
    TooMany,      // more than kMaxGoals goals
    NoLimit,      // a limit's sign (<=, >=) on a part that is no measured figure, or before a word or a bare setting
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    int32_t part = -1;                     // the part at fault
    Quantity quantity = Quantity::Time;  // what that part takes
};

// A value of a quantity as the goals format writes it, in the quantity's unit
// (a speed in px/s, a time in frames); false when the text is not one.
bool ReadQuantity(Quantity quantity, const char* text, double* value);

// What the author may have meant by a text that is no value of the quantity:
// a bare number with the quantity's unit ("1" -> "1s"), or the number with the
// closest spelling of a unit ("0.6sex" -> "0.6sec"). False when nothing is close.
bool SuggestQuantity(Quantity quantity, const char* text, TextBuffer* out);

// The goal key whose file name (or option name) is `name`; -1 for none.
int32_t GoalKeyOfName(const char* name);
int32_t GoalKeyOfOption(const char* option);

// Adds goal `key` (an index into kGoalKeys) from its parts' texts; a flag goal
// (hoverIdle) has none. `lengths`, when the caller knows them, are the parts'
// lengths in bytes: a part with a NUL before its end ("1s\0junk") is no value,
// though its text as the reader sees it would end at the NUL and read as "1s".
ReadResult AddGoal(Goals* goals, int32_t key, const char* const* parts, int32_t partCount, const int32_t* lengths = nullptr);
// Part `part` of goal `key` judged alone, as AddGoal judges it (Ok, BadValue or
// NoLimit), so that a caller can name every bad part of a goal, not the first only.
ReadResult ReadPart(int32_t key, int32_t part, const char* text, int32_t length = -1);
ReadResult ReadTolerance(Goals* goals, const char* text, int32_t length = -1);
// Marks every goal of key `key` as winning conflicts (goals added later too: call
// it last); with `which` >= 0 only the one given in that place among the goals
// of its key (counted from 0). False when there is no such goal.
bool PreferKey(Goals* goals, int32_t key, int32_t which = -1);

}  // namespace tuning
