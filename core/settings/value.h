// The small value objects the settings hand out to the host.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"  // kIntegerValueTag
#include "platform/platform.h"

namespace torvane {

// Slot order is the host's contract: destructor, Destroy, Clone, IsSame, Tag.
class ValueBase : public PlatformAllocated {
public:
    virtual ~ValueBase() = default;
    virtual void Destroy() = 0;
    virtual ValueBase* Clone() = 0;
    virtual int32_t IsSame(ValueBase* other) = 0;
    virtual uint32_t Tag() = 0;
};

class IntegerValue : public ValueBase {
public:
    explicit IntegerValue(int32_t held) : value(held) {}
    ~IntegerValue() override = default;
    void Destroy() override;
    ValueBase* Clone() override;
    int32_t IsSame(ValueBase* other) override;
    uint32_t Tag() override;

    int32_t value;
};

}  // namespace torvane
