/*
 * Wraps a loaded module and the objects it creates, so that both end with their C++ owners. Each
 * export call goes through Export, which looks the name up again and throws ModuleError when it is
 * absent. Objects must be destroyed before their LoadedModule, because their Destroy code lies in
 * the library that FreeLibrary releases.
 */
#include "loaded_module.h"

#include <cstring>

OwnedMovement::~OwnedMovement() {
    // The instance goes first, as it holds a pointer to its settings. A null address means that
    // nothing was created.
    if (instance.address != nullptr) instance.Call(contract::instance_slot::Destroy);
    if (settings.address != nullptr) settings.Call(contract::settings_slot::Destroy);
}

void ReadInstanceRecord(const ModuleObject& instance, uint8_t* record) {
    // Skips the two 4-byte pointers at the front; the caller's buffer must hold kStateFiller
    // bytes.
    std::memcpy(record, static_cast<const uint8_t*>(instance.address) + kInstanceRecordOffset, kStateFiller);
}

LoadedModule::LoadedModule(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {
    if (handle_ == nullptr)
        throw ModuleError("LoadLibraryA(\"" + path + "\") failed with error " + std::to_string(GetLastError()));
}

LoadedModule::~LoadedModule() { FreeLibrary(handle_); }

// Function must state the export's exact signature and convention, as nothing checks it against
// the module.
template <typename Function>
Function LoadedModule::Export(const char* name) const {
    FARPROC address = GetProcAddress(handle_, name);
    if (address == nullptr) throw ModuleError(std::string("the module exports no ") + name);
    // Through void (*)(), the type GCC lets any function pointer pass through: the
    // export's true type is the module's, stated by the caller.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

int32_t LoadedModule::GetNumberOfMvts() const { return Export<int32_t (*)()>("GetNumberOfMvts")(); }

void LoadedModule::GetMvtName(int32_t index, char* buffer, int32_t size) const {
    Export<void (*)(int32_t, char*, int32_t)>("GetMvtName")(index, buffer, size);
}

uint32_t LoadedModule::GetMvtID(int32_t index) const { return Export<uint32_t (*)(int32_t)>("GetMvtID")(index); }

void* LoadedModule::GetMvtIcon(int32_t index) const { return Export<void* (*)(int32_t)>("GetMvtIcon")(index); }

// A refused identifier still gives a ModuleObject, so callers must test its address before using
// Call.
ModuleObject LoadedModule::CreateMvt(uint32_t id) const {
    return SettingsObject(Export<void* (*)(uint32_t)>("CreateMvt")(id));
}
