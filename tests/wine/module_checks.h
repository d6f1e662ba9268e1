// What only a real Windows loader can answer about the module: its exports as
// GetProcAddress finds them, its strings and its icon through the real user32 on
// the handle the loader gave, its name cut to the host's buffer and DllMain's
// handle (the files: file_checks.h). Each adds its lines to the report.
#pragma once
#include <string>

#include "check_report.h"
#include "loaded_module.h"

// What DllMain recorded at process attach (the settings' ModuleHandle slot)
// must be the handle LoadLibraryA answered.
void CheckAttached(const LoadedModule& module, const std::string& when, CheckReport& report);
void CheckExports(const LoadedModule& module, CheckReport& report);
void CheckStrings(const LoadedModule& module, CheckReport& report);
void CheckName(const LoadedModule& module, const std::string& when, CheckReport& report);
void CheckIcon(const LoadedModule& module, CheckReport& report);
// A copy of the module given icon resources (UpdateResourceA) must answer the
// icon Windows loads for it, so the null answer above is Windows' own.
void CheckIconWhenThereIsOne(const std::string& modulePath, CheckReport& report);
