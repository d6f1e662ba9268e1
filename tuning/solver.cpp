#include "tuning/solver.h"

#include "formats/author_units.h"
#include "tuning/plain_math.h"

namespace tuning {
namespace {

// The motion's three searched settings, by index.
enum : int { kThrust, kDeceleration, kGravity, kMotionSettings };
constexpr int64_t kLargest = 20000;  // past any feel: 48000 px/s², the cap in a thirtieth of a second

// Moves of the search: each setting alone, and together along the lines where a
// figure stays the same (thrust and gravity by one: the climb; thrust 3 and
// deceleration 5, 7.2 px/s² each: the climb and the push across; gravity 3 and
// deceleration 5: the fall when idle).
constexpr int kMoves = 7;
constexpr int64_t kMove[kMoves][kMotionSettings] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {3, 5, 0}, {0, 5, 3}, {3, 5, 3},
};
constexpr int64_t kLargestModelStep = 8192;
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
    double closeness = 0;      // with a trace of the settings' size, so that equals prefer the smaller
};

int Compare(double a, double b) {
    double margin = 1e-12 * (1 + Abs(a) + Abs(b));
    return a < b - margin ? -1 : a > b + margin ? 1 : 0;
}

bool Better(const Score& a, const Score& b) {
    const double left[] = {a.worst[0], a.sum[0], a.worst[1], a.sum[1], a.closeness};
    const double right[] = {b.worst[0], b.sum[0], b.worst[1], b.sum[1], b.closeness};
    for (int i = 0; i < 5; ++i) {
        int order = Compare(left[i], right[i]);
        if (order != 0) return order < 0;
    }
    return false;
}

struct Problem {
    const Goals* goals;
    Selection selection;
    Work* work;
    MovementSettings base;
    bool searched[kMotionSettings];
};

bool Has(uint32_t bits, int i) { return i < 32 && (bits >> i & 1u) != 0; }
bool IsActive(const Problem& p, int i) { return Has(p.selection.active, i); }
bool IsPreferred(const Problem& p, int i) { return p.goals->goal[i].preferred || Has(p.selection.preferred, i); }
bool IsStated(const Problem& p, int i) { return p.goals->goal[i].isSetting && !Has(p.selection.unstated, i); }

enum class Judge { Model, Measure };

// A millionth of a miss squared per px/s² of settings: among settings equal in
// every miss, the smaller.
constexpr double kSizeWeight = 1e-6;

double Size(const MovementSettings& settings) {
    return units::PxPerSecond2OfPower(static_cast<double>(settings.thrustPower)) +
           units::PxPerSecond2OfDeceleration(static_cast<double>(settings.deceleration)) +
           units::PxPerSecond2OfPower(Abs(static_cast<double>(settings.gravityStrength))) + settings.rotationSpeed;
}

bool Counts(const Problem& p, int i, uint8_t levers) {
    GoalKind kind = p.goals->goal[i].kind;
    return IsActive(p, i) && MovedLevers(kind) != 0 && (LeversOf(kind) & levers) != 0;
}

// The goals one measured score measures.
int64_t MeasuredGoals(const Problem& p, uint8_t levers) {
    int64_t goals = 0;
    for (int i = 0; i < p.goals->count; ++i) goals += Counts(p, i, levers) ? 1 : 0;
    return goals;
}

Score ScoreOf(const Problem& p, const MovementSettings& settings, uint8_t levers, Judge judge) {
    Score score;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (!Counts(p, i, levers)) continue;
        int tier = IsPreferred(p, i) ? 0 : 1;
        if (judge == Judge::Model) {
            double miss = ModelGoal(goal, settings, p.goals->tolerance).miss;
            score.sum[tier] += miss * miss;
            continue;
        }
        double miss = Abs(MeasureGoal(goal, settings, p.goals->tolerance).miss);
        // A goal that wins is met as closely as the settings' whole numbers
        // allow, not merely within its tolerance; the others count only what
        // lies beyond theirs.
        double beyond = tier == 0 ? miss : Max(miss - 1, 0);
        score.worst[tier] = Max(score.worst[tier], beyond);
        score.sum[tier] += beyond * beyond;
        score.closeness += miss * miss;
    }
    score.closeness += kSizeWeight * Size(settings);
    return score;
}

