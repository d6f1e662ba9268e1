#include "tuning/solver.h"

#include "formats/author_units.h"
#include "tuning/plain_math.h"
#include "tuning/setting_ranges.h"

using torvane::Settings;

namespace tuning {
namespace {

// The motion's three searched settings, by index.
enum : int { kThrust, kDeceleration, kGravity, kMotionSettings };
constexpr int32_t kMotionFields[kMotionSettings] = {contract::setting::thrustPower, contract::setting::deceleration,
                                                    contract::setting::gravityStrength};

// Moves of the search: each setting alone, and together along the lines where a
// figure stays the same (thrust and gravity by one: the climb; thrust 3 and
// deceleration 5, 7.2 px/s² each: the climb and the push across; gravity 3 and
// deceleration 5: the fall when idle).
constexpr int kMoves = 7;
constexpr int64_t kMove[kMoves][kMotionSettings] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {3, 5, 0}, {0, 5, 3}, {3, 5, 3},
};
// The model's walk starts with steps as large as half a setting's range, so that
// it reaches any value the setting holds; the measured walk refines close by.
constexpr int64_t kLargestModelStep = int64_t{1} << 31;
constexpr int64_t kLargestMeasuredStep = 8;
constexpr int kMovesPerStep = 400;  // a bound: a search step is never walked further

// How good settings are, compared part by part in this order. Judged on
// measured figures: the largest miss among the preferred goals and the sum of
// those misses squared, then the largest miss beyond tolerance among the other
// goals and the sum of those squared, then the sum of every miss squared. On the model, a smooth guide for the first walk:
// each tier's misses squared, in `sum`.
struct Score {
    double worst[2] = {0, 0};  // [0] preferred goals, [1] the others
    double sum[2] = {0, 0};
    double closeness = 0;      // with a trace of the settings' size (SizeOf), so that equals prefer the smaller
};

// The misses are counted on a grain of a thousandth of what an author notices
// (goal_outcome.h), so that the tiers of misses compare exactly: a figure
// closer by play's rounding alone is no closer, and a walk cannot creep away
// through differences each too small to count, however large the target (a
// goal of 1e14 px/s² has a tolerance of 5e12 px/s²). The closeness compares
// within a margin for the doubles' rounding.
constexpr double kGrainShare = 1e-3;

double GrainOf(const Goal& goal, const Outcome& outcome) {
    return outcome.tolerance > 0 ? kGrainShare * NoticedDifference(goal) / outcome.tolerance : 0;
}

double OnGrain(double miss, const Goal& goal, const Outcome& outcome) {
    double grain = GrainOf(goal, outcome);
    return grain > 0 ? Round(miss / grain) * grain : miss;
}

int Compare(double a, double b, double share) {
    double margin = share * (1 + Abs(a) + Abs(b));
    return a < b - margin ? -1 : a > b + margin ? 1 : 0;
}

bool Better(const Score& a, const Score& b) {
    const double left[] = {a.worst[0], a.sum[0], a.worst[1], a.sum[1], a.closeness};
    const double right[] = {b.worst[0], b.sum[0], b.worst[1], b.sum[1], b.closeness};
    for (int i = 0; i < 5; ++i) {
        int order = Compare(left[i], right[i], i < 4 ? 0 : 1e-12);
        if (order != 0) return order < 0;
    }
    return false;
}

// The settings the search may change, and how each counts in the settings'
// size (SizeOf): its measure in an author's unit, and the lever that moves it.
enum : int { kSizedThrust, kSizedDeceleration, kSizedGravity, kSizedRotation, kSizedSpeed, kSizedSettings };
constexpr int32_t kSizedFields[kSizedSettings] = {contract::setting::thrustPower, contract::setting::deceleration,
                                                  contract::setting::gravityStrength, contract::setting::rotationSpeed,
                                                  contract::setting::initialSpeed};
constexpr uint8_t kSizedLevers[kSizedSettings] = {kLeverThrust, kLeverDeceleration, kLeverGravity, kLeverRotation,
                                                  kLeverSpeed};

struct Problem {
    const Goals* goals;
    Selection selection;
    Work* work;
    Settings base;
    bool searched[kMotionSettings];
    SettingRange range[kMotionSettings];
    // Where each setting's size counts from: 0, or, for a setting that only
    // limits move, its starting value (sizedFromStart).
    int64_t sizedFrom[kSizedSettings];
    bool sizedFromStart[kSizedSettings];
};

bool Has(uint32_t bits, int i) { return i < 32 && (bits >> i & 1u) != 0; }
bool IsActive(const Problem& p, int i) { return Has(p.selection.active, i); }
bool IsPreferred(const Problem& p, int i) {
    return (p.goals->goal[i].preferred && !Has(p.selection.unpreferred, i)) || Has(p.selection.preferred, i);
}
bool IsStated(const Problem& p, int i) { return p.goals->goal[i].isSetting && !Has(p.selection.unstated, i); }

enum class Judge { Model, Measure };

// A millionth of a miss squared per px/s² of settings: among settings equal in
// every miss, the smaller. A setting that only limits move counts from where
// it starts instead: a limit met anywhere on its side keeps the starting value
// where that meets it, and otherwise takes the nearest value that does, where
// counting from 0 would pull it to nothing.
constexpr double kSizeWeight = 1e-6;

double SizeOf(const Problem& p, const Settings& settings) {
    double size = 0;
    for (int s = 0; s < kSizedSettings; ++s) {
        // The initial speed counts only from its start: a target's two whole
        // speeds around it are told apart by their misses alone.
        if (s == kSizedSpeed && !p.sizedFromStart[s]) continue;
        double away = Abs(static_cast<double>(FieldNumber(settings, kSizedFields[s]) - p.sizedFrom[s]));
        size += s == kSizedThrust || s == kSizedGravity ? units::PxPerSecond2OfPower(away)
                : s == kSizedDeceleration               ? units::PxPerSecond2OfDeceleration(away)
                : s == kSizedSpeed                      ? units::PxPerSecondOfSpeed(away)
                                                        : away;
    }
    return size;
}

bool Counts(const Problem& p, int i, uint8_t levers) {
    const Goal& goal = p.goals->goal[i];
    return IsActive(p, i) && MovedLevers(goal) != 0 && (LeversOf(goal.kind) & levers) != 0;
}

// The goals one measured score measures.
int64_t MeasuredGoals(const Problem& p, uint8_t levers) {
    int64_t goals = 0;
    for (int i = 0; i < p.goals->count; ++i) goals += Counts(p, i, levers) ? 1 : 0;
    return goals;
}

Score ScoreOf(const Problem& p, const Settings& settings, uint8_t levers, Judge judge) {
    Score score;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (!Counts(p, i, levers)) continue;
        int tier = IsPreferred(p, i) ? 0 : 1;
        if (judge == Judge::Model) {
            Outcome outcome = ModelGoal(goal, settings, p.goals->tolerance);
            double miss = OnGrain(outcome.miss, goal, outcome);
            score.sum[tier] += miss * miss;
            continue;
        }
        Outcome outcome = MeasureGoal(goal, settings, p.goals->tolerance);
        double miss = Abs(outcome.miss);
        double onGrain = OnGrain(miss, goal, outcome);
        // A goal that wins is met as closely as the settings' whole numbers
        // allow, not merely within its tolerance; the others count only what
        // lies beyond theirs.
        double beyond = tier == 0 ? onGrain : Max(onGrain - 1, 0);
        // Past the tolerance by less than the grain is still past it: a walk
        // that prefers smaller settings would otherwise stop just outside.
        if (tier == 1 && beyond == 0 && !Met(outcome)) beyond = GrainOf(goal, outcome);
        score.worst[tier] = Max(score.worst[tier], beyond);
        score.sum[tier] += beyond * beyond;
        score.closeness += miss * miss;
    }
    score.closeness += kSizeWeight * SizeOf(p, settings);
    return score;
}

