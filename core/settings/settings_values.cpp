// Plain Settings by contract index, and their stored block: what code outside the
// core reads and writes (torvane/settings.h). The same table as the settings
// object's, over the values alone.
#include "core/settings/settings_members.h"
#include "platform/little_endian.h"
#include "torvane/settings.h"

namespace torvane {

namespace {

constexpr FieldMember<Settings> kMembers[] = {TORVANE_SETTINGS_MEMBERS(Settings)};
static_assert(SettingsMembersFollowContract(kMembers),
              "kMembers must be the contract's settings fields, in block order and of their signedness");

}  // namespace

uint32_t SettingsFieldBits(const Settings& settings, int index) {
    return static_cast<uint32_t>(kMembers[index].Bits(settings));
}

void SetSettingsFieldBits(Settings* settings, int index, uint32_t bits) { kMembers[index].SetBits(settings, bits); }

void DecodeSettingsBlock(const uint8_t* block, Settings* settings) {
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        SetSettingsFieldBits(settings, i, LoadLe32(block + contract::kSettingsFields[i].offset));
}

void EncodeSettingsBlock(const Settings& settings, uint8_t* block) {
    block[kSettingsBlockVersionByte] = kSettingsBlockVersion;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        StoreLe32(block + contract::kSettingsFields[i].offset, SettingsFieldBits(settings, i));
}

int32_t ReadSettingsBlock(Settings* settings, const uint8_t* block, int32_t size) {
    if (!IsSettingsBlock(block, size)) return 0;
    DecodeSettingsBlock(block, settings);
    return 1;
}

}  // namespace torvane
