/*
 * Answers the movement's calls to the host with scripted values and records them. The constructor
 * wires four static routines into the owned context, and every object added is attached to that
 * context. A routine gets only an object pointer, so it goes through HostOf to its host, works out
 * the answer from the policy or position set beforehand, and logs the call.
 */
#include "tools/standin/stand_in_host.h"

#include <bit>
#include <cstddef>

#include "torvane/host_rig.h"

using torvane::AttachHostObject;
using torvane::HostObject;
using torvane::WireHostContext;
using torvane::kOptionTimeScaled;

// The names stand in the enumerators' order, because the routine's value is the index.
const char* HostRoutineName(HostRoutine routine) {
    static const char* const kNames[] = {"ReportMotionState", "PickDirection", "ResolveBouncePosition", "FinishMove"};
    return kNames[static_cast<int>(routine)];
}

std::string DescribeHostCall(const HostCall& call) {
    std::string text = HostRoutineName(call.routine);
    text += "(object " + std::to_string(call.objectIndex);
    for (int32_t argument : call.arguments) text += ", " + std::to_string(argument);
    text += ") -> " + std::to_string(call.result);
    return text;
}

// The owner must be set before any routine runs, since HostOf reads it; adding one object makes
// object(0) valid from the start.
StandInHost::StandInHost() {
    owned_.owner = this;
    WireHostContext(&owned_.context, &options_,
                    {&OnReportMotionState, &OnPickDirection, &OnResolveBouncePosition, &OnFinishMove});
    AddObject();
}

HostObject& StandInHost::AddObject() {
    // A deque keeps its elements in place when it grows at the end, so references handed out
    // earlier stay good.
    HostObject& added = objects_.emplace_back();
    AttachHostObject(&added, &owned_.context);
    return added;
}

void StandInHost::ClearInputs() {
    for (uint8_t& input : owned_.context.input) input = 0;
}

void StandInHost::SetTimeScaling(bool on, double coefficient) {
    if (on)
        options_.flags |= kOptionTimeScaled;
    else
        options_.flags &= ~kOptionTimeScaled;
    // Stored even when scaling is off; only the flag bit differs.
    owned_.context.timeCoefficient = coefficient;
}

void StandInHost::SetPickPolicy(PickPolicy policy, uint32_t seed) {
    pickPolicy_ = policy;
    // Pick steps the generator before using it, so the seed itself never chooses, and setting the
    // same seed again repeats the sequence.
    randomState_ = seed;
}

void StandInHost::SetBounceAnswer(int32_t x, int32_t y) {
    bounceX_ = x;
    bounceY_ = y;
}

int32_t StandInHost::Pick(uint32_t mask) {
    // An empty mask would mean a division by zero below; returning here also leaves the generator
    // where it was.
    if (mask == 0) return 0;
    switch (pickPolicy_) {
        case PickPolicy::Lowest:
            return std::countr_zero(mask);
        case PickPolicy::Highest:
            return 31 - std::countl_zero(mask);
        case PickPolicy::Random: {
            randomState_ = NextRandom(randomState_);
            // Mask 0x16 allows 1, 2 and 4. If the shifted state is 5, 5 % 3 gives 2, and the loop
            // counts down only on allowed directions: it passes 1 and 2 and returns 4.
            int chosen = static_cast<int>((randomState_ >> 16) % static_cast<uint32_t>(std::popcount(mask)));
            for (int32_t direction = 0; direction < 32; ++direction)
                if ((mask >> direction & 1u) != 0 && chosen-- == 0) return direction;
        }
    }
    return 0;
}

// Works only for an object whose context lies inside a StandInHost.
StandInHost& StandInHost::HostOf(const HostObject* object) {
    // The context is the first member of OwnedContext, so the two addresses agree.
    return *reinterpret_cast<OwnedContext*>(object->context)->owner;
}

int StandInHost::IndexOf(const HostObject* object) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (&objects_[i] == object) return static_cast<int>(i);
    // The object is not one of this host's.
    return -1;
}

void StandInHost::Log(HostRoutine routine, const HostObject* object, std::vector<int32_t> arguments,
                      int32_t result) {
    if (!logging_) return;
    calls_.push_back({routine, IndexOf(object), std::move(arguments), result});
}

int32_t StandInHost::OnReportMotionState(HostObject* object, int32_t code) {
    StandInHost& host = HostOf(object);
    // Tested before the call too, so that no argument vector is built while logging is off.
    if (host.logging_) host.Log(HostRoutine::ReportMotionState, object, {code}, 0);
    return 0;
}

int32_t StandInHost::OnPickDirection(HostObject* object, uint32_t mask) {
    StandInHost& host = HostOf(object);
    int32_t direction = host.Pick(mask);
    host.Log(HostRoutine::PickDirection, object, {static_cast<int32_t>(mask)}, direction);
    return direction;
}

int32_t StandInHost::OnResolveBouncePosition(HostObject* object, int32_t x, int32_t y, int32_t first,
                                             int32_t second, int32_t zero, int32_t one, int32_t* outX,
                                             int32_t* outY) {
    StandInHost& host = HostOf(object);
    // The log shows what the out-values held when the routine was called.
    host.Log(HostRoutine::ResolveBouncePosition, object, {x, y, first, second, zero, one, *outX, *outY}, 0);
    *outX = host.bounceX_;
    *outY = host.bounceY_;
    return 0;
}

int32_t StandInHost::OnFinishMove(HostObject* object) {
    StandInHost& host = HostOf(object);
    if (host.logging_) host.Log(HostRoutine::FinishMove, object, {}, 0);
    return 0;
}
