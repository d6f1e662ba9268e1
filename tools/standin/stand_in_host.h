// A native stand-in for the host: the records the movement reads and writes, the
// four host routines with scripted answers, and a log of every call the movement
// makes to them. Tests, the simulator and the benchmarks drive the core through it.
#pragma once
#include <stdint.h>

#include <deque>
#include <string>
#include <vector>

#include "torvane/host_interface.h"

enum class HostRoutine { ReportMotionState, PickDirection, ResolveBouncePosition, FinishMove };

const char* HostRoutineName(HostRoutine routine);

struct HostCall {
    HostRoutine routine;
    int objectIndex;                // which of the host's objects the call was about
    std::vector<int32_t> arguments; // after the object; out-pointers are not logged
    int32_t result;                 // what the stand-in answered
    bool operator==(const HostCall&) const = default;
};

std::string DescribeHostCall(const HostCall& call);

// How PickDirection chooses one direction out of a mask.
enum class PickPolicy {
    Lowest,   // lowest allowed direction
    Highest,  // highest allowed direction
    Random,   // one allowed direction chosen by a seeded generator (see NextRandom)
};

class StandInHost {
public:
    StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // Objects live as long as the host; their addresses never change.
    torvane::HostObject& object(int index = 0) { return objects_[static_cast<size_t>(index)]; }
    torvane::HostObject& AddObject();
    int objectCount() const { return static_cast<int>(objects_.size()); }
    torvane::HostRunContext& context() { return owned_.context; }
    torvane::HostOptions& options() { return options_; }

    void SetInput(int player, uint8_t bits) { owned_.context.input[player] = bits; }
    void ClearInputs();
    // Time scaling on or off, with the coefficient the host hands out.
    void SetTimeScaling(bool on, double coefficient);

    void SetPickPolicy(PickPolicy policy, uint32_t seed = 0);
    // The position ResolveBouncePosition answers with.
    void SetBounceAnswer(int32_t x, int32_t y);

    // The log; turned off, the routines allocate nothing (for benchmarks).
    void SetCallLogging(bool on) { logging_ = on; }
    const std::vector<HostCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // The seeded generator's step, a 32-bit linear congruential generator
    // (state * 1664525 + 1013904223); Random picks the allowed direction number
    // (state >> 16) % count, counting allowed directions from the lowest.
    static uint32_t NextRandom(uint32_t state) { return state * 1664525u + 1013904223u; }
    // The direction PickDirection answers for a mask, advancing the generator when
    // the policy is Random. A mask with no bit set answers 0.
    int32_t Pick(uint32_t mask);

private:
    // The context comes first, so a routine can get back to its host from the
    // context pointer every object carries.
    struct OwnedContext {
        torvane::HostRunContext context;
        StandInHost* owner;
    };

    static int32_t OnReportMotionState(torvane::HostObject* object, int32_t code);
    static int32_t OnPickDirection(torvane::HostObject* object, uint32_t mask);
    static int32_t OnResolveBouncePosition(torvane::HostObject* object, int32_t x, int32_t y, int32_t first,
                                           int32_t second, int32_t zero, int32_t one, int32_t* outX,
                                           int32_t* outY);
    static int32_t OnFinishMove(torvane::HostObject* object);
    static StandInHost& HostOf(const torvane::HostObject* object);
    void Log(HostRoutine routine, const torvane::HostObject* object, std::vector<int32_t> arguments, int32_t result);
    int IndexOf(const torvane::HostObject* object) const;

    OwnedContext owned_{};
    torvane::HostOptions options_{};
    std::deque<torvane::HostObject> objects_;
    std::vector<HostCall> calls_;
    bool logging_ = true;
    PickPolicy pickPolicy_ = PickPolicy::Lowest;
    uint32_t randomState_ = 0;
    int32_t bounceX_ = 0;
    int32_t bounceY_ = 0;
};