// A measured score within the work bound: false, and the search stops, when it
// might fly past it. The model's scores fly nothing.
bool Scored(const Problem& p, const Settings& settings, uint8_t levers, Judge judge, Score* score) {
    if (judge == Judge::Measure) {
        // Its goals at their longest, and what is left must still measure every
        // goal on the answer's settings.
        if (!p.work->Affords((MeasuredGoals(p, levers) + p.goals->count) * kMostGoalFrames)) {
            p.work->stopped = true;
            return false;
        }
    }
    CountedFrames counted(p.work);
    *score = ScoreOf(p, settings, levers, judge);
    return true;
}

// The scores of the motion's last settings: a walk tries the move back to where
// it came from, and the window around where it stops covers settings it tried,
// so the same settings come up again and need no second flight.
class ScoreMemo {
public:
    bool Find(const int64_t x[3], Score* score) const {
        for (int e = 0; e < count_; ++e)
            if (entry_[e].x[0] == x[0] && entry_[e].x[1] == x[1] && entry_[e].x[2] == x[2]) {
                *score = entry_[e].score;
                return true;
            }
        return false;
    }
    void Keep(const int64_t x[3], const Score& score) {
        Entry& entry = entry_[next_];
        for (int s = 0; s < 3; ++s) entry.x[s] = x[s];
        entry.score = score;
        next_ = (next_ + 1) % kEntries;
        count_ = count_ < kEntries ? count_ + 1 : kEntries;
    }

private:
    static constexpr int kEntries = 256;
    struct Entry {
        int64_t x[3];
        Score score;
    };
    Entry entry_[kEntries];
    int count_ = 0;
    int next_ = 0;
};

