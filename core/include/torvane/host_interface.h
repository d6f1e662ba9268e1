// The host's records and routines, as the host lays them out in a 32-bit process.
// The module reads and writes only the fields named here; the rest of each record
// belongs to the host and is kept as opaque padding so that the offsets hold.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "contract/host_contract.h"  // kHostPlayerCount and the input bits

namespace torvane {

struct HostObject;

// Host routines: plain C function pointers with the platform's default calling
// convention. Their results are never used by the module.
typedef int32_t (*ReportMotionStateRoutine)(HostObject* object, int32_t code);
typedef int32_t (*PickDirectionRoutine)(HostObject* object, uint32_t mask);
typedef int32_t (*ResolveBouncePositionRoutine)(HostObject* object, int32_t x, int32_t y, int32_t first,
                                                int32_t second, int32_t zero, int32_t one, int32_t* outX,
                                                int32_t* outY);
typedef int32_t (*FinishMoveRoutine)(HostObject* object);

// The input bits that turn the object or charge its turn credit.
constexpr uint8_t kInputDirections = kInputUp | kInputDown | kInputLeft | kInputRight;

// Bit of HostOptions::flags that turns on time-scaled movement.
constexpr uint32_t kOptionTimeScaled = 0x8000;

struct HostOptions {
    uint8_t reserved0[0x0C];
    uint32_t flags;  // +0x0C
};

struct HostRunContext {
    uint8_t reserved0[0x1C];
    HostOptions* options;  // +0x1C
    uint8_t reserved1[0x2C - 0x1C - 4];
    uint8_t input[kHostPlayerCount];  // +0x2C, indexed by player index
    uint8_t reserved2[0x3DC - 0x2C - kHostPlayerCount];
    ReportMotionStateRoutine reportMotionState;          // +0x3DC
    PickDirectionRoutine pickDirection;                  // +0x3E0
    uint8_t reserved3[4];                                // +0x3E4
    ResolveBouncePositionRoutine resolveBouncePosition;  // +0x3E8
    FinishMoveRoutine finishMove;                        // +0x3EC
    uint8_t reserved4[0x440 - 0x3EC - 4];
    double timeCoefficient;  // +0x440, used only when time scaling is on
};

struct HostObject {
    uint8_t reserved0[0x08];
    HostRunContext* context;  // +0x08
    uint8_t reserved1[0x4C - 0x08 - 4];
    int32_t x;  // +0x4C
    uint8_t reserved2[0x54 - 0x4C - 4];
    int32_t y;  // +0x54, grows downward
    uint8_t reserved3[0xC8 - 0x54 - 4];
    int32_t player;  // +0xC8, 0-based
    uint8_t reserved4[0xEC - 0xC8 - 4];
    int32_t direction;  // +0xEC
    int32_t speed;      // +0xF0
    uint8_t reserved5[0x104 - 0xF0 - 4];
    int32_t bounceFirst;   // +0x104, passed on to ResolveBouncePosition
    int32_t bounceSecond;  // +0x108
};

// The object fields a host script or the page may read and write, by name, in the
// order the state hash takes them: the one list of them.
struct HostObjectFieldEntry {
    const char* name;
    int32_t HostObject::*member;
};
inline constexpr HostObjectFieldEntry kHostObjectFields[] = {
    {"x", &HostObject::x},
    {"y", &HostObject::y},
    {"player", &HostObject::player},
    {"direction", &HostObject::direction},
    {"speed", &HostObject::speed},
    {"bounceFirst", &HostObject::bounceFirst},
    {"bounceSecond", &HostObject::bounceSecond},
};
inline constexpr int32_t kHostObjectFieldCount = sizeof kHostObjectFields / sizeof kHostObjectFields[0];

// In a 32-bit process the records must match the host byte for byte; on a 64-bit
// native build the pointers are wider and only the field order holds.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(HostOptions, flags) == 0x0C);
static_assert(offsetof(HostRunContext, options) == 0x1C);
static_assert(offsetof(HostRunContext, input) == 0x2C);
static_assert(offsetof(HostRunContext, reportMotionState) == 0x3DC);
static_assert(offsetof(HostRunContext, pickDirection) == 0x3E0);
static_assert(offsetof(HostRunContext, resolveBouncePosition) == 0x3E8);
static_assert(offsetof(HostRunContext, finishMove) == 0x3EC);
static_assert(offsetof(HostRunContext, timeCoefficient) == 0x440);
static_assert(offsetof(HostObject, context) == 0x08);
static_assert(offsetof(HostObject, x) == 0x4C);
static_assert(offsetof(HostObject, y) == 0x54);
static_assert(offsetof(HostObject, player) == 0xC8);
static_assert(offsetof(HostObject, direction) == 0xEC);
static_assert(offsetof(HostObject, speed) == 0xF0);
static_assert(offsetof(HostObject, bounceFirst) == 0x104);
static_assert(offsetof(HostObject, bounceSecond) == 0x108);
#endif

}  // namespace torvane
