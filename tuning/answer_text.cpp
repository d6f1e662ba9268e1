/*
 * Turns goals, measured outcomes and conflicts into sentences appended to the caller's TextBuffer.
 * Each writer renders its values into Pieces on the stack, points named Slots at their text, and
 * has Fill put them into a template chosen by the goal's kind, the verdict or the conflict's
 * relation. Measured figures of searched goals first pass through Shown, so rounding noise never
 * reaches the reader. The code shares constant tables only; the conflict writers read numbers that
 * AnswerGoals must have stored in the Answer beforehand, and their meaning depends on the
 * relation.
 */
#include "tuning/answer_text.h"

#include "formats/author_units.h"
#include "tuning/plain_math.h"

namespace tuning {
namespace {

using formats::Unit;
using formats::Word;

// A value rendered on its own, for a slot of a template.
struct Piece {
    char text[256];  // room for a compromise's outcomes of four goals
    // The buffer writes into this object's own array, so a Piece is filled and read where it
    // stands: a copy's buffer would still point at the original's text. Slots point into that text
    // too, so a Piece must outlive the Fill that uses it.
    TextBuffer buffer{text, sizeof text};
};

// Indexed by the number of the GoalKind, so the entries must keep the enum's order. GoalText
// overrides some of them for exact goals and stated settings.
const char* const kGoalTexts[kGoalKindCount] = {
    formats::answer_texts::goals::HalfTurn,         formats::answer_texts::goals::Turn,         formats::answer_texts::goals::TurnRate,     formats::answer_texts::goals::StepTime,     formats::answer_texts::goals::Gravity,
    formats::answer_texts::goals::GravityDirection, formats::answer_texts::goals::Climb,        formats::answer_texts::goals::HoverIdle,    formats::answer_texts::goals::Sideways,
    formats::answer_texts::goals::Sink,             formats::answer_texts::goals::Reach,        formats::answer_texts::goals::StopTime,     formats::answer_texts::goals::StopDistance,
    formats::answer_texts::goals::TopSpeed,         formats::answer_texts::goals::InitialSpeed, formats::answer_texts::goals::InitialDirection,
    formats::answer_texts::goals::Deceleration,     formats::answer_texts::goals::ThrusterButton, formats::answer_texts::goals::Player,
};
static_assert(sizeof kGoalTexts / sizeof kGoalTexts[0] == kGoalKindCount);

// Indexed by the number of the Heading: up, sideways, down.
const char* const kHeadingTexts[] = {formats::answer_texts::headings::up, formats::answer_texts::headings::sideways, formats::answer_texts::headings::down};

// Indexed by the number of the Relation. This is the starting pattern only: PutReason swaps it for
// a more specific one in some cases.
const char* const kConflictTexts[kRelationCount] = {
    formats::answer_texts::conflicts::WholeNumbers,           formats::answer_texts::conflicts::OutOfReach,        formats::answer_texts::conflicts::TurnFrames,
    formats::answer_texts::conflicts::NoTopSpeed,
    formats::answer_texts::conflicts::NeverStops,             formats::answer_texts::conflicts::StatedSetting,     formats::answer_texts::conflicts::PushIsClimbPlusGravity,
    formats::answer_texts::conflicts::SinkFollowsThrust,      formats::answer_texts::conflicts::OneRotationSpeed,  formats::answer_texts::conflicts::OneDeceleration,
    formats::answer_texts::conflicts::Shared,
};

// Special wordings come before the table: an exact goal wins over everything, then three kinds
// that read differently when stated as settings. A setting of another kind falls through to its
// ordinary text.
const char* GoalText(const Goal& goal) {
    if (goal.exact) return formats::answer_texts::goals::Hover;
    if (goal.isSetting && goal.kind == GoalKind::Gravity) return formats::answer_texts::goals::GravitySetting;
    if (goal.isSetting && goal.kind == GoalKind::InitialSpeed) return formats::answer_texts::goals::InitialSpeedSetting;
    if (goal.isSetting && goal.kind == GoalKind::Deceleration) return formats::answer_texts::goals::DecelerationSetting;
    return kGoalTexts[static_cast<int>(goal.kind)];
}

Unit UnitOf(GoalKind kind) { return formats::kKindUnits[static_cast<int>(kind)]; }

// Compares doubles exactly, so only a value equal to the table's finds its word; 24 may read
// "down" where 24.5 has none. Null tells the caller to print the number instead.
const char* WordOf(const Word* words, int32_t count, double value) {
    for (int32_t w = 0; w < count; ++w)
        if (words[w].value == value) return words[w].text;
    return nullptr;
}

// A value in a unit: "14.4 px/s²", "1 s", "24 (down)"; "+4.2 px/s²" with a
// sign. Times count frames; `measured` times name their frames too.
void PutValue(TextBuffer* out, Unit unit, double value, bool measured, bool withSign = false) {
    Piece number;
    // Times are held in frames and read in seconds, so 60 frames give "1"; other units print the
    // value as it is.
    PutFigure(&number.buffer, unit == Unit::Time ? units::SecondsOfFrames(value) : value, withSign);
    // The cases below fill these slots by position: 1 is the frames, 2 is the word. Reordering the
    // list would put the text under the wrong name.
    Slot slots[] = {{"value", number.text}, {"frames", ""}, {"word", ""}};
    Piece frames;
    switch (unit) {
        case Unit::Time:
            // Only a measured time strictly beyond one hour is replaced by a fixed text. A target
            // that long is still printed as the author asked for it.
            if (measured && value > units::FramesOfSeconds(60 * 60)) return Put(out, formats::answer_texts::units::measuredBeyondHour);
            PutFigure(&frames.buffer, value);
            slots[1].text = frames.text;
            // One frame needs its own template for the singular.
            if (measured && value == 1) return Fill(out, formats::answer_texts::units::measuredTimeOneFrame, slots, 3);
            return Fill(out, measured ? formats::answer_texts::units::measuredTime : formats::answer_texts::units::time, slots, 3);
        case Unit::Rate: return Fill(out, formats::answer_texts::units::rate, slots, 3);
        case Unit::Acceleration: return Fill(out, formats::answer_texts::units::acceleration, slots, 3);
        case Unit::Speed: return Fill(out, formats::answer_texts::units::speed, slots, 3);
        case Unit::Distance: return Fill(out, formats::answer_texts::units::distance, slots, 3);
        case Unit::Direction: {
            // The words and their count come from two tables, which must agree. A direction
            // without a word is printed as a bare number.
            const char* word = WordOf(formats::kDirectionWords, kQuantities[static_cast<int>(Quantity::Direction)].wordCount, value);
            if (word == nullptr) return Put(out, number.text);
            slots[2].text = word;
            return Fill(out, formats::answer_texts::units::direction, slots, 3);
        }
        case Unit::Button: {
            const char* word = WordOf(formats::kButtonWords, kQuantities[static_cast<int>(Quantity::Button)].wordCount, value);
            // The word replaces the number here, while a direction shows both.
            return Put(out, word != nullptr ? word : number.text);
        }
        case Unit::Player: return Put(out, number.text);
        case Unit::Angle: return Fill(out, formats::answer_texts::units::angle, slots, 3);
    }
}

// A measured figure, or its difference from the goal, as an author reads it:
// within a ten-thousandth of the least difference the goal counts it is the
// doubles' rounding (thrust 0 across gravity pushes -2.6e-7 px/s²), and 0.
constexpr double kNoiseShare = 1e-4;

double Shown(const Goal& goal, double value) {
    // The comparison is strict and scales with the goal: where the least noticed difference is
    // 0.1, anything nearer to 0 than 0.00001 shows as 0, so -2.6e-7 does too.
    return Abs(value) < kNoiseShare * NoticedDifference(goal) ? 0 : value;
}

void PutGoalValue(TextBuffer* out, const Goal& goal, double value, bool measured) {
    // A stated setting is a number on the setting's own scale, so it gets neither a unit nor the
    // rounding of Shown.
    if (goal.isSetting) return PutFigure(out, value);
    PutValue(out, UnitOf(goal.kind), measured ? Shown(goal, value) : value, measured);
}

// The goal's own value as the author asked: "40 px/s²", or "at most 40 px/s²".
void PutTarget(TextBuffer* out, const Goal& goal) {
    if (!IsLimit(goal)) return PutGoalValue(out, goal, goal.target, false);
    Piece value;
    PutGoalValue(&value.buffer, goal, goal.target, false);
    const Slot slots[] = {{"value", value.text}};
    Fill(out, goal.bound == Bound::AtMost ? formats::answer_texts::limits::atMost : formats::answer_texts::limits::atLeast,
         slots, 1);
}

// "climb", "push across": the goal key's label, lower case first.
void PutName(TextBuffer* out, const Goal& goal) {
    const char* label = kGoalKeys[goal.key].label;
    // Lowers an ASCII capital only and steps past it, so that the Put below writes just the rest
    // of the label.
    if (*label >= 'A' && *label <= 'Z') PutCharacter(out, static_cast<char>(*label++ - 'A' + 'a'));
    Put(out, label);
}

// The goal's name, with its place among goals of its name when there are
// several ("stop[1]", counted from 0 as a goals file's list and --prefer count).
void PutNameOf(TextBuffer* out, const Goals& goals, int32_t g) {
    PutName(out, goals.goal[g]);
    // Goals are matched by key, not by kind. With the keys climb, stop, stop, the last goal finds
    // one stop before it and two in all, giving "stop[1]"; climb is alone and gets no brackets.
    int32_t place = 0, count = 0;
    for (int32_t i = 0; i < goals.count; ++i) {
        if (goals.goal[i].key != goals.goal[g].key) continue;
        place += i < g ? 1 : 0;
        ++count;
    }
    if (count < 2) return;
    PutCharacter(out, '[');
    PutInteger(out, place);
    PutCharacter(out, ']');
}

// "climb 19.2 px/s², push across 43.2 px/s²" from one measured figure per goal.
void PutOutcomes(TextBuffer* out, const Goals& goals, const Conflict& conflict, const double* measured) {
    // `measured` is indexed by the place in the conflict, not by the goal's index in `goals`, and
    // must hold goalCount figures.
    for (int32_t m = 0; m < conflict.goalCount; ++m) {
        const Goal& goal = goals.goal[conflict.goal[m]];
        Piece name, value;
        PutNameOf(&name.buffer, goals, conflict.goal[m]);
        PutGoalValue(&value.buffer, goal, measured[m], true);
        const Slot slots[] = {{"goal", name.text}, {"measured", value.text}};
        if (m > 0) Put(out, ", ");
        Fill(out, formats::answer_texts::conflicts::outcome, slots, 2);
    }
}

void PutFieldName(TextBuffer* out, int32_t field) {
    // A field outside the table writes nothing, so PutReason can call this without checking
    // whether the conflict names a setting.
    if (field >= 0 && field < contract::kSettingsFieldCount) Put(out, contract::kSettingsFields[field].name);
}

// The reason, filled with the conflict's numbers.
void PutReason(TextBuffer* out, const Goals& goals, const Conflict& conflict) {
    // Needs a conflict with at least one goal. The low, high and target figures all belong to this
    // first goal and are printed in its unit, even when the conflict has several goals.
    const Goal& first = goals.goal[conflict.goal[0]];
    Piece setting, low, high, lowMeasured, highMeasured, target, n[8], alsoSetting, also;
    PutFieldName(&setting.buffer, conflict.field);
    PutInteger(&low.buffer, conflict.low);
    PutInteger(&high.buffer, conflict.high);
    PutGoalValue(&lowMeasured.buffer, first, conflict.lowMeasured, true);
    PutGoalValue(&highMeasured.buffer, first, conflict.highMeasured, true);
    PutTarget(&target.buffer, first);
    // What each number means depends on the relation, as the Finder in conflicts.cpp stored it;
    // the cases below must follow that order.
    const double* x = conflict.number;
    const char* pattern = kConflictTexts[static_cast<int>(conflict.relation)];
    switch (conflict.relation) {
        case Relation::PushIsClimbPlusGravity:
            // x[0] is gravity's pull, x[1] the climb asked and x[2] the push across asked. With
            // 10, 15 and 40: the climb needs a push of 25, a push of 40 would climb at 30, the two
            // are 15 apart, and a pull of 25 would reconcile them.
            PutValue(&n[0].buffer, Unit::Acceleration, x[0], false);
            PutValue(&n[1].buffer, Unit::Acceleration, x[1], false);
            PutValue(&n[2].buffer, Unit::Acceleration, x[1] + x[0], false);
            PutValue(&n[3].buffer, Unit::Acceleration, x[2], false);
            PutValue(&n[4].buffer, Unit::Acceleration, x[2] - x[0], false);
            PutValue(&n[5].buffer, Unit::Acceleration, Abs(x[2] - x[1] - x[0]), false);
            // The pull of the whole setting named; past its ends, the pull asked.
            PutValue(&n[6].buffer, Unit::Acceleration, conflict.end == 0 ? units::PxPerSecond2OfPower(x[3]) : x[2] - x[1], false);
            // With end 0 this is the whole gravity setting found to meet the group; otherwise it
            // is the unrounded setting the two accelerations would need.
            PutFigure(&n[7].buffer, x[3]);
            // End -1 means that the push across is below the climb, which would need gravity under
            // 0; 1 means the need is beyond the setting's range; 2 means it lies within the range
            // but no whole setting was found to meet the group.
            if (conflict.end < 0) pattern = formats::answer_texts::conflicts::PushIsClimbPlusGravityBelow;
            if (conflict.end == 1) pattern = formats::answer_texts::conflicts::PushIsClimbPlusGravityBeyond;
            if (conflict.end == 2) pattern = formats::answer_texts::conflicts::PushIsClimbPlusGravityNoWhole;
            break;
        case Relation::OutOfReach:
            // End is 1 when the closest value is the top of the setting's range and -1 when it is
            // the bottom; 0 keeps the general pattern.
            if (conflict.end > 0) pattern = formats::answer_texts::conflicts::OutOfReachMost;
            if (conflict.end < 0) pattern = formats::answer_texts::conflicts::OutOfReachLeast;
            // Tested last because it overrides both patterns above: the closest answer is a pair
            // of settings, so the sentence must name both, with gravity's pull as x[0].
            if (conflict.alsoField >= 0) {
                pattern = formats::answer_texts::conflicts::OutOfReachTogether;
                PutFieldName(&alsoSetting.buffer, conflict.alsoField);
                PutInteger(&also.buffer, conflict.also);
                PutValue(&n[0].buffer, Unit::Acceleration, x[0], false);
            }
            break;
        case Relation::NeverStops:
            PutValue(&n[0].buffer, Unit::Acceleration, x[0], false);
            // x[1] is the deceleration that holds the object against gravity, a setting's number,
            // hence no unit.
            PutFigure(&n[1].buffer, x[1]);
            break;
        case Relation::NoTopSpeed:
            // The order is crossed on purpose: x[1] is the push and x[0] the frames to the cap,
            // while the slots below read the push from n[0] and the time from n[1].
            PutValue(&n[0].buffer, Unit::Acceleration, x[1], false);
            PutValue(&n[1].buffer, Unit::Time, x[0], true);
            // Written as a negated test so that anything but a positive push takes the wording for
            // an object that is not pushed.
            if (!(x[1] > 0)) pattern = formats::answer_texts::conflicts::NoTopSpeedStill;
            break;
        default: break;
    }
    // Several names share one Piece because each relation's template uses its own: "pull" and
    // "push" both read n[0], while "climb", "hold" and "capTime" read n[1]. A change to what a
    // case puts in n[] changes every name bound to it.
    const Slot slots[] = {
        {"setting", setting.text}, {"low", low.text},     {"high", high.text},         {"lowMeasured", lowMeasured.text},
        {"highMeasured", highMeasured.text},              {"target", target.text},     {"pull", n[0].text},
        {"climb", n[1].text},      {"climbPush", n[2].text}, {"across", n[3].text},     {"acrossClimb", n[4].text},
        {"apart", n[5].text},      {"neededPull", n[6].text}, {"neededSetting", n[7].text}, {"hold", n[1].text},
        {"push", n[0].text},       {"capTime", n[1].text},   {"measured", lowMeasured.text}, {"alsoSetting", alsoSetting.text}, {"also", also.text},
    };
    Fill(out, pattern, slots, sizeof slots / sizeof slots[0]);
}

}  // namespace

void WriteGoal(TextBuffer* out, const Goal& goal) {
    // Speed and angle are rendered for every goal, whether or not its text mentions them; the
    // template picks the slots it needs.
    Piece target, speed, angle;
    PutTarget(&target.buffer, goal);
    PutValue(&speed.buffer, Unit::Speed, goal.speed, false);
    PutValue(&angle.buffer, Unit::Angle, goal.angle, false);
    const Slot slots[] = {
        {"target", target.text},
        {"speed", speed.text},
        {"heading", kHeadingTexts[static_cast<int>(goal.heading)]},
        {"angle", angle.text},
    };
    Fill(out, GoalText(goal), slots, 4);
}

void WriteGoalName(TextBuffer* out, const Goal& goal) { PutName(out, goal); }

void WriteMeasured(TextBuffer* out, const Goal& goal, const Outcome& outcome) {
    PutGoalValue(out, goal, outcome.measured, true);
}

void WriteVerdict(TextBuffer* out, const Goal& goal, const Outcome& outcome) {
    // A stated setting is given, not searched, so it has no miss to report.
    if (goal.isSetting) return Put(out, formats::answer_texts::verdicts::stated);
    // With neither an event nor an estimate there is no figure to compare, so this must return
    // before the numbers below are made.
    if (!outcome.happens && !outcome.estimated) return Put(out, formats::answer_texts::verdicts::never);
    Piece measured, difference, share;
    PutGoalValue(&measured.buffer, goal, outcome.measured, true);
    // Shown is applied twice: first to the measured figure, so that the difference is taken from
    // what the reader sees, then to the difference itself. A measured 19.2 against a target of 15
    // gives +4.2.
    double off = Shown(goal, Shown(goal, outcome.measured) - goal.target);
    Unit unit = UnitOf(goal.kind);
    PutValue(&difference.buffer, unit, off, false, true);
    // A target of 0 has no percentage, and dividing by it must be avoided; the patterns without a
    // share serve that case.
    bool hasShare = goal.target != 0;
    if (hasShare) {
        // The share carries no sign, since the over and under patterns tell the side: 4.2 off a
        // target of 15 is 28%.
        PutFigure(&share.buffer, Abs(off) / Abs(goal.target) * 100);
        Put(&share.buffer, "%");
    }
    Piece step;
    // Rendered as a measured value so that a time step of a single frame gets the singular
    // wording.
    PutValue(&step.buffer, unit, NoticedDifference(goal), true);
    const Slot slots[] = {{"measured", measured.text}, {"difference", difference.text}, {"share", share.text},
                          {"step", step.text}};
    // The order of the tests decides the wording. A limit that is met comes before the "close"
    // patterns, because "at most 40" measured at 30 is 10 off its target and still simply met;
    // likewise the narrower "within least" case must precede the general one.
    const char* pattern;
    // Estimates are settled first, since the later patterns speak of something that did happen.
    // The rounding test that follows is relative above 1: for a target of 40 it allows 4e-8.
    if (!outcome.happens) pattern = Met(outcome) ? formats::answer_texts::verdicts::estimatedMet : formats::answer_texts::verdicts::estimated;
    else if (Abs(off) <= 1e-9 * Max(1, Abs(goal.target))) pattern = formats::answer_texts::verdicts::met;  // the doubles' rounding
    else if (IsLimit(goal) && Met(outcome)) pattern = formats::answer_texts::verdicts::met;  // anywhere on its side
    else if (Met(outcome) && hasShare && outcome.pastShare) pattern = formats::answer_texts::verdicts::closeWithinLeast;
    else if (Met(outcome)) pattern = hasShare ? formats::answer_texts::verdicts::close : formats::answer_texts::verdicts::closeNoShare;
    else pattern = !hasShare ? formats::answer_texts::verdicts::missNoShare : off > 0 ? formats::answer_texts::verdicts::over : formats::answer_texts::verdicts::under;
    Fill(out, pattern, slots, 4);
}

void WriteConflictReason(TextBuffer* out, const Goals& goals, const Conflict& conflict) { PutReason(out, goals, conflict); }

void WriteCompromise(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict) {
    double now[kMaxConflictGoals];
    // Moves from goal index to place in the conflict, as PutOutcomes expects: for a conflict of
    // goals 2 and 5, now[0] is the outcome of goal 2 and now[1] that of goal 5.
    for (int32_t m = 0; m < conflict.goalCount; ++m) now[m] = answer.solution.outcome[conflict.goal[m]].measured;
    Piece outcomes;
    PutOutcomes(&outcomes.buffer, goals, conflict, now);
    const Slot slots[] = {{"outcomes", outcomes.text}};
    Fill(out, formats::answer_texts::conflicts::compromise, slots, 1);
}

void WriteIfWins(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict, int32_t winner) {
    // `winner` is a place in the conflict, not a goal index; the goal itself is
    // conflict.goal[winner].
    const Alternative alternative = conflict.alternative[winner];
    if (alternative == Alternative::Same) return;  // the answer itself, said already
    Piece name, won;
    PutNameOf(&name.buffer, goals, conflict.goal[winner]);
    // ifWins holds one figure per member of the conflict, while ifWinsAll, read below, holds one
    // per goal of the file.
    PutOutcomes(&won.buffer, goals, conflict, conflict.ifWins[winner]);
    // Every other goal whose figure this alternative changes, named too.
    for (int32_t g = 0; g < goals.count; ++g) {
        bool member = false;
        for (int32_t m = 0; m < conflict.goalCount; ++m) member = member || conflict.goal[m] == g;
        double there = conflict.ifWinsAll[winner][g];
        // Members are already listed by PutOutcomes. FigureChanged has a tolerance, so a goal that
        // differs only by the doubles' rounding is not named.
        if (member || !FigureChanged(there, answer.solution.outcome[g].measured)) continue;
        Piece other, value;
        PutNameOf(&other.buffer, goals, g);
        PutGoalValue(&value.buffer, goals.goal[g], there, true);
        const Slot slots[] = {{"goal", other.text}, {"measured", value.text}};
        // No test for a first entry is needed: a conflict has at least one goal, so an outcome
        // already stands before this comma.
        Put(&won.buffer, ", ");
        Fill(&won.buffer, formats::answer_texts::conflicts::outcome, slots, 2);
    }
    const Slot slots[] = {{"outcomes", won.text}, {"goal", name.text}};
    // "Wins too" means other goals are already preferred, "wins not" that this one is and would
    // lose it, and the last that none is preferred.
    Fill(out,
         alternative == Alternative::WinsToo   ? formats::answer_texts::conflicts::winsToo
         : alternative == Alternative::WinsNot ? formats::answer_texts::conflicts::winsNot
                                               : formats::answer_texts::conflicts::wins,
         slots, 2);
}

void WriteShare(TextBuffer* out, const Goals& goals, const Answer& answer, const Conflict& conflict) {
    Piece shares, winners;
    // Preferred goals are gathered from the whole file, not just from this conflict, whereas the
    // shares below cover only the conflict's goals that are not preferred.
    for (int32_t g = 0; g < goals.count; ++g) {
        if (!goals.goal[g].preferred) continue;
        if (winners.buffer.length > 0) Put(&winners.buffer, ", ");
        PutNameOf(&winners.buffer, goals, g);
    }
    for (int32_t m = 0; m < conflict.goalCount; ++m) {
        const Goal& goal = goals.goal[conflict.goal[m]];
        const Outcome& outcome = answer.solution.outcome[conflict.goal[m]];
        if (goal.preferred) continue;
        // The length is tested rather than the index because skipped goals would otherwise leave a
        // leading comma.
        if (shares.buffer.length > 0) Put(&shares.buffer, ", ");
        PutNameOf(&shares.buffer, goals, conflict.goal[m]);
        Put(&shares.buffer, " ");
        if (Met(outcome)) {
            Put(&shares.buffer, formats::answer_texts::verdicts::met);
            continue;
        }
        // The same double rounding as in WriteVerdict, so that both give the same difference for a
        // goal.
        double off = Shown(goal, Shown(goal, outcome.measured) - goal.target);
        PutValue(&shares.buffer, UnitOf(goal.kind), off, false, true);
        if (goal.target != 0) {
            Put(&shares.buffer, " (");
            PutFigure(&shares.buffer, Abs(off) / Abs(goal.target) * 100);
            Put(&shares.buffer, "%)");
        }
    }
    const Slot slots[] = {{"shares", shares.text}, {"goals", winners.text}};
    // With no preferred goal the miss is shared by all. Otherwise the text names the winners, and
    // leaves out the shares when every goal of the conflict is itself preferred.
    const char* pattern = winners.buffer.length == 0  ? formats::answer_texts::conflicts::shared
                          : shares.buffer.length > 0 ? formats::answer_texts::conflicts::preferredShare
                                                      : formats::answer_texts::conflicts::preferredOnly;
    Fill(out, pattern, slots, 2);
}

void WriteWorkNote(TextBuffer* out, const Answer& answer) {
    // The frames in the author's terms: whole minutes of play, the nearest.
    constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
    Piece minutes;
    // Adding half a minute before the whole division rounds to the nearest: at 60 frames a second,
    // 5400 frames give (5400 + 1800) / 3600 = 2, and 1799 give 0.
    PutInteger(&minutes.buffer, (answer.frames + kFramesPerMinute / 2) / kFramesPerMinute);
    const Slot slots[] = {{"minutes", minutes.text}};
    if (answer.searchStopped) Fill(out, formats::answer_texts::work::searchStopped, slots, 1);
    // The search and the explanations can each stop short on their own, so the space is written
    // only between two notes.
    if (answer.searchStopped && answer.explanationsStopped) Put(out, " ");
    if (answer.explanationsStopped) Fill(out, formats::answer_texts::work::explanationsStopped, slots, 1);
}

}  // namespace tuning