Settings WithMotion(const Settings& base, const int64_t x[kMotionSettings]) {
    Settings settings = base;
    settings.thrustPower = static_cast<uint32_t>(x[kThrust]);
    settings.deceleration = static_cast<uint32_t>(x[kDeceleration]);
    settings.gravityStrength = static_cast<int32_t>(x[kGravity]);
    return settings;
}

constexpr uint8_t kMotionLevers = kLeverThrust | kLeverDeceleration | kLeverGravity;

// The motion's score at x, measured ones remembered; false past the work bound.
bool MotionScored(const Problem& p, const int64_t x[kMotionSettings], Judge judge, ScoreMemo* memo, Score* score) {
    if (judge == Judge::Measure && memo->Find(x, score)) return true;
    if (!Scored(p, WithMotion(p.base, x), kMotionLevers, judge, score)) return false;
    if (judge == Judge::Measure) memo->Keep(x, *score);
    return true;
}

// Walks from x while a move makes the score better, with steps halving from `largest`.
void PatternSearch(const Problem& p, int64_t x[kMotionSettings], int64_t largest, Judge judge, ScoreMemo* memo) {
    Score best;
    if (!MotionScored(p, x, judge, memo, &best)) return;
    for (int64_t step = largest; step >= 1; step /= 2) {
        for (int walked = 0; walked < kMovesPerStep; ++walked) {
            bool moved = false;
            for (int m = 0; m < kMoves * 2; ++m) {
                int64_t sign = m % 2 == 0 ? 1 : -1;
                int64_t y[kMotionSettings];
                bool allowed = true;
                for (int s = 0; s < kMotionSettings; ++s) {
                    int64_t change = kMove[m / 2][s] * step * sign;
                    y[s] = x[s] + change;
                    allowed = allowed && (change == 0 || (p.searched[s] && y[s] == Clamped(y[s], p.range[s])));
                }
                if (!allowed) continue;
                Score score;
                if (!MotionScored(p, y, judge, memo, &score)) return;
                if (!Better(score, best)) continue;
                best = score;
                for (int s = 0; s < kMotionSettings; ++s) x[s] = y[s];
                moved = true;
            }
            if (!moved) break;
        }
    }
}

// Every whole-number setting within kWindow of x, measured: where the walk
// stops at a corner of the worst miss, a step in two settings at once may still
// be better.
constexpr int64_t kWindow = 2;

void WindowSearch(const Problem& p, int64_t x[kMotionSettings], ScoreMemo* memo) {
    int64_t low[kMotionSettings], high[kMotionSettings];
    for (int s = 0; s < kMotionSettings; ++s) {
        low[s] = p.searched[s] ? Clamped(x[s] - kWindow, p.range[s]) : x[s];
        high[s] = p.searched[s] ? Clamped(x[s] + kWindow, p.range[s]) : x[s];
    }
    Score bestScore;
    if (!MotionScored(p, x, Judge::Measure, memo, &bestScore)) return;
    // x moves to each better point as it is found: out of work, x is the best so far.
    int64_t y[kMotionSettings];
    for (y[0] = low[0]; y[0] <= high[0]; ++y[0])
        for (y[1] = low[1]; y[1] <= high[1]; ++y[1])
            for (y[2] = low[2]; y[2] <= high[2]; ++y[2]) {
                Score score;
                if (!MotionScored(p, y, Judge::Measure, memo, &score)) return;
                if (!Better(score, bestScore)) continue;
                bestScore = score;
                for (int s = 0; s < kMotionSettings; ++s) x[s] = y[s];
            }
}

