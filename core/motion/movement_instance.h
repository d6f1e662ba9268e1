// One object's movement: sub-pixel position, velocity, gravity and the tuning
// values taken from its settings when it comes to life.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/motion/movement_instance_base.h"
#include "torvane/settings.h"  // ThrusterMask

namespace torvane {

class MovementSettings;

class MovementInstance : public MovementInstanceBase {
public:
    ~MovementInstance() override = default;
    // Allocated through the platform, or made in storage a host holds
    // (PlaceMovementInstance, torvane/movement.h).
    using PlatformAllocated::operator new;
    static void* operator new(size_t, void* place) noexcept { return place; }
    void Initialise(MovementSettingsBase* settings, HostObject* object) override;
    int32_t StepFrame(HostObject* object) override;
    void PlaceAt(HostObject* object, int32_t x, int32_t y) override;
    void PlaceAtX(HostObject* object, int32_t x) override;
    void PlaceAtY(HostObject* object, int32_t y) override;
    void Halt(HostObject* object, int32_t flag) override;
    void BounceBack(HostObject* object, int32_t flag) override;
    void ReverseVelocity(HostObject* object) override;
    void Resume(HostObject* object) override;
    void ApplySpeed(HostObject* object, int32_t value) override;
    void ApplyDirection(HostObject* object, int32_t direction) override;
    void ApplyDeceleration(HostObject* object, int32_t value) override;
    void ApplyRotationSpeed(HostObject* object, int32_t value) override;
    void ApplyGravityStrength(HostObject* object, int32_t value) override;
    int32_t ControlEntry(HostObject* object, int32_t code, int32_t value) override;
    int32_t QuerySpeed(HostObject* object) override;
    int32_t QueryThrust(HostObject* object) override;
    int32_t QueryDeceleration(HostObject* object) override;
    int32_t QueryGravityStrength(HostObject* object) override;

    // Fields in the declared order; x through turnLeftRequest are exactly what the
    // saved state record holds. A new instance starts all zero until Initialise.
    MovementSettings* settings = nullptr;  // not owned; read only while Initialise runs
    double x = 0;                          // internal position, pixels
    double y = 0;
    double vx = 0;  // velocity, tenths of a pixel per frame; +vy moves down
    double vy = 0;
    double gx = 0;  // gravity vector
    double gy = 0;
    double deceleration = 0;
    double thrust = 0;
    int32_t thrusterButton = 0;  // 0 up, 1 fire 1, 2 fire 2; others act as 0
    int32_t rotationSpeed = 0;
    uint32_t rotationAccumulator = 0;  // turn credit; kStepCost units buy a step
    int32_t gravityStrength = 0;
    int32_t gravityDirection = 0;
    int32_t halted = 0;
    int32_t thrustRequest = 0;
    int32_t turnRightRequest = 0;
    int32_t turnLeftRequest = 0;
};

}  // namespace torvane