// A measured score within the work bound: false, and the search stops, when it
// might fly past it. The model's scores fly nothing.
bool Scored(const Problem& p, const MovementSettings& settings, uint8_t levers, Judge judge, Score* score) {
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

MovementSettings WithMotion(const MovementSettings& base, const int64_t x[kMotionSettings]) {
    MovementSettings settings = base;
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
                    allowed = allowed && (change == 0 || (p.searched[s] && y[s] >= 0 && y[s] <= kLargest));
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
        low[s] = p.searched[s] && x[s] > kWindow ? x[s] - kWindow : p.searched[s] ? 0 : x[s];
        high[s] = p.searched[s] && x[s] < kLargest - kWindow ? x[s] + kWindow : p.searched[s] ? kLargest : x[s];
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

void SolveMotion(Problem& p, MovementSettings* settings) {
    uint8_t moved = 0, stated = 0;
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (IsActive(p, i) && !goal.isSetting) moved |= MovedLevers(goal.kind);
        if (IsStated(p, i)) stated |= MovedLevers(goal.kind);
    }
    moved &= static_cast<uint8_t>(~stated);
    const uint8_t leverOf[kMotionSettings] = {kLeverThrust, kLeverDeceleration, kLeverGravity};
    bool any = false;
    for (int s = 0; s < kMotionSettings; ++s) {
        p.searched[s] = (moved & leverOf[s]) != 0;
        any = any || p.searched[s];
    }
    if (!any) return;
    int64_t x[kMotionSettings] = {settings->thrustPower, settings->deceleration, settings->gravityStrength};
    ScoreMemo memo;
    PatternSearch(p, x, kLargestModelStep, Judge::Model, &memo);
    WindowSearch(p, x, &memo);
    PatternSearch(p, x, kLargestMeasuredStep, Judge::Measure, &memo);
    WindowSearch(p, x, &memo);
    *settings = WithMotion(*settings, x);
}

// The rotation speed: the best of the whole numbers around each turning goal's
// own answer, then a walk from there, for turning goals that pull apart.
void SolveRotation(const Problem& p, MovementSettings* settings) {
    constexpr int64_t kFastest = 3100;  // 31 steps a frame: the turn stays countable
    constexpr double kHalfTurnCredit = kStepCost * (kDirections / 2);
    MovementSettings candidate = *settings;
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
        for (int64_t r = static_cast<int64_t>(Floor(estimate)) - 1; r <= static_cast<int64_t>(Ceil(estimate)) + 1; ++r) {
            if (r < 1 || r > kFastest) continue;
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
                if (r < 1 || r > kFastest) continue;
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

// The initial speed: the whole speed units on either side of the goal's px/s.
void SolveInitialSpeed(const Problem& p, MovementSettings* settings) {
    for (int i = 0; i < p.goals->count; ++i) {
        const Goal& goal = p.goals->goal[i];
        if (!IsActive(p, i) || goal.kind != GoalKind::InitialSpeed || goal.isSetting) continue;
        double units = units::SpeedOfPxPerSecond(goal.target);
        MovementSettings low = *settings, high = *settings;
        low.initialSpeed = static_cast<int32_t>(Floor(units));
        high.initialSpeed = static_cast<int32_t>(Ceil(units));
        Score highScore, lowScore;
        if (!Scored(p, high, kLeverSpeed, Judge::Measure, &highScore) || !Scored(p, low, kLeverSpeed, Judge::Measure, &lowScore))
            return;
        *settings = Better(highScore, lowScore) ? high : low;
    }
}

int32_t WholeTarget(const Goal& goal) { return static_cast<int32_t>(Round(goal.target)); }

// The starting settings with every goal that is a setting written in.
MovementSettings DirectSettings(const Problem& p) {
    MovementSettings settings = p.goals->start;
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

}  // namespace

void Solve(const Goals& goals, const Selection& selection, Solution* solution, Work* work) {
    bool stoppedBefore = work->stopped;
    work->stopped = false;
    Problem p{&goals, selection, work, {}, {}};
    p.base = DirectSettings(p);
    MovementSettings settings = p.base;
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