// Where a goal alone still misses, a closer figure may lie where the walks do
// not look: the model's walk follows its lines to settings in the billions,
// where play's rounding bends a figure away from the model's (thrust in the
// hundreds of millions sinks faster than gravity pulls), and a sinking goal
// asks thrust and deceleration to move together along a line no move
// follows. The searched settings are tried together across their whole
// ranges, at their ends, at every power of two and halfway between, where the
// walks stopped and where the settings started, and the measured walk goes on
// from the best, in steps of at most an eighth of its largest setting, then
// close around it (SweepNear).
int SearchedGoals(const Problem& p) {
    int searched = 0;
    for (int i = 0; i < p.goals->count; ++i) searched += Counts(p, i, kMotionLevers) && !p.goals->goal[i].isSetting ? 1 : 0;
    return searched;
}

bool Misses(const Problem& p, const int64_t x[kMotionSettings], ScoreMemo* memo) {
    Score score;
    if (!MotionScored(p, x, Judge::Measure, memo, &score)) return false;
    return score.worst[0] > 0 || score.worst[1] > 0;
}

bool MissesAlone(const Problem& p, const int64_t x[kMotionSettings], ScoreMemo* memo) {
    return SearchedGoals(p) == 1 && Misses(p, x, memo);
}

constexpr int kPowers = 33;  // 2^32 is past every range
constexpr int kMostSamples = 4 * kPowers + 4;

struct Samples {
    int64_t value[kMostSamples];
    int count = 0;

    void Add(int64_t v, SettingRange range) {
        if (v != Clamped(v, range)) return;
        for (int i = 0; i < count; ++i)
            if (value[i] == v) return;
        value[count++] = v;
    }
};

Samples SamplesOf(const Problem& p, const int64_t x[kMotionSettings], int s) {
    Samples samples;
    const SettingRange range = p.range[s];
    samples.Add(range.least, range);
    samples.Add(range.most, range);
    samples.Add(x[s], range);
    samples.Add(Clamped(FieldNumber(p.base, kMotionFields[s]), range), range);
    for (int k = 0; k < kPowers; ++k) {
        int64_t power = int64_t{1} << k, between = power + power / 2;
        const int64_t values[] = {power, -power, between, -between};
        for (int64_t v : values) samples.Add(v, range);
    }
    return samples;
}

// Far out in the ranges play's rounding makes a figure jump from one whole
// setting to the next, where no walk can follow it: the searched settings are
// tried together close around the best, at 1 and 2 either side and at each
// halving of it, from there again while that finds a better one.
constexpr int kNearRounds = 8;

Samples NearOf(const Problem& p, const int64_t x[kMotionSettings], int s) {
    Samples samples;
    const SettingRange range = p.range[s];
    const int64_t near = x[s];
    const int64_t close[] = {near, near - 1, near + 1, near - 2, near + 2};
    for (int64_t v : close) samples.Add(v, range);
    for (int j = 1; j < 16; ++j) {
        samples.Add(near + near / (int64_t{1} << j), range);
        samples.Add(near - near / (int64_t{1} << j), range);
    }
    return samples;
}

