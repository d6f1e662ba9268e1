#include "tuning/conflicts.h"

#include "formats/author_units.h"
#include "tuning/goal_reader.h"
#include "tuning/plain_math.h"
#include "tuning/setting_ranges.h"

using torvane::Settings;

namespace tuning {
namespace {

constexpr uint32_t Bit(int i) { return 1u << i; }

// A goal the search answers with a setting it may change.
bool Searched(const Goal& goal) { return !goal.isSetting && MovedLevers(goal.kind) != 0; }

bool IsTurning(GoalKind kind) { return (MovedLevers(kind) & kLeverRotation) != 0; }
bool IsClimbing(const Goal& goal) {
    return goal.kind == GoalKind::Climb || (goal.kind == GoalKind::Reach && goal.heading == Heading::Up);
}
bool IsAcross(const Goal& goal) {
    return goal.kind == GoalKind::Sideways || (goal.kind == GoalKind::Reach && goal.heading == Heading::Sideways);
}
bool IsBraking(GoalKind kind) {
    return kind == GoalKind::StopTime || kind == GoalKind::StopDistance || kind == GoalKind::HoverIdle ||
           kind == GoalKind::Deceleration;
}
// The acceleration a climbing or across goal asks for, px/s².
double AskedAcceleration(const Goal& goal) {
    return goal.kind == GoalKind::Reach ? goal.speed / units::SecondsOfFrames(goal.target) : goal.target;
}

// The setting whose whole numbers decide a lone goal.
int32_t DecidingField(GoalKind kind) {
    if (IsTurning(kind)) return contract::setting::rotationSpeed;
    if (kind == GoalKind::Gravity) return contract::setting::gravityStrength;
    if (kind == GoalKind::InitialSpeed) return contract::setting::initialSpeed;
    if ((MovedLevers(kind) & kLeverThrust) != 0) return contract::setting::thrustPower;
    return contract::setting::deceleration;
}

bool Contains(const Conflict& conflict, int goal) {
    for (int m = 0; m < conflict.goalCount; ++m)
        if (conflict.goal[m] == goal) return true;
    return false;
}

Selection Only(uint32_t goals) {
    Selection selection;
    selection.active = goals;
    return selection;
}

class Finder {
public:
    Finder(const Goals& goals, Answer* answer) : goals_(goals), answer_(answer) {}

    // The settings' search first, within its share of the work; the
    // explanations then share what is left, goal by goal, until it runs out.
    void Run() {
        work_.limit = kSearchFrames;
        Solve(goals_, Selection{}, &answer_->solution, &work_);
        answer_->searchStopped = answer_->solution.stopped;
        work_.limit = kAnswerFrames;
        for (int i = 0; i < goals_.count; ++i) {
            const Goal& goal = goals_.goal[i];
            if (Met(answer_->solution.outcome[i]) || Explained(i)) continue;
            if (goal.kind == GoalKind::TopSpeed) {
                AddTopSpeed(i);
                continue;
            }
            if (!Searched(goal)) continue;
            if (!work_.Affords((goals_.count + 1) * kMostGoalFrames)) {  // out of work: the goals left stay unexplained, and the answer says so
                answer_->explanationsStopped = true;
                break;
            }
            // A goal asked alone was searched alone already.
            Solution alone = answer_->solution;
            if ((goals_.count > 1 || answer_->searchStopped) && !Settled(Only(Bit(i)), &alone)) continue;
            if (!Met(alone.outcome[i])) {
                AddLone(i, alone);
                continue;
            }
            AddGroup(i);
        }
        answer_->frames = work_.flown;
    }

private:
    // A search for an explanation: false when the work bound stopped it, and
    // then the answer says that explaining stopped short.
    bool Settled(const Selection& selection, Solution* solution) {
        Solve(goals_, selection, solution, &work_);
        answer_->explanationsStopped = answer_->explanationsStopped || solution->stopped;
        return !solution->stopped;
    }

    bool Explained(int i) const {
        for (int c = 0; c < answer_->conflictCount; ++c)
            if (Contains(answer_->conflict[c], i)) return true;
        return false;
    }

