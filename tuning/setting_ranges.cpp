/*
 * Gives the solver its bounds and a single int64_t view of settings fields, wide enough for both
 * signed and unsigned 32-bit values.
 */
#include "tuning/setting_ranges.h"

#include "contract/host_contract.h"
#include "tuning/plain_math.h"

using torvane::SetSettingsFieldBits;
using torvane::Settings;
using torvane::SettingsFieldBits;

namespace tuning {
namespace {

constexpr int64_t kInt32Least = -2147483647 - 1;
constexpr int64_t kInt32Most = 2147483647;
constexpr int64_t kUint32Most = 4294967295;

}  // namespace

SettingRange RangeOf(int32_t field, const Settings& start) {
    if (field == contract::setting::rotationSpeed) return {1, kFastestRotation};
    // A starting strength of 0 takes the positive side.
    if (field == contract::setting::gravityStrength)
        return start.gravityStrength < 0 ? SettingRange{kInt32Least, 0} : SettingRange{0, kInt32Most};
    // The index check comes before the table lookup; an index outside the table falls through to
    // the signed range.
    if (field >= 0 && field < contract::kSettingsFieldCount && !contract::kSettingsFields[field].isSigned)
        return {0, kUint32Most};
    return {kInt32Least, kInt32Most};
}

int64_t ClampedWhole(double value, SettingRange range) {
    if (!(value >= static_cast<double>(range.least))) return range.least;  // a NaN too
    if (!(value <= static_cast<double>(range.most))) return range.most;
    // Already within range here, so the cast cannot overflow: 3099.6 gives 3100.
    return Clamped(static_cast<int64_t>(Round(value)), range);
}

int64_t FieldNumber(const Settings& settings, int32_t field) {
    uint32_t bits = SettingsFieldBits(settings, field);
    // Bits 0xFFFFFFFF read as -1 when signed, 4294967295 when unsigned; `field` is not checked
    // here.
    return contract::kSettingsFields[field].isSigned ? static_cast<int64_t>(static_cast<int32_t>(bits))
                                                     : static_cast<int64_t>(bits);
}

void SetFieldNumber(Settings* settings, int32_t field, int64_t value) {
    SetSettingsFieldBits(settings, field, static_cast<uint32_t>(value));
}

}  // namespace tuning