void SweepNear(const Problem& p, int64_t x[kMotionSettings], ScoreMemo* memo, const int* axes, int axisCount) {
    if (axisCount < 1 || axisCount > 2) return;
    Score best;
    if (!MotionScored(p, x, Judge::Measure, memo, &best)) return;
    for (int round = 0; round < kNearRounds; ++round) {
        Samples first = NearOf(p, x, axes[0]);
        Samples second = axisCount == 2 ? NearOf(p, x, axes[1]) : Samples{};
        if (axisCount == 1) second.value[second.count++] = x[axes[0]];  // a single pass over the first
        int64_t found[kMotionSettings] = {x[0], x[1], x[2]};
        bool moved = false;
        for (int i = 0; i < first.count; ++i)
            for (int j = 0; j < second.count; ++j) {
                int64_t y[kMotionSettings] = {x[0], x[1], x[2]};
                y[axes[0]] = first.value[i];
                if (axisCount == 2) y[axes[1]] = second.value[j];
                Score score;
                if (!MotionScored(p, y, Judge::Measure, memo, &score)) return;
                if (!Better(score, best)) continue;
                best = score;
                for (int s = 0; s < kMotionSettings; ++s) found[s] = y[s];
                moved = true;
            }
        if (!moved) return;
        for (int s = 0; s < kMotionSettings; ++s) x[s] = found[s];
    }
}

void SweepRanges(const Problem& p, int64_t x[kMotionSettings], ScoreMemo* memo) {
    Score best;
    if (!MotionScored(p, x, Judge::Measure, memo, &best)) return;
    int axes[kMotionSettings], axisCount = 0;
    Samples samples[kMotionSettings];
    for (int s = 0; s < kMotionSettings; ++s)
        if (p.searched[s]) {
            samples[axisCount] = SamplesOf(p, x, s);
            axes[axisCount++] = s;
        }
    // Two settings together, every pair of their samples; three (never one
    // goal's), each alone.
    const bool together = axisCount <= 2;
    int64_t tries = 0;
    if (together) {
        tries = 1;
        for (int a = 0; a < axisCount; ++a) tries *= samples[a].count;
    } else {
        for (int a = 0; a < axisCount; ++a) tries += samples[a].count;
    }
    int64_t found[kMotionSettings] = {x[0], x[1], x[2]};
    bool moved = false;
    for (int64_t t = 0; t < tries; ++t) {
        int64_t y[kMotionSettings] = {x[0], x[1], x[2]};
        int64_t rest = t;
        for (int a = 0; a < axisCount; ++a) {
            if (together) {
                y[axes[a]] = samples[a].value[rest % samples[a].count];
                rest /= samples[a].count;
            } else if (rest < samples[a].count) {
                y[axes[a]] = samples[a].value[rest];
                break;
            } else {
                rest -= samples[a].count;
            }
        }
        Score score;
        if (!MotionScored(p, y, Judge::Measure, memo, &score)) return;
        if (!Better(score, best)) continue;
        best = score;
        for (int s = 0; s < kMotionSettings; ++s) found[s] = y[s];
        moved = true;
    }
    if (moved) {
        for (int s = 0; s < kMotionSettings; ++s) x[s] = found[s];
        double largest = 0;
        for (int a = 0; a < axisCount; ++a) largest = Max(largest, Abs(static_cast<double>(x[axes[a]])));
        int64_t step = 1;
        while (static_cast<double>(step) * 8 <= largest) step *= 2;
        PatternSearch(p, x, step, Judge::Measure, memo);
        WindowSearch(p, x, memo);
    }
    SweepNear(p, x, memo, axes, axisCount);
}

// The model's first walk takes steps as large as half a range, and where a
// goal's settings may grow together without end (a sinking goal: thrust and
// deceleration in proportion) it follows them to where play no longer gives
// the model's figures. A walk from the start in steps no larger than its own
// settings stops near them, where the model holds; the better of the two, as
// measured, is kept. Before the measured walk, so that it does not spend the
// work far out, the model's walk alone; after it, for a lone goal that still
// misses, the measured walk from there too (`refined`).
void WalkFromTheStart(const Problem& p, int64_t x[kMotionSettings], ScoreMemo* memo, bool refined) {
    int64_t y[kMotionSettings];
    int64_t largest = 1;
    for (int s = 0; s < kMotionSettings; ++s) {
        y[s] = p.searched[s] ? Clamped(FieldNumber(p.base, kMotionFields[s]), p.range[s]) : x[s];
        while (p.searched[s] && largest < kLargestModelStep && static_cast<double>(largest) < Abs(static_cast<double>(y[s])))
            largest *= 2;
    }
    PatternSearch(p, y, largest, Judge::Model, memo);
    WindowSearch(p, y, memo);
    if (refined) {
        PatternSearch(p, y, kLargestMeasuredStep, Judge::Measure, memo);
        WindowSearch(p, y, memo);
    }
    Score walked, found;
    if (!MotionScored(p, x, Judge::Measure, memo, &walked) || !MotionScored(p, y, Judge::Measure, memo, &found)) return;
    if (!Better(found, walked)) return;
    for (int s = 0; s < kMotionSettings; ++s) x[s] = y[s];
}

