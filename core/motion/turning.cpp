#include "core/motion/turning.h"

#include "contract/host_contract.h"

namespace torvane {

int32_t TurnPass(int32_t direction, bool left, bool right) {
    // Wrapping arithmetic: a direction far outside 0..31 must never overflow.
    if (left) {
        direction = static_cast<int32_t>(static_cast<uint32_t>(direction) + 1u);
        if (direction >= kDirections) direction = static_cast<int32_t>(static_cast<uint32_t>(direction) - kDirections);
    }
    if (right) {
        direction = static_cast<int32_t>(static_cast<uint32_t>(direction) - 1u);
        if (direction < 0) direction = static_cast<int32_t>(static_cast<uint32_t>(direction) + kDirections);
    }
    return direction;
}

namespace {

constexpr int32_t kMinDirection = -2147483647 - 1;
constexpr int32_t kMaxDirection = 2147483647;

// Applies `passes` passes with fixed inputs. Inside 0..31 a pass is a rotation by
// +1, -1 or 0 modulo 32. Outside, it is a constant shift toward 0..31 (apart from
// the two wrap edges, which are stepped once by hand), so whole runs of passes
// are applied at once. The loop therefore turns a bounded number of times.
int32_t ApplyPasses(int32_t direction, uint32_t passes, bool left, bool right) {
    while (passes > 0) {
        if (direction >= 0 && direction < kDirections) {
            uint32_t turns = passes % kDirections;
            uint32_t d = static_cast<uint32_t>(direction);
            if (left && !right) d += turns;
            if (right && !left) d += kDirections - turns;
            return static_cast<int32_t>(d % kDirections);
        }
        int32_t next = TurnPass(direction, left, right);
        if (next == direction) return direction;  // no input, or a fixed point
        if (direction == kMaxDirection || direction == kMinDirection) {
            direction = next;
            --passes;
            continue;
        }
        uint32_t run;  // passes that start outside 0..31 on this side
        uint32_t shift;
        if (direction >= kDirections) {
            shift = static_cast<uint32_t>(direction) - static_cast<uint32_t>(next);
            run = (static_cast<uint32_t>(direction) - kDirections) / shift + 1;
        } else {
            shift = static_cast<uint32_t>(next) - static_cast<uint32_t>(direction);
            run = ~static_cast<uint32_t>(direction) / shift + 1;  // ~d == -1 - d
        }
        if (run > passes) run = passes;
        uint32_t moved = shift * run;
        direction = static_cast<int32_t>(direction >= kDirections ? static_cast<uint32_t>(direction) - moved
                                                                  : static_cast<uint32_t>(direction) + moved);
        passes -= run;
    }
    return direction;
}

}  // namespace

void PayTurns(TurnState* state, uint32_t credit, bool leftHeld, bool rightHeld) {
    uint32_t accumulator = state->accumulator + credit;  // wraps, as the 32-bit field does
    uint32_t passes = accumulator / kStepCost;
    state->accumulator = accumulator % kStepCost;
    if (passes == 0) return;
    // Only the first pass can see a request: it is cleared as it is used.
    bool left = leftHeld || state->turnLeftRequest != 0;
    bool right = rightHeld || state->turnRightRequest != 0;
    if (left) state->turnLeftRequest = 0;
    if (right) state->turnRightRequest = 0;
    int32_t direction = TurnPass(state->direction, left, right);
    state->direction = ApplyPasses(direction, passes - 1, leftHeld, rightHeld);
}

}  // namespace torvane
