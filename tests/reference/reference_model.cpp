/*
 * Integer arithmetic done step by step for comparison: a double narrowed through 64 bits, and a
 * TurnState changed in place by a loop whose passes grow with the credit.
 */
#include "tests/reference/reference_model.h"

#include <cmath>

using torvane::TurnState;

int32_t ReferenceTruncate(double value) {
    // Converting a double outside int64_t's range is undefined, so such values leave before the
    // cast.
    if (std::isnan(value) || std::fabs(value) >= 9223372036854775808.0) return 0;
    int64_t whole = static_cast<int64_t>(std::trunc(value));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

bool ReferencePayTurns(TurnState* turn, uint32_t credit, bool leftHeld, bool rightHeld, uint32_t passLimit) {
    uint32_t accumulator = turn->accumulator + credit;  // the 32-bit field wraps
    // The quotient is the number of passes: 50 held plus 250 credited makes 3. Refusing before the
    // store keeps the caller's state.
    if (accumulator / 100 > passLimit) return false;
    turn->accumulator = accumulator;
    // Signed arithmetic in 64 bits, cut back to 32 after each step, as the field is.
    auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); };
    while (turn->accumulator >= 100) {
        turn->accumulator -= 100;
        if (leftHeld || turn->turnLeftRequest != 0) {
            turn->turnLeftRequest = 0;
            turn->direction = wrap(int64_t{turn->direction} + 1);
            if (turn->direction >= 32) turn->direction -= 32;
        }
        if (rightHeld || turn->turnRightRequest != 0) {
            turn->turnRightRequest = 0;
            turn->direction = wrap(int64_t{turn->direction} - 1);
            if (turn->direction < 0) turn->direction += 32;
        }
    }
    return true;
}