void SolveMotion(Problem& p, Settings* settings) {
    uint8_t moved = 0, stated = 0;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (IsActive(p, i) && !goal.isSetting) moved |= MovedLevers(goal);
        if (IsStated(p, i)) stated |= MovedLevers(goal);
    }
    moved &= static_cast<uint8_t>(~stated);
    const uint8_t leverOf[kMotionSettings] = {kLeverThrust, kLeverDeceleration, kLeverGravity};
    bool any = false;
    for (int s = 0; s < kMotionSettings; ++s) {
        p.searched[s] = (moved & leverOf[s]) != 0;
        any = any || p.searched[s];
    }
    if (!any) return;
    // Searched from where the settings start, brought into the range first:
    // a starting file may hold any value.
    int64_t x[kMotionSettings];
    for (int s = 0; s < kMotionSettings; ++s) {
        int32_t field = kMotionFields[s];
        p.range[s] = RangeOf(field, *settings);
        x[s] = FieldNumber(*settings, field);
        if (p.searched[s]) x[s] = Clamped(x[s], p.range[s]);
    }
    ScoreMemo memo;
    PatternSearch(p, x, kLargestModelStep, Judge::Model, &memo);
    WindowSearch(p, x, &memo);
    if (SearchedGoals(p) > 1 && Misses(p, x, &memo)) WalkFromTheStart(p, x, &memo, false);
    PatternSearch(p, x, kLargestMeasuredStep, Judge::Measure, &memo);
    WindowSearch(p, x, &memo);
    if (MissesAlone(p, x, &memo)) WalkFromTheStart(p, x, &memo, true);
    if (MissesAlone(p, x, &memo)) SweepRanges(p, x, &memo);
    *settings = WithMotion(*settings, x);
}

// The rotation speed: the best of the whole numbers around each turning goal's
// own answer, then a walk from there, for turning goals that pull apart.
void SolveRotation(const Problem& p, Settings* settings) {
    const SettingRange range = RangeOf(contract::setting::rotationSpeed, *settings);
    constexpr double kHalfTurnCredit = kStepCost * (kDirections / 2);
    Settings candidate = *settings;
    auto scored = [&](int64_t r, Score* score) {
        candidate.rotationSpeed = static_cast<int32_t>(r);
        return Scored(p, candidate, kLeverRotation, Judge::Measure, score);
    };
    int64_t best = 0;
    Score bestScore;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (!IsActive(p, i) || (MovedLevers(goal.kind) & kLeverRotation) == 0 || !(goal.target > 0)) continue;
        double estimate = goal.kind == GoalKind::HalfTurn ? kHalfTurnCredit / goal.target
                          : goal.kind == GoalKind::Turn ? kStepCost * static_cast<double>(StepsOfAngle(goal.angle)) / goal.target
                          : goal.kind == GoalKind::TurnRate ? goal.target / units::DegreesOfDirection(static_cast<double>(kFramesPerSecond) / kStepCost)
                                                            : kStepCost / goal.target;
        // A goal past the fastest or the slowest turning starts from that end.
        int64_t lowest = ClampedWhole(Floor(estimate), range) - 1, highest = ClampedWhole(Ceil(estimate), range) + 1;
        for (int64_t r = lowest; r <= highest; ++r) {
            if (r != Clamped(r, range)) continue;
            Score score;
            if (!scored(r, &score)) break;
            if (best != 0 && !Better(score, bestScore)) continue;
            best = r;
            bestScore = score;
        }
    }
    if (best == 0) return;
    for (int64_t step = 512; step >= 1; step /= 2) {
        for (bool moved = true; moved;) {
            moved = false;
            const int64_t tries[] = {best + step, best - step};
            for (int64_t r : tries) {
                if (r != Clamped(r, range)) continue;
                Score score;
                if (!scored(r, &score)) break;
                if (!Better(score, bestScore)) continue;
                best = r;
                bestScore = score;
                moved = true;
            }
        }
    }
    settings->rotationSpeed = static_cast<int32_t>(best);
}

