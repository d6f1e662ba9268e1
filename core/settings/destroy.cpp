// How the host ends the settings and value objects it owns. The host may call
// Destroy on a null object; deleting null does nothing. C++ lets a compiler
// assume `this` is never null and drop that test, so this file alone is built
// with -fno-delete-null-pointer-checks, which keeps it; and the sanitizer's
// null check of `this` is off for these operations, whose contract allows it.
#include "core/settings/movement_settings_base.h"
#include "core/settings/value.h"

namespace torvane {

__attribute__((no_sanitize("null"))) void MovementSettingsBase::Destroy() { delete this; }

__attribute__((no_sanitize("null"))) void IntegerValue::Destroy() { delete this; }

}  // namespace torvane
