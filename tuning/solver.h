// Settings from goals. Each setting a goal depends on is searched for as a whole
// number: first on the movement's arithmetic (goal_outcome.h's model), then,
// close around that, on figures measured by flying the core, so the answer is
// judged by what play really gives. Goals that cannot all be met share the miss:
// the search makes the worst miss beyond tolerance as small as it can (preferred
// goals first, and those as close to their targets as whole numbers allow), then keeps settings no goal names where they start (the
// module's defaults, or Goals::start), then comes as close to every target as
// it can.
#pragma once
#include <stdint.h>

#include "torvane/settings.h"
#include "tuning/goal_outcome.h"
#include "tuning/goals.h"
#include "tuning/work.h"

namespace tuning {

struct Solution {
    torvane::Settings settings;
    Outcome outcome[kMaxGoals];  // every goal's, the ones left out of the search too
    // The work bound stopped the search before it settled: the settings are the
    // closest it found by then.
    bool stopped = false;
};

constexpr uint32_t kAllGoals = 0xFFFFFFFFu;

// Which goals count, as bits (bit i for goal i): `active`, the goals the search
// answers; `preferred`, those that win over the others, besides the goals' own
// `preferred`, and `unpreferred`, goals whose own `preferred` is set aside;
// `unstated`, goals stating a setting whose value is set aside, so that the
// search may change that setting.
struct Selection {
    uint32_t active = kAllGoals;
    uint32_t preferred = 0;
    uint32_t unpreferred = 0;
    uint32_t unstated = 0;
};

// Searches within `work`: each frame of trial flight counts in work->flown, and
// a search that might pass work->limit stops where it is (work->stopped),
// keeping back what measuring every goal on its answer's settings takes at most.
// That measuring always happens: a search begun with less left than it passes
// the limit by it.
void Solve(const Goals& goals, const Selection& selection, Solution* solution, Work* work);
// The settings' search alone, within its share of an answer's work.
inline void Solve(const Goals& goals, Solution* solution) {
    Work work;
    work.limit = kSearchFrames;
    Solve(goals, Selection{}, solution, &work);
}

}  // namespace tuning