// The initial speed: the whole speed units on either side of the goal's px/s,
// and for a limit the speed it starts with, kept where that meets it.
void SolveInitialSpeed(const Problem& p, Settings* settings) {
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (!IsActive(p, i) || goal.kind != GoalKind::InitialSpeed || goal.isSetting) continue;
        // The whole speed units on either side, each brought into the setting's range.
        double units = units::SpeedOfPxPerSecond(goal.target);
        const SettingRange range = RangeOf(contract::setting::initialSpeed, *settings);
        Settings candidate[3] = {*settings, *settings, *settings};
        candidate[0].initialSpeed = static_cast<int32_t>(ClampedWhole(Floor(units), range));
        candidate[1].initialSpeed = static_cast<int32_t>(ClampedWhole(Ceil(units), range));
        const int candidates = IsLimit(goal) ? 3 : 2;  // [2]: as it starts
        int best = 0;
        Score bestScore;
        for (int c = 0; c < candidates; ++c) {
            Score score;
            if (!Scored(p, candidate[c], kLeverSpeed, Judge::Measure, &score)) return;
            if (c > 0 && !Better(score, bestScore)) continue;
            best = c;
            bestScore = score;
        }
        *settings = candidate[best];
    }
}

int32_t WholeTarget(const Goal& goal) { return static_cast<int32_t>(Round(goal.target)); }

// The starting settings with every goal that is a setting written in.
Settings DirectSettings(const Problem& p) {
    Settings settings = p.goals->start;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (goal.isSetting && !IsStated(p, i)) continue;
        switch (goal.kind) {
            case GoalKind::GravityDirection: settings.gravityDirections = 1u << WholeTarget(goal); break;
            case GoalKind::InitialDirection: settings.initialDirections = 1u << WholeTarget(goal); break;
            case GoalKind::ThrusterButton: settings.thrusterButton = WholeTarget(goal); break;
            case GoalKind::Player: settings.player = WholeTarget(goal); break;
            case GoalKind::Gravity:
                if (goal.isSetting) settings.gravityStrength = WholeTarget(goal);
                break;
            case GoalKind::Deceleration:
                if (goal.isSetting) settings.deceleration = static_cast<uint32_t>(WholeTarget(goal));
                break;
            case GoalKind::InitialSpeed:
                if (goal.isSetting) settings.initialSpeed = WholeTarget(goal);
                break;
            default: break;
        }
    }
    return settings;
}

// Which settings only limits move, and so count their size from where they start.
void SizeFromStart(Problem* p) {
    uint8_t byTargets = 0, byLimits = 0;
    for (int i = 0; i < p->goals->count; ++i) {
        const Goal& goal = p->goals->goal[i];
        if (!IsActive(*p, i) || goal.isSetting) continue;
        (IsLimit(goal) ? byLimits : byTargets) |= MovedLevers(goal);
    }
    for (int s = 0; s < kSizedSettings; ++s) {
        p->sizedFromStart[s] = (byLimits & kSizedLevers[s]) != 0 && (byTargets & kSizedLevers[s]) == 0;
        int32_t field = kSizedFields[s];
        p->sizedFrom[s] = p->sizedFromStart[s] ? Clamped(FieldNumber(p->base, field), RangeOf(field, p->base)) : 0;
    }
}

}  // namespace

void Solve(const Goals& goals, const Selection& selection, Solution* solution, Work* work) {
    bool stoppedBefore = work->stopped;
    work->stopped = false;
    Problem p{&goals, selection, work, {}, {}, {}, {}, {}};
    p.base = DirectSettings(p);
    SizeFromStart(&p);
    Settings settings = p.base;
    SolveMotion(p, &settings);
    SolveRotation(p, &settings);
    SolveInitialSpeed(p, &settings);
    solution->settings = settings;
    solution->stopped = work->stopped;
    work->stopped = work->stopped || stoppedBefore;
    CountedFrames counted(work);
    for (int i = 0; i < goals.count; ++i) solution->outcome[i] = MeasureGoal(goals.goal[i], settings, goals.tolerance);
}

}  // namespace tuning
