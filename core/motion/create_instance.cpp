// The settings make the instances that move the objects using them. Defined
// beside the instance, so that the settings need not know the motion.
#include "core/motion/movement_instance.h"
#include "core/settings/movement_settings.h"

namespace torvane {

MovementInstanceBase* MovementSettings::CreateInstance() { return new MovementInstance; }

}  // namespace torvane
