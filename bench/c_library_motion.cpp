// The motion sources compiled again inside namespace c_library, with the switch in
// core/motion/motion_math.h set: the instance class and its functions get names of
// their own, so they link beside the real core in one benchmark program. What both
// must share (the contract, the host's records, the platform, the math, the
// instance's base class and the settings it reads) is included first, outside the
// namespace; everything of the instance itself only inside it.
#include <stddef.h>
#include <stdint.h>

#include "bench/c_library_motion.h"
#include "contract/host_contract.h"
#include "core/host/host_interface.h"
#include "core/motion/movement_instance_base.h"
#include "core/settings/movement_settings.h"
#include "math/movement_math.h"
#include "platform/little_endian.h"
#include "platform/platform.h"

#define TORVANE_C_LIBRARY_MATH
namespace c_library {
// The instance names its settings class; within the namespace that name must be
// a class of its own, so it is the real settings under a second name.
class MovementSettings : public ::MovementSettings {};
#include "core/motion/control_entry.cpp"
#include "core/motion/motion_state_record.cpp"
#include "core/motion/movement_instance.cpp"
#include "core/motion/operations.cpp"
#include "core/motion/turning.cpp"
}  // namespace c_library

MovementInstanceBase* NewCLibraryInstance() { return new c_library::MovementInstance; }

void SetCLibraryInstanceState(MovementInstanceBase* instance, const uint8_t* record) {
    c_library::DecodeMotionState(record, static_cast<c_library::MovementInstance*>(instance));
}
