// Each instance operation a host calls between frames, called by slot with its
// parameters after the object; an operation without a result answers 0. The list
// of operations is the contract's: a count of parameters that disagrees with the
// declaration in movement_instance_base.h does not compile.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "core/motion/movement_instance_base.h"

namespace torvane {

using OperationCall = int32_t (*)(MovementInstanceBase& instance, HostObject* object, const int32_t* parameters);

template <auto Operation, int ParameterCount, bool HasResult>
int32_t CallOperation(MovementInstanceBase& m, HostObject* o, const int32_t* p) {
    static_assert(ParameterCount >= 0 && ParameterCount <= 2, "the host passes at most two values");
    if constexpr (HasResult) {
        if constexpr (ParameterCount == 0) return (m.*Operation)(o);
        else if constexpr (ParameterCount == 1) return (m.*Operation)(o, p[0]);
        else return (m.*Operation)(o, p[0], p[1]);
    } else {
        if constexpr (ParameterCount == 0) (m.*Operation)(o);
        else if constexpr (ParameterCount == 1) (m.*Operation)(o, p[0]);
        else (m.*Operation)(o, p[0], p[1]);
        return 0;
    }
}

// Indexed by slot - kFirstOperationSlot.
#define TORVANE_OPERATION_CALL(name, parameterCount, hasResult) \
    &CallOperation<&MovementInstanceBase::name, parameterCount, hasResult>,
inline constexpr OperationCall kOperationCalls[] = {TORVANE_INSTANCE_OPERATIONS(TORVANE_OPERATION_CALL)};
#undef TORVANE_OPERATION_CALL
static_assert(sizeof kOperationCalls / sizeof kOperationCalls[0] == kLastOperationSlot - kFirstOperationSlot + 1);

}  // namespace torvane