    Conflict* Add(Relation relation, int first) {
        if (answer_->conflictCount == kMaxConflicts) return nullptr;
        Conflict* conflict = &answer_->conflict[answer_->conflictCount++];
        *conflict = Conflict{};
        conflict->relation = relation;
        conflict->goal[conflict->goalCount++] = first;
        return conflict;
    }

    void AddTopSpeed(int i) {
        Conflict* conflict = Add(Relation::NoTopSpeed, i);
        if (conflict == nullptr) return;
        const Settings& settings = answer_->solution.settings;
        CountedFrames counted(&work_);
        conflict->number[0] = FramesToCap(settings, Heading::Sideways);
        conflict->number[1] = MeasurePush(settings, Heading::Sideways).along;
    }

    // A goal that misses even on its own.
    void AddLone(int i, const Solution& alone) {
        const Goal& goal = goals_.goal[i];
        const Settings& settings = alone.settings;
        if (AddStated(i, alone)) return;
        const Outcome& outcome = alone.outcome[i];
        bool stop = goal.kind == GoalKind::StopTime || goal.kind == GoalKind::StopDistance;
        bool falls = false;
        if (stop) {
            CountedFrames counted(&work_);
            falls = MeasureIdleFall(settings) > 0;
        }
        // Too slow a stop, or none: below the hold it never stops, near it
        // gravity keeps it creeping. A stop too slow for the brake's strongest
        // (from a speed past what it takes off in time) is out of reach instead.
        if (stop && settings.gravityStrength != 0 && (falls || outcome.measured < goal.target)) {
            Conflict* conflict = Add(Relation::NeverStops, i);
            if (conflict == nullptr) return;
            conflict->number[0] = units::PxPerSecond2OfPower(Abs(static_cast<double>(settings.gravityStrength)));
            CountedFrames counted(&work_);
            conflict->number[1] = HoldingDeceleration(settings);
            conflict->lowMeasured = outcome.happens ? outcome.measured : SlowestStop(goal, settings, conflict->number[1]);
            return;
        }
        Conflict* conflict = Add(IsTurning(goal.kind) ? Relation::TurnFrames : Relation::WholeNumbers, i);
        if (conflict == nullptr) return;
        if (Bracket(goal, settings, conflict)) return;
        conflict->relation = Relation::OutOfReach;
        // Sinking is searched on thrust and deceleration together, so its closest
        // is a pair: the claim names both, and the pull that bounds it.
        if ((MovedLevers(goal) & kLeverDeceleration) != 0 && conflict->field != contract::setting::deceleration) {
            conflict->alsoField = contract::setting::deceleration;
            conflict->also = FieldNumber(settings, conflict->alsoField);
            conflict->number[0] = units::PxPerSecond2OfPower(Abs(static_cast<double>(settings.gravityStrength)));
        }
    }

    // A goal that a stated setting rules out: met once that setting may change.
    bool AddStated(int i, const Solution& alone) {
        Selection freed = Only(Bit(i));
        for (int j = 0; j < goals_.count; ++j)
            if (goals_.goal[j].isSetting && (MovedLevers(goals_.goal[j].kind) & MovedLevers(goals_.goal[i].kind)) != 0)
                freed.unstated |= Bit(j);
        if (freed.unstated == 0) return false;
        Solution free;
        if (!Settled(freed, &free)) return true;  // unexplained, and the answer says so
        if (!Met(free.outcome[i])) return false;
        Conflict* conflict = Add(Relation::StatedSetting, i);
        if (conflict == nullptr) return true;
        int32_t field = DecidingField(goals_.goal[i].kind);
        conflict->field = field;
        conflict->low = FieldNumber(alone.settings, field);
        conflict->lowMeasured = alone.outcome[i].measured;
        conflict->high = FieldNumber(free.settings, field);
        conflict->highMeasured = free.outcome[i].measured;
        return true;
    }

