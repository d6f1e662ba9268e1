#include "core/settings/value.h"

namespace torvane {

ValueBase* IntegerValue::Clone() { return new IntegerValue(value); }

// The host compares values of one kind; another kind is never the same.
int32_t IntegerValue::IsSame(ValueBase* other) {
    if (other == nullptr || other->Tag() != kIntegerValueTag) return 0;
    return static_cast<IntegerValue*>(other)->value == value ? 1 : 0;
}

uint32_t IntegerValue::Tag() { return kIntegerValueTag; }

}  // namespace torvane
