// The settings object the host holds for one object: its interface over the values an author sets.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "core/settings/movement_settings_base.h"
#include "torvane/settings.h"

namespace torvane {

// The settings object the host holds: the host's interface over the author's
// values (torvane/settings.h), laid out after the interface's table pointer.
class MovementSettings : public Settings, public MovementSettingsBase {
public:
    ~MovementSettings() override = default;
    void* ModuleHandle() override;
    MovementSettingsBase* Clone() override;
    int32_t IsSame(MovementSettingsBase* other) override;
    ValueBase* NewValue(int32_t a, int32_t b) override;
    int32_t SupportsAction(int32_t code) override;
    int32_t GetPlayer() override;
    void SetPlayer(int32_t player) override;
    int32_t Reserved21() override { return 0; }
    uint32_t InitialDirections() override;
    int32_t LoadBlock(const uint8_t* data, int32_t size, int32_t extra) override;
    int32_t Reserved24(int32_t, int32_t, int32_t) override { return 1; }
    MovementInstanceBase* CreateInstance() override;
};

}  // namespace torvane
