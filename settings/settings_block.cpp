/*
 * Moves settings between a MovementSettings object and its stored block through one table of
 * members, so that decoding, encoding and access by index agree on the fields and their order. The
 * contract's table supplies the offsets, and a compile-time check ties entry i of one table to
 * entry i of the other. Values travel as plain 32-bit patterns.
 */
#include "settings/settings_block.h"

#include "platform/little_endian.h"
#include "settings/movement_settings.h"

namespace {

// Each field of the block and the member that holds it, by the contract's name.
struct Member {
    const char* name;
    // Signed members pass through uint32_t unchanged in their bits: -1 is read as 0xFFFFFFFF, and
    // set casts it back to -1.
    uint32_t (*get)(const MovementSettings& settings);
    void (*set)(MovementSettings* settings, uint32_t bits);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
#define TORVANE_MEMBER(field)                                                             \
    Member {                                                                              \
        #field, [](const MovementSettings& s) { return static_cast<uint32_t>(s.field); }, \
            [](MovementSettings* s, uint32_t bits) { s->field = static_cast<decltype(s->field)>(bits); } \
    }

// In block order.
constexpr Member kMembers[] = {
    TORVANE_MEMBER(thrustPower),     TORVANE_MEMBER(rotationSpeed),     TORVANE_MEMBER(initialSpeed),
    TORVANE_MEMBER(initialDirections), TORVANE_MEMBER(deceleration),    TORVANE_MEMBER(gravityStrength),
    TORVANE_MEMBER(gravityDirections), TORVANE_MEMBER(player),          TORVANE_MEMBER(thrusterButton),
    TORVANE_MEMBER(trailingValue),
};
#undef TORVANE_MEMBER

constexpr bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    // The loop ends at the first difference or at the end of a. Comparing once more tells a prefix
    // from a match: "play" against "player" stops at '\0' and 'e', which differ.
    return *a == *b;
}

// The members must be the contract's fields, in its order.
constexpr bool MembersFollowTheContract() {
    // Equal counts come first, because the loop below indexes both tables with the same i.
    if (sizeof kMembers / sizeof kMembers[0] != contract::kSettingsFieldCount) return false;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        if (!SameText(kMembers[i].name, contract::kSettingsFields[i].name)) return false;
    return true;
}
static_assert(MembersFollowTheContract(), "kMembers must list the settings fields of the contract, in block order");

}  // namespace

// The caller keeps index from 0 to kSettingsFieldCount - 1; the same holds for
// SetSettingsFieldBits.
uint32_t SettingsFieldBits(const MovementSettings& settings, int index) { return kMembers[index].get(settings); }

void SetSettingsFieldBits(MovementSettings* settings, int index, uint32_t bits) { kMembers[index].set(settings, bits); }

// The block must be readable up to the end of its last field. The version byte is not looked at
// here.
void DecodeSettingsBlock(const uint8_t* block, MovementSettings* settings) {
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        kMembers[i].set(settings, LoadLe32(block + contract::kSettingsFields[i].offset));
}

void EncodeSettingsBlock(const MovementSettings& settings, uint8_t* block) {
    // The version byte has no entry in kMembers, so the loop would leave it unwritten.
    block[kSettingsBlockVersionByte] = kSettingsBlockVersion;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        StoreLe32(block + contract::kSettingsFields[i].offset, kMembers[i].get(settings));
}
