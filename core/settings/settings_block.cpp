// The host's LoadBlock: the stored block read into the settings object through
// the plain Settings it holds (torvane/settings.h).
#include "core/settings/movement_settings.h"

namespace torvane {

int32_t MovementSettings::LoadBlock(const uint8_t* data, int32_t size, int32_t) { return ReadSettingsBlock(this, data, size); }

}  // namespace torvane
