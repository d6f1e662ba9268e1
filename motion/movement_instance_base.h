// The run-time interface the host calls for each moving object. The slot order of
// these virtual operations is the host's contract: never reorder, insert or remove
// one. Slots without a name of their own are called Reserved<slot>.
#pragma once
#include <stdint.h>

#include "host/host_interface.h"
#include "platform/platform.h"

// A declaration is enough here, since the interface only passes pointers to settings.
class MovementSettingsBase;

// The defaults do nothing or return a constant, so a derived class overrides just the operations
// it supports. The trailing numbers are the slots. Keep each name distinct: the Microsoft ABI may
// not lay out overloaded virtual functions in declaration order.
class MovementInstanceBase : public PlatformAllocated {
public:
    // Being virtual, it lets Destroy delete through this base type and still run the derived
    // class's destructor.
    virtual ~MovementInstanceBase() = default;                                                  // 0
    virtual void Initialise(MovementSettingsBase*, HostObject*) {}                              // 1
    // Defined out of line so that its body is compiled only in the file built with the special
    // flag. The instance must not be used after this call.
    virtual void Destroy();  // ignores a null object: see destroy.cpp                          // 2
    // The one default that returns 1; the other integer operations return 0.
    virtual int32_t Reserved3() { return 1; }                                                   // 3
    virtual int32_t StepFrame(HostObject*) { return 0; }                                        // 4
    virtual void PlaceAt(HostObject*, int32_t, int32_t) {}                                      // 5
    virtual void PlaceAtX(HostObject*, int32_t) {}                                              // 6
    virtual void PlaceAtY(HostObject*, int32_t) {}                                              // 7
    virtual void Halt(HostObject*, int32_t) {}                                                  // 8
    virtual void BounceBack(HostObject*, int32_t) {}                                            // 9
    virtual void ReverseVelocity(HostObject*) {}                                                // 10
    virtual void Resume(HostObject*) {}                                                         // 11
    virtual void ApplySpeed(HostObject*, int32_t) {}                                            // 12
    // Reserved slots hold the later ones in place: without this one ApplyDirection would move from
    // slot 14 to 13, and a host calling by position would reach the wrong operation.
    virtual void Reserved13(HostObject*, int32_t) {}                                            // 13
    virtual void ApplyDirection(HostObject*, int32_t) {}                                        // 14
    virtual void Reserved15(HostObject*, int32_t) {}                                            // 15
    virtual void ApplyDeceleration(HostObject*, int32_t) {}                                     // 16
    virtual void ApplyRotationSpeed(HostObject*, int32_t) {}                                    // 17
    virtual void Reserved18(HostObject*, int32_t) {}                                            // 18
    virtual void ApplyGravityStrength(HostObject*, int32_t) {}                                  // 19
    virtual int32_t Reserved20(HostObject*, int32_t, int32_t) { return 0; }                     // 20
    // The integers are the command code and then its value; the codes are those of ControlCode.
    virtual int32_t ControlEntry(HostObject*, int32_t, int32_t) { return 0; }                   // 21
    virtual int32_t QuerySpeed(HostObject*) { return 0; }                                       // 22
    virtual int32_t QueryThrust(HostObject*) { return 0; }                                      // 23
    virtual int32_t QueryDeceleration(HostObject*) { return 0; }                                // 24
    virtual int32_t QueryGravityStrength(HostObject*) { return 0; }                             // 25
};
