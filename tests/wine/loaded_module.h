// Torvane.mvx loaded by the Windows loader (Wine's, here) and called as the host
// calls it: the five exports looked up by name, each with the default (cdecl)
// convention, and the members of the objects it hands out by vtable slot number
// with the convention for members (thiscall: `this` in ECX, the arguments on the
// stack, popped by the callee). Slot numbers and argument counts are the
// contract's; nothing here declares the module's classes.
#pragma once
#include <windows.h>
#include <stdint.h>

#include <span>
#include <stdexcept>
#include <string>

#include "contract/host_contract.h"

// The module did something after which a host could not go on (a missing export,
// a refused settings block, a slot called with the wrong number of arguments).
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object the module handed out, with the contract's slot table of its class.
struct ModuleObject {
    void* address = nullptr;
    std::span<const contract::Slot> slots;

    // Calls slot `slot` with the arguments after `this`, which must be as many as
    // the contract says. What a slot without a result answers is meaningless.
    template <typename... Arguments>
    uint32_t Call(int slot, Arguments... arguments) const {
        static_assert(((sizeof(Arguments) == 4) && ...), "the host passes 32-bit arguments only");
        if (slot < 1 || slot > static_cast<int>(slots.size()) ||
            slots[slot - 1].arguments != static_cast<int>(sizeof...(Arguments)))
            throw ModuleError("slot " + std::to_string(slot) + " called with " + std::to_string(sizeof...(Arguments)) +
                              " arguments, not the contract's");
        using Member = uint32_t(__attribute__((thiscall)) *)(void*, Arguments...);
        Member* vtable = *static_cast<Member**>(address);
        return vtable[slot](address, arguments...);
    }
};

inline ModuleObject SettingsObject(void* address) { return {address, contract::kSettingsSlots}; }
inline ModuleObject InstanceObject(void* address) { return {address, contract::kInstanceSlots}; }

// The settings and the instance a host owns, ended with their own Destroy.
struct OwnedMovement {
    ModuleObject settings;
    ModuleObject instance;
    OwnedMovement() = default;
    OwnedMovement(const OwnedMovement&) = delete;
    OwnedMovement& operator=(const OwnedMovement&) = delete;
    ~OwnedMovement();
};

// The instance keeps the saved record's fields in the record's own layout after
// its vtable pointer and its settings pointer, where the emulator reads them too
// (emu/layout.py). Every save the executor makes checks this against the file.
inline constexpr int kInstanceRecordOffset = 8;
// The instance's fields as the saved state record lays them out (kStateFiller bytes).
void ReadInstanceRecord(const ModuleObject& instance, uint8_t* record);

class LoadedModule {
public:
    // LoadLibraryA, which runs DllMain; throws ModuleError when Windows refuses.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();  // FreeLibrary
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE handle() const { return handle_; }

    // The exports, each looked up by name when called, as the host does.
    int32_t GetNumberOfMvts() const;
    void GetMvtName(int32_t index, char* buffer, int32_t size) const;
    uint32_t GetMvtID(int32_t index) const;
    void* GetMvtIcon(int32_t index) const;
    // The settings, or a null address when the module refuses the identifier.
    ModuleObject CreateMvt(uint32_t id) const;

private:
    template <typename Function>
    Function Export(const char* name) const;

    HMODULE handle_;
};
