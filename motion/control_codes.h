// Command codes of the control entry.
#pragma once
#include <stdint.h>

// Each value is explicit, so adding a name renumbers nothing for callers that pass plain integers.
// Speed and direction have set codes but no get code here.
enum ControlCode : int32_t {
    kControlSetThrust = 0,
    kControlSetSpeed = 1,
    kControlSetDirection = 2,
    kControlSetDeceleration = 3,
    kControlSetRotationSpeed = 4,
    kControlSetGravityStrength = 5,
    kControlSetGravityDirection = 6,
    kControlRequestThrust = 7,
    kControlRequestTurnRight = 8,
    kControlRequestTurnLeft = 9,
    kControlGetGravityStrength = 10,
    kControlGetGravityDirection = 11,
    kControlGetDeceleration = 12,
    kControlGetRotationSpeed = 13,
    kControlGetThrust = 14,
    kControlSaveState = 0x1010,
    kControlLoadState = 0x1011,
};
