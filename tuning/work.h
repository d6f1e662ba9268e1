// The work of one answer, counted in frames flown on the movement's core (the
// rig's count, play_rig.h): what a measurement really costs, a frame for a push,
// a minute for a goal that does not happen. Counting frames, never time, keeps
// the bound the same in every build, so that the command line and the page stop
// a search at the very same place and give the same answer.
#pragma once
#include <stdint.h>

#include "tuning/play_figures.h"
#include "tuning/play_rig.h"

namespace tuning {

// The bound on one answer (conflicts.h), in frames of trial flight: the
// settings' search flies at most kSearchFrames (300 minutes); explaining what
// cannot all be met shares what is left of kAnswerFrames (600 minutes).
constexpr int64_t kSearchFrames = 300 * 60 * kFramesPerSecond;
constexpr int64_t kAnswerFrames = 600 * 60 * kFramesPerSecond;

// The most frames measuring one goal on one set of settings flies: a minute of
// play, and the first seconds that estimate a goal not met within it (a stop
// first sees whether gravity moves it from rest, and again when it never stops).
constexpr int64_t kMostGoalFrames = kMeasureFrames + 2 * kAccelerationFrames;

struct Work {
    int64_t flown = 0;  // frames flown so far
    int64_t limit = 0;  // a search flies no further than this many
    bool stopped = false;  // a search wanted more frames than were left

    bool Affords(int64_t frames) const { return flown + frames <= limit; }
};

// Counts into work->flown the frames flown from its making to its end. Only
// around measuring that holds no other count, so that no frame counts twice.
class CountedFrames {
public:
    explicit CountedFrames(Work* work) : work_(work), start_(FramesFlown()) {}
    ~CountedFrames() { work_->flown += FramesFlown() - start_; }
    CountedFrames(const CountedFrames&) = delete;
    CountedFrames& operator=(const CountedFrames&) = delete;

private:
    Work* work_;
    int64_t start_;
};

}  // namespace tuning
