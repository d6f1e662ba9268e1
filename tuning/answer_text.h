// The answer in words, from the goals format's texts (formats::answer_texts::,
// from formats/author_formats.toml):
// each goal as the author asked for it, what the settings give, the verdict, and
// each conflict with its reason, its numbers and what each goal would give if it
// won. The command line prints these; the page shows the same words.
#pragma once
#include "tuning/conflicts.h"
#include "tuning/text_buffer.h"

namespace tuning {

// "climbing 15 px/s² with thrust held against gravity"
void WriteGoal(TextBuffer* out, const Goal& goal);
// The goal's key as the format names it in a sentence: "climb", "half turn in".
void WriteGoalName(TextBuffer* out, const Goal& goal);
// What the settings give for it: "19.2 px/s²", "1 s (60 frames)".
void WriteMeasured(TextBuffer* out, const Goal& goal, const Outcome& outcome);
// "met", "misses: +4.2 px/s² (28% over)", "as stated", ...
void WriteVerdict(TextBuffer* out, const Goal& goal, const Outcome& outcome);
// A conflict's reason, with its numbers.
void WriteConflictReason(TextBuffer* out, const Goals& goals, const Conflict& conflict);
// For a conflict of several goals: what each gives with the answer's settings,
// the closest compromise ...
void WriteCompromise(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict);
// ... how that compromise shares the miss, so the author sees what --prefer
// would change ...
void WriteShare(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict);
// ... and what goal `winner` (0 .. goalCount - 1) winning would give, as one
// change to the winners asked for (conflicts.h's Alternative): its goals, and
// every other goal whose figure that changes; nothing where no figure changes.
void WriteIfWins(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict, int32_t winner);

// Where the bound on the answer's work stopped it, in one line; nothing when it did not.
void WriteWorkNote(TextBuffer* out, const Answer& answer);

}  // namespace tuning
