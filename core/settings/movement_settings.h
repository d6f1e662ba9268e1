// The values an author sets for one object, with the defaults a new object gets.
#pragma once
#include <stdint.h>

#include "contract/host_contract.h"
#include "core/settings/movement_settings_base.h"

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

    // Fields in the host's declared order, with the defaults of the contract.
    int32_t trailingValue = contract::settings_default::trailingValue;  // only copied and compared
    uint32_t thrustPower = contract::settings_default::thrustPower;
    int32_t rotationSpeed = contract::settings_default::rotationSpeed;
    int32_t initialSpeed = contract::settings_default::initialSpeed;
    uint32_t initialDirections = contract::settings_default::initialDirections;  // a direction mask
    uint32_t deceleration = contract::settings_default::deceleration;
    int32_t gravityStrength = contract::settings_default::gravityStrength;
    uint32_t gravityDirections = contract::settings_default::gravityDirections;  // a direction mask
    int32_t player = contract::settings_default::player;                  // 0-based
    int32_t thrusterButton = contract::settings_default::thrusterButton;  // 0 up, 1 fire 1, 2 fire 2
};

// Field `index` of contract::kSettingsFields, as the 32 bits the block stores.
uint32_t SettingsFieldBits(const MovementSettings& settings, int index);
void SetSettingsFieldBits(MovementSettings* settings, int index, uint32_t bits);