    // The smallest deceleration that holds the object still against its gravity.
    static double HoldingDeceleration(const Settings& settings) {
        Settings held = settings;
        double pull = Abs(static_cast<double>(settings.gravityStrength));
        // The brake per frame must reach gravity's pull per frame: D x 0.004 >= G / 150.
        const SettingRange range = RangeOf(contract::setting::deceleration, settings);
        int64_t d = Clamped(static_cast<int64_t>(Floor(pull * kAccelerationScale / kDecelerationScale)) - 1, range);
        for (; d < range.most; ++d) {
            held.deceleration = static_cast<uint32_t>(d);
            if (MeasureIdleFall(held) == 0) break;
        }
        return static_cast<double>(d);
    }

    // The slowest stop within a minute of play: the least deceleration from the
    // hold up that stops it (a stronger brake stops it sooner), found by
    // doubling and halving; -1 when none does, or the work ran out first.
    double SlowestStop(const Goal& goal, const Settings& settings, double hold) {
        const SettingRange range = RangeOf(contract::setting::deceleration, settings);
        Settings trial = settings;
        Outcome found;
        found.measured = -1;
        auto stops = [&](int64_t d) {
            if (!work_.Affords((goals_.count + 1) * kMostGoalFrames)) {
                answer_->explanationsStopped = true;
                return false;
            }
            CountedFrames counted(&work_);
            trial.deceleration = static_cast<uint32_t>(d);
            Outcome outcome = MeasureGoal(goal, trial, goals_.tolerance);
            if (outcome.happens) found = outcome;
            return outcome.happens;
        };
        int64_t below = static_cast<int64_t>(hold) - 1, above = -1;
        for (int64_t step = 0; above < 0 && below < range.most && !answer_->explanationsStopped; step = step * 2 + 1) {
            int64_t d = Clamped(static_cast<int64_t>(hold) + step, range);
            if (stops(d)) above = d;
            else below = d;
        }
        while (above > below + 1 && !answer_->explanationsStopped) {
            int64_t middle = below + (above - below) / 2;
            if (stops(middle)) above = middle;
            else below = middle;
        }
        if (above < 0) return -1;
        if (found.measured < 0 || !stops(above)) return -1;  // `found` at `above`, measured again
        return found.measured;
    }

    // The whole values on either side of the goal, and what each gives; false
    // when the goal lies on neither side, and then the value the search found.
    bool Bracket(const Goal& goal, const Settings& settings, Conflict* conflict) {
        int32_t field = DecidingField(goal.kind);
        int64_t value = FieldNumber(settings, field);
        const SettingRange range = RangeOf(field, settings);
        double share = goals_.tolerance;
        auto measuredAt = [&](int64_t v) {
            Settings trial = settings;
            SetFieldNumber(&trial, field, v);
            return MeasureGoal(goal, trial, share).measured;
        };
        CountedFrames counted(&work_);  // here and on either side
        double here = measuredAt(value);
        conflict->field = field;
        conflict->low = conflict->high = value;
        conflict->lowMeasured = conflict->highMeasured = here;
        // A value at an end of the range has a side only within it, and the
        // answer says the end is the closest there is.
        conflict->end = value == range.most ? 1 : value == range.least ? -1 : 0;
        const int64_t sides[] = {value + 1, value - 1};
        for (int64_t other : sides) {
            if (other != Clamped(other, range)) continue;
            double there = measuredAt(other);
            if ((here - goal.target) * (there - goal.target) > 0) continue;
            bool above = other > value;
            conflict->low = above ? value : other;
            conflict->high = above ? other : value;
            conflict->lowMeasured = above ? here : there;
            conflict->highMeasured = above ? there : here;
            conflict->end = 0;
            return true;
        }
        return false;
    }

