// How the host ends an instance it owns. The host may call Destroy on a null
// object; deleting null does nothing. C++ lets a compiler assume `this` is never
// null and drop that test, so this file alone is built with
// -fno-delete-null-pointer-checks, which keeps it; and the sanitizer's null
// check of `this` is off for this operation, whose contract allows it.
#include "core/motion/movement_instance_base.h"

namespace torvane {

__attribute__((no_sanitize("null"))) void MovementInstanceBase::Destroy() { delete this; }

}  // namespace torvane
