#include "core/settings/movement_settings.h"

#include "core/settings/value.h"

namespace torvane {

namespace {

// The host only ever compares settings of this movement, but a foreign object must
// never be read as ours: objects of one class share their virtual table.
bool SameClass(const MovementSettingsBase* a, const MovementSettingsBase* b) {
    const void* tableA;
    const void* tableB;
    __builtin_memcpy(&tableA, static_cast<const void*>(a), sizeof tableA);
    __builtin_memcpy(&tableB, static_cast<const void*>(b), sizeof tableB);
    return tableA == tableB;
}

}  // namespace

void* MovementSettings::ModuleHandle() { return PlatformModuleHandle(); }

MovementSettingsBase* MovementSettings::Clone() { return new MovementSettings(*this); }

int32_t MovementSettings::IsSame(MovementSettingsBase* otherBase) {
    if (otherBase == nullptr || !SameClass(this, otherBase)) return 0;
    const MovementSettings& other = *static_cast<MovementSettings*>(otherBase);
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        if (SettingsFieldBits(*this, i) != SettingsFieldBits(other, i)) return 0;
    return 1;
}

// The host asks for a value object; this movement's values always start at 0.
ValueBase* MovementSettings::NewValue(int32_t, int32_t) { return new IntegerValue(0); }

int32_t MovementSettings::SupportsAction(int32_t code) {
    int16_t action = static_cast<int16_t>(static_cast<uint16_t>(code));
    for (int16_t supported : contract::kSupportedActions)
        if (action == supported) return 1;
    return 0;
}

// The host counts players from 1; the settings keep them 0-based.
int32_t MovementSettings::GetPlayer() { return static_cast<int32_t>(static_cast<uint32_t>(player) + 1u); }
void MovementSettings::SetPlayer(int32_t n) { player = static_cast<int32_t>(static_cast<uint32_t>(n) - 1u); }

uint32_t MovementSettings::InitialDirections() { return initialDirections; }

}  // namespace torvane
