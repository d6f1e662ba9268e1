// The values an author sets for one object, with the defaults a new object gets.
#pragma once
#include <stdint.h>

#include "settings/movement_settings_base.h"

class MovementSettings : public MovementSettingsBase {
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

    // Fields in the host's declared order.
    int32_t trailingValue = 0;  // last four bytes of the block; only copied and compared
    uint32_t thrustPower = 20;
    int32_t rotationSpeed = 10;
    int32_t initialSpeed = 0;
    uint32_t initialDirections = 0x100;  // direction 8, up
    uint32_t deceleration = 0;
    int32_t gravityStrength = 20;
    uint32_t gravityDirections = 0x1000000;  // direction 24, down
    int32_t player = 0;                      // 0-based
    int32_t thrusterButton = 0;              // 0 up, 1 fire 1, 2 fire 2
};
