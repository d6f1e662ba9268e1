// tune.wasm: the tuning for the playground's Goals panel, the very code `torvane
// tune` runs. The page writes a goal's parts as NUL-separated texts into the
// text buffer and adds the goal by its key (its place in the goals format's
// table), then asks for the answer: the settings as a block, each goal's
// measured figure and verdict, each conflict, and their words.
#include "torvane/settings.h"
#include "tuning/answer_text.h"
#include "tuning/goal_reader.h"

using torvane::EncodeSettingsBlock;

#define TORVANE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using namespace tuning;

namespace {

constexpr int32_t kTextSize = 8192;
char input[kTextSize];
char output[kTextSize];
uint8_t block[kSettingsBlockSize];
Goals goals;
Answer answer;
ReadResult lastRead;

// The parts the page wrote: their lengths in partLengths and their texts one
// after another in the input buffer, each ended by a NUL. A part whose length
// does not fit in what is left of the buffer is left empty with its length
// kept, so the reader refuses it rather than taking the part cut short.
int32_t partLengths[formats::kMaxGoalParts];
const char kEmpty[] = "";

void SplitParts(int32_t count, const char** parts) {
    int32_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = partLengths[i];
        bool fits = length >= 0 && length < kTextSize - at && input[at + length] == '\0';
        parts[i] = fits ? input + at : kEmpty;
        if (fits) at += length + 1;
        else at = kTextSize;
    }
}

bool ValidGoal(int32_t goal) { return goal >= 0 && goal < goals.count; }
bool ValidConflict(int32_t conflict) { return conflict >= 0 && conflict < answer.conflictCount; }

// Runs `write` into the output buffer and returns the text's length.
template <typename Write>
int32_t Written(Write write) {
    TextBuffer buffer{output, kTextSize};
    output[0] = '\0';
    write(&buffer);
    return buffer.length;
}

}  // namespace

TORVANE_EXPORT(TextInput) char* TextInput() { return input; }
TORVANE_EXPORT(TextOutput) const char* TextOutput() { return output; }
TORVANE_EXPORT(TextSize) int32_t TextSize() { return kTextSize; }
// Room for the lengths in bytes of the parts GoalsAdd and GoalsSetTolerance read.
TORVANE_EXPORT(TextPartLengths) int32_t* TextPartLengths() { return partLengths; }

// ---- Goals ---------------------------------------------------------------------

TORVANE_EXPORT(GoalsClear) void GoalsClear() {
    goals = Goals{};
    answer = Answer{};
}

// Adds goal `key` from `partCount` texts in the input buffer, with their
// lengths in TextPartLengths (a NUL inside a part refuses it). Returns a
// ReadStatus (0 for success); GoalsFaultPart and GoalsFaultQuantity say more.
TORVANE_EXPORT(GoalsAdd) int32_t GoalsAdd(int32_t key, int32_t partCount) {
    if (key < 0 || key >= kGoalKeyCount || partCount < 0 || partCount > formats::kMaxGoalParts) return static_cast<int32_t>(ReadStatus::ExtraPart);
    const char* parts[formats::kMaxGoalParts];
    SplitParts(partCount, parts);
    lastRead = AddGoal(&goals, key, parts, partCount, partLengths);
    return static_cast<int32_t>(lastRead.status);
}

// The tolerance from the first text in the input buffer, as GoalsAdd answers.
TORVANE_EXPORT(GoalsSetTolerance) int32_t GoalsSetTolerance() {
    const char* parts[1];
    SplitParts(1, parts);
    lastRead = ReadTolerance(&goals, parts[0], partLengths[0]);
    return static_cast<int32_t>(lastRead.status);
}

TORVANE_EXPORT(GoalsFaultPart) int32_t GoalsFaultPart() { return lastRead.part; }
TORVANE_EXPORT(GoalsFaultQuantity) int32_t GoalsFaultQuantity() { return static_cast<int32_t>(lastRead.quantity); }

