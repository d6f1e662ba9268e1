// Any bytes, of any length, as a stored settings block: the block is loaded,
// cloned, compared, and the settings bring an instance to life that steps frames.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"
#include "core/settings/value.h"
#include "fuzz/frame_check.h"
#include "fuzz/fuzz_check.h"
#include "platform/native/native_platform_controls.h"
#include "tools/standin/stand_in_host.h"

using torvane::HostObject;
using torvane::IntegerValue;
using torvane::MovementInstance;
using torvane::MovementInstanceBase;
using torvane::MovementSettings;
using torvane::MovementSettingsBase;
using torvane::ValueBase;

namespace {

constexpr int kFrames = 8;

uint32_t Le32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

// The fields as the block lays them out, read here independently of the loader.
bool HoldsBlock(const MovementSettings& s, const uint8_t* block) {
    return s.thrustPower == Le32(block + 1) && static_cast<uint32_t>(s.rotationSpeed) == Le32(block + 5) &&
           static_cast<uint32_t>(s.initialSpeed) == Le32(block + 9) && s.initialDirections == Le32(block + 13) &&
           s.deceleration == Le32(block + 17) && static_cast<uint32_t>(s.gravityStrength) == Le32(block + 21) &&
           s.gravityDirections == Le32(block + 25) && static_cast<uint32_t>(s.player) == Le32(block + 29) &&
           static_cast<uint32_t>(s.thrusterButton) == Le32(block + 33) &&
           static_cast<uint32_t>(s.trailingValue) == Le32(block + 37);
}

// With no memory left, every creating operation answers null instead of failing.
void CheckOutOfMemory(MovementSettingsBase* settings) {
    NativeFailAllocationsAfter(0);
    FUZZ_CHECK(settings->Clone() == nullptr);
    FUZZ_CHECK(settings->CreateInstance() == nullptr);
    FUZZ_CHECK(settings->NewValue(0, 0) == nullptr);
    NativeFailAllocationsAfter(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MovementSettings defaults;
    MovementSettingsBase* settings = new MovementSettings;
    FUZZ_CHECK(settings != nullptr);
    MovementSettings& loaded = *static_cast<MovementSettings*>(settings);

    const int32_t length = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
    const bool whole = size == 41 && data[0] == 0;
    FUZZ_CHECK(settings->LoadBlock(data, length, 0) == (whole ? 1 : 0));
    if (whole)
        FUZZ_CHECK(HoldsBlock(loaded, data));
    else
        FUZZ_CHECK(settings->IsSame(&defaults) == 1);

    MovementSettingsBase* clone = settings->Clone();
    FUZZ_CHECK(clone != nullptr);
    FUZZ_CHECK(clone->IsSame(settings) == 1 && settings->IsSame(clone) == 1);
    static_cast<MovementSettings*>(clone)->trailingValue ^= 1;
    FUZZ_CHECK(clone->IsSame(settings) == 0);
    clone->Destroy();

    // The player round-trips through the host's 1-based numbering.
    const int32_t player = loaded.player;
    settings->SetPlayer(settings->GetPlayer());
    FUZZ_CHECK(loaded.player == player);

    ValueBase* value = settings->NewValue(length, -length);
    FUZZ_CHECK(value != nullptr && static_cast<IntegerValue*>(value)->value == 0 && value->Tag() == kIntegerValueTag);
    value->Destroy();
    (void)settings->SupportsAction(static_cast<int32_t>(whole ? Le32(data + 37) : size));

    StandInHost host;
    // The same bytes choose the host's answers and the players' inputs.
    host.SetPickPolicy(PickPolicy::Random, static_cast<uint32_t>(size) * 2654435761u);
    HostObject& object = host.object();
    object.x = static_cast<int32_t>(size) * 37 - 700;
    object.y = 300 - static_cast<int32_t>(size);
    MovementInstanceBase* base = settings->CreateInstance();
    FUZZ_CHECK(base != nullptr);
    MovementInstance& instance = *static_cast<MovementInstance*>(base);
    base->Initialise(settings, &object);
    FUZZ_CHECK(object.player == loaded.player);
    FUZZ_CHECK(object.speed == loaded.initialSpeed);
    FUZZ_CHECK(instance.gravityStrength == loaded.gravityStrength);
    FUZZ_CHECK(instance.rotationSpeed == loaded.rotationSpeed);

    for (int frame = 0; frame < kFrames; ++frame) {
        for (int p = 0; p < kHostPlayerCount; ++p)
            host.SetInput(p, size == 0 ? 0 : data[static_cast<size_t>(frame * kHostPlayerCount + p) % size]);
        // Half the frames time-scaled, by a coefficient made of the block's bytes
        // (NaN, infinities and huge values included).
        double coefficient = 1.0;
        if (size >= 9) memcpy(&coefficient, data + 1, sizeof coefficient);
        host.SetTimeScaling(frame >= kFrames / 2, coefficient);
        StepFrameChecked(host, instance, object);
    }

    CheckOutOfMemory(settings);
    base->Destroy();
    settings->Destroy();
    return 0;
}