    // The smallest set of goals with goal i that cannot all be met.
    void AddGroup(int i) {
        int group[kMaxConflictGoals] = {i};
        int size = 0;
        for (int j = 0; j < goals_.count && size == 0; ++j)
            if (Shares(i, j) && Misses(Bit(i) | Bit(j))) group[1] = j, size = 2;
        for (int j = 0; j < goals_.count && size == 0; ++j)
            for (int k = j + 1; k < goals_.count && size == 0; ++k)
                if (Shares(i, j) && Shares(i, k) && Misses(Bit(i) | Bit(j) | Bit(k))) group[1] = j, group[2] = k, size = 3;
        if (size == 0) {  // more than three: every goal sharing settings with it, as many as fit
            size = 1;
            for (int j = 0; j < goals_.count && size < kMaxConflictGoals; ++j)
                if (Shares(i, j)) group[size++] = j;
        }
        if (Conflict* named = Holding(group, size)) {
            Join(named, i);
            return;
        }
        Conflict* conflict = Add(RelationOf(group, size), i);
        if (conflict == nullptr) return;
        for (int m = 1; m < size; ++m) conflict->goal[conflict->goalCount++] = group[m];
        for (int w = 0; w < size; ++w) Alternate(conflict, w);
        if (conflict->relation == Relation::PushIsClimbPlusGravity) Numbers(group, size, conflict);
    }

    // A conflict already named whose goals all lie in `group`: a goal that
    // cannot be met only beside them misses by that compromise, and naming the
    // same reason again would say nothing more. Null if none, or it is full.
    Conflict* Holding(const int* group, int size) {
        for (int c = 0; c < answer_->conflictCount; ++c) {
            Conflict& conflict = answer_->conflict[c];
            if (conflict.goalCount < 2 || conflict.goalCount == kMaxConflictGoals) continue;
            bool within = true;
            for (int m = 0; m < conflict.goalCount && within; ++m) {
                bool found = false;
                for (int g = 0; g < size; ++g) found = found || group[g] == conflict.goal[m];
                within = found;
            }
            if (within) return &conflict;
        }
        return nullptr;
    }

    // Goal i joins the conflict: its figure under each alternative, and its own.
    void Join(Conflict* conflict, int i) {
        int joined = conflict->goalCount++;
        conflict->goal[joined] = i;
        for (int w = 0; w < joined; ++w) conflict->ifWins[w][joined] = conflict->ifWinsAll[w][i];
        Alternate(conflict, joined);
    }

    // The alternative of the conflict's goal w: one change to the winners the
    // author named, this goal wins, too, or no longer.
    void Alternate(Conflict* conflict, int w) {
        bool anyPreferred = false;
        for (int g = 0; g < goals_.count; ++g) anyPreferred = anyPreferred || goals_.goal[g].preferred;
        const int goal = conflict->goal[w];
        Selection winning;
        bool preferred = goals_.goal[goal].preferred;
        (preferred ? winning.unpreferred : winning.preferred) = Bit(goal);
        conflict->alternative[w] = preferred ? Alternative::WinsNot : anyPreferred ? Alternative::WinsToo : Alternative::Wins;
        Solution won;
        Settled(winning, &won);  // a search stopped short still gives its figures, and the answer says so
        bool changes = false;
        for (int m = 0; m < conflict->goalCount; ++m) conflict->ifWins[w][m] = won.outcome[conflict->goal[m]].measured;
        for (int g = 0; g < goals_.count; ++g) {
            conflict->ifWinsAll[w][g] = won.outcome[g].measured;
            changes = changes || FigureChanged(won.outcome[g].measured, answer_->solution.outcome[g].measured);
        }
        if (!changes) conflict->alternative[w] = Alternative::Same;
    }

    bool Shares(int i, int j) const {
        return j != i && Searched(goals_.goal[j]) && (LeversOf(goals_.goal[i].kind) & LeversOf(goals_.goal[j].kind)) != 0;
    }

    // Whether the goals of `subset` cannot all be met together. Each asks a
    // search of its own, so a file of many goals gets a bounded number of them;
    // past it, a goal's group is every goal that shares settings with it.
    bool Misses(uint32_t subset) {
        if (groupSearchesLeft_ == 0 || answer_->explanationsStopped) return false;
        --groupSearchesLeft_;
        Solution solution;
        if (!Settled(Only(subset), &solution)) return false;
        for (int i = 0; i < goals_.count; ++i)
            if ((subset & Bit(i)) != 0 && !Met(solution.outcome[i])) return true;
        return false;
    }