// What the author may have meant by the text in the input buffer, a value of
// quantity `quantity`, into the output buffer; the result is the length (0: nothing close).
TORVANE_EXPORT(SuggestQuantity) int32_t SuggestQuantity(int32_t quantity) {
    if (quantity < 0 || quantity >= static_cast<int32_t>(sizeof kQuantities / sizeof kQuantities[0])) return 0;
    return Written([&](TextBuffer* out) { tuning::SuggestQuantity(static_cast<Quantity>(quantity), input, out); });
}

TORVANE_EXPORT(GoalsPrefer) void GoalsPrefer(int32_t key) {
    if (key >= 0 && key < kGoalKeyCount) PreferKey(&goals, key);
}

TORVANE_EXPORT(GoalCount) int32_t GoalCount() { return goals.count; }
TORVANE_EXPORT(GoalKey) int32_t GoalKey(int32_t goal) { return ValidGoal(goal) ? goals.goal[goal].key : -1; }

// ---- The answer ----------------------------------------------------------------

// Solves the goals; returns the number of conflicts.
TORVANE_EXPORT(Tune) int32_t Tune() {
    AnswerGoals(goals, &answer);
    EncodeSettingsBlock(answer.solution.settings, block);
    return answer.conflictCount;
}

// The answer's settings as the 41-byte block LoadBlock reads.
TORVANE_EXPORT(AnswerBlock) const uint8_t* AnswerBlock() { return block; }

TORVANE_EXPORT(GoalMeasured) double GoalMeasured(int32_t goal) {
    return ValidGoal(goal) ? answer.solution.outcome[goal].measured : 0;
}
TORVANE_EXPORT(GoalMet) int32_t GoalMet(int32_t goal) { return ValidGoal(goal) && Met(answer.solution.outcome[goal]) ? 1 : 0; }

// Goal texts, into the output buffer; the result is the length. `which`: 0 the
// goal as asked, 1 its name, 2 what the settings give, 3 the verdict.
TORVANE_EXPORT(GoalText) int32_t GoalText(int32_t goal, int32_t which) {
    if (!ValidGoal(goal)) return 0;
    const Goal& g = goals.goal[goal];
    const Outcome& o = answer.solution.outcome[goal];
    return Written([&](TextBuffer* out) {
        if (which == 0) WriteGoal(out, g);
        if (which == 1) WriteGoalName(out, g);
        if (which == 2) WriteMeasured(out, g, o);
        if (which == 3) WriteVerdict(out, g, o);
    });
}

// Where the bound on the answer's work stopped it, one line into the output
// buffer (empty when it did not); the result is the length.
TORVANE_EXPORT(AnswerWorkNote) int32_t AnswerWorkNote() {
    return Written([&](TextBuffer* out) { WriteWorkNote(out, answer); });
}

TORVANE_EXPORT(ConflictGoalCount) int32_t ConflictGoalCount(int32_t conflict) {
    return ValidConflict(conflict) ? answer.conflict[conflict].goalCount : 0;
}
TORVANE_EXPORT(ConflictGoal) int32_t ConflictGoal(int32_t conflict, int32_t member) {
    if (!ValidConflict(conflict) || member < 0 || member >= answer.conflict[conflict].goalCount) return -1;
    return answer.conflict[conflict].goal[member];
}

// Conflict texts, into the output buffer; `which`: 0 the reason, 1 the
// compromise, -1 how it shares the miss, 2 + m what goal m of the conflict
// winning would give.
TORVANE_EXPORT(ConflictText) int32_t ConflictText(int32_t conflict, int32_t which) {
    if (!ValidConflict(conflict)) return 0;
    const Conflict& c = answer.conflict[conflict];
    return Written([&](TextBuffer* out) {
        if (which == 0) WriteConflictReason(out, goals, c);
        if (which == 1 && c.goalCount > 1) WriteCompromise(out, goals, answer, c);
        if (which == -1 && c.goalCount > 1) WriteShare(out, goals, answer, c);
        if (which >= 2 && which - 2 < c.goalCount) WriteIfWins(out, goals, answer, c, which - 2);
    });
}
