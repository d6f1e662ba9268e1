// Executes a host script (docs/host-script.md) on the loaded module, as the native
// executor (tools/hostscript/replay.cpp) does on the native build: the stand-in host's
// records and routines, the module's objects called by slot, and real files for
// saves and loads. Only the state hash is kept: it covers every frame's full
// state and every result.
#pragma once
#include <stdint.h>

#include "tools/hostscript/host_script.h"
#include "loaded_module.h"

// Every execution's start: the settings created (and loaded from `block` unless
// it is null), the instance created and initialised on the host's object.
void StartMovement(const LoadedModule& module, const uint8_t* block, torvane::HostObject& object, OwnedMovement& movement);

// Throws ModuleError (or InputError for a step no executor carries out).
uint64_t ExecuteOnModule(const HostScript& script, const LoadedModule& module);