    Relation RelationOf(const int* group, int size) const {
        bool turning = true, braking = true, climbing = false, across = false, sink = false;
        for (int m = 0; m < size; ++m) {
            const Goal& goal = goals_.goal[group[m]];
            turning = turning && IsTurning(goal.kind);
            braking = braking && IsBraking(goal.kind);
            climbing = climbing || IsClimbing(goal);
            across = across || IsAcross(goal);
            sink = sink || goal.kind == GoalKind::Sink;
        }
        if (turning) return Relation::OneRotationSpeed;
        if (climbing && across) return Relation::PushIsClimbPlusGravity;
        if (sink) return Relation::SinkFollowsThrust;
        if (braking) return Relation::OneDeceleration;
        return Relation::Shared;
    }

    // The whole gravity setting, the nearer of the two around `needed`, that
    // meets every goal of the group once a goals file states it; -1 when
    // neither does, or the work ran out first.
    int64_t WholeGravityWayOut(const int* group, int size, double needed) {
        Goals trial = goals_;
        int gravity = -1;
        for (int j = 0; j < trial.count; ++j)
            if (trial.goal[j].kind == GoalKind::Gravity) gravity = j;
        if (gravity < 0 && trial.count == kMaxGoals) return -1;
        if (gravity < 0) {
            gravity = trial.count++;
            trial.goal[gravity] = Goal{};
            trial.goal[gravity].key = GoalKeyOfName("gravity");
        }
        trial.goal[gravity].kind = GoalKind::Gravity;
        trial.goal[gravity].isSetting = true;
        uint32_t active = Bit(gravity);
        for (int m = 0; m < size; ++m) active |= Bit(group[m]);
        const SettingRange range = RangeOf(contract::setting::gravityStrength, Settings{});
        double nearest = Round(needed);
        const double candidates[] = {nearest, nearest > needed ? nearest - 1 : nearest + 1};
        for (double whole : candidates) {
            if (whole < 0 || whole > static_cast<double>(range.most)) continue;
            if (!work_.Affords((goals_.count + 1) * kMostGoalFrames)) {
                answer_->explanationsStopped = true;
                return -1;
            }
            trial.goal[gravity].target = whole;
            Solution solution;
            Solve(trial, Only(active), &solution, &work_);
            bool met = !solution.stopped;
            for (int m = 0; m < size; ++m) met = met && Met(solution.outcome[group[m]]);
            if (met) return static_cast<int64_t>(whole);
        }
        return -1;
    }

    void Numbers(const int* group, int size, Conflict* conflict) {
        const Settings& settings = answer_->solution.settings;
        double pull = units::PxPerSecond2OfPower(Abs(static_cast<double>(settings.gravityStrength)));
        double climb = 0, across = 0;
        for (int m = 0; m < size; ++m) {
            const Goal& goal = goals_.goal[group[m]];
            if (IsClimbing(goal)) climb = AskedAcceleration(goal);
            if (IsAcross(goal)) across = AskedAcceleration(goal);
        }
        conflict->number[0] = pull;
        conflict->number[1] = climb;
        conflict->number[2] = across;
        // The way out is a whole gravity setting, as a goals file states one.
        // Gravity pulls one way, and no stronger than its setting holds: past
        // either, no gravity lets both be met, and the reason says the relation.
        double needed = (across - climb) / units::PxPerSecond2OfPower(1);
        const SettingRange range = RangeOf(contract::setting::gravityStrength, Settings{});
        conflict->end = needed < 0 ? -1 : needed > static_cast<double>(range.most) ? 1 : 0;
        conflict->number[3] = needed;
        if (conflict->end != 0) return;
        int64_t whole = WholeGravityWayOut(group, size, needed);
        if (whole < 0) conflict->end = 2;
        else conflict->number[3] = static_cast<double>(whole);
    }

    static constexpr int kGroupSearches = 48;

    const Goals& goals_;
    Answer* answer_;
    Work work_;
    int groupSearchesLeft_ = kGroupSearches;
};

}  // namespace

bool FigureChanged(double a, double b) { return Abs(a - b) > 1e-9 * Max(1, Max(Abs(a), Abs(b))); }

void AnswerGoals(const Goals& goals, Answer* answer) {
    answer->conflictCount = 0;
    answer->frames = 0;
    answer->searchStopped = answer->explanationsStopped = false;
    Finder(goals, answer).Run();
}

}  // namespace tuning
