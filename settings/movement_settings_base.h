// The settings interface the host calls. The slot order of these virtual
// operations is the host's contract: never reorder, insert or remove one. Slots
// without a name of their own are called Reserved<slot>.
#pragma once
#include <stdint.h>

#include "platform/platform.h"

// The slots below pass this type and MovementInstanceBase by pointer, so declaring their names is
// enough and their headers stay out of this one.
class ValueBase;
class MovementInstanceBase;

// Each slot has a default, so a derived class overrides just the ones it serves and the table
// keeps its full length. The numbers at the line ends are the positions the host relies on.
// MovementSettings, for example, leaves slots 1, 2 and 4 as they are here and replaces 3, 5 and 6.
class MovementSettingsBase : public PlatformAllocated {
public:
    // Virtual, so that deleting through a pointer to this base also runs the derived destructor.
    virtual ~MovementSettingsBase() = default;                                         // 0
    virtual void Reserved1() {}                                                        // 1
    virtual void Destroy();  // ignores a null object: see destroy.cpp                 // 2
    virtual void* ModuleHandle() { return nullptr; }                                   // 3
    virtual int32_t Reserved4(int32_t, int32_t) { return 0; }                          // 4
    virtual MovementSettingsBase* Clone() { return nullptr; }                          // 5
    // The default calls no two objects equal; a class that can compare its values has to override
    // it.
    virtual int32_t IsSame(MovementSettingsBase*) { return 0; }                        // 6
    virtual int32_t Reserved7() { return 1; }                                          // 7
    virtual void Reserved8(int32_t, int32_t) {}                                        // 8
    virtual void Reserved9(int32_t) {}                                                 // 9
    virtual ValueBase* NewValue(int32_t, int32_t) { return nullptr; }                  // 10
    virtual void Reserved11(int32_t, int32_t, int32_t) {}                              // 11
    virtual int32_t Reserved12(int32_t, int32_t) { return 0; }                         // 12
    virtual void Reserved13(int32_t, int32_t, int32_t) {}                              // 13
    virtual int32_t Reserved14(int32_t, int32_t) { return 1; }                         // 14
    virtual int32_t Reserved15(int32_t, int32_t) { return 0; }                         // 15
    virtual int32_t Reserved16(int32_t, int32_t) { return 0; }                         // 16
    virtual void Reserved17(int32_t, int32_t, int32_t) {}                              // 17
    // By default each action code is accepted, so a class that handles just some of them must
    // override this to refuse the others.
    virtual int32_t SupportsAction(int32_t) { return 1; }                              // 18
    virtual int32_t GetPlayer() { return 0; }                                          // 19
    virtual void SetPlayer(int32_t) {}                                                 // 20
    // MovementSettings answers 0 here, so dropping its override would change what the host
    // receives.
    virtual int32_t Reserved21() { return 1; }                                         // 21
    virtual uint32_t InitialDirections() { return 0; }                                 // 22
    // A return of 0 without looking at the data: a class that stores settings must override this
    // to take them in.
    virtual int32_t LoadBlock(const uint8_t*, int32_t, int32_t) { return 0; }          // 23
    // The reverse of slot 21: the default is 0 and MovementSettings answers 1.
    virtual int32_t Reserved24(int32_t, int32_t, int32_t) { return 0; }                // 24
    virtual MovementInstanceBase* CreateInstance() { return nullptr; }                 // 25
};
