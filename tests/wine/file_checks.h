// Saves and loads through real files, as a host makes them: the handle of a file
// opened with CreateFileA goes to the control entry as its value. A save and a
// load must work; a load at the end of the file, of a short record, or through a
// handle opened for writing, and a save through a handle opened for reading,
// must fail and change nothing, as they do in the emulator.
#pragma once
#include "check_report.h"
#include "loaded_module.h"

void CheckFiles(const LoadedModule& module, CheckReport& report);
