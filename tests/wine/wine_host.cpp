// torvane_wine_host.exe MODULE SCRIPT.json...: a 32-bit Windows host for
// Torvane.mvx, run under Wine by scripts/test.d/45-wine.sh. It loads the module
// with LoadLibraryA, checks what only a real Windows loader answers (one line
// each, check_report.h), executes every host script on it and prints each state
// hash and the script's path on a line, as torvane_state_hash does. Then it
// unloads the module and loads it again, so that DllMain attaches twice in one
// process. Exit status 0 when every check passed, 1 when one failed, 2 when the
// module or a script could not be used at all.
#include <float.h>
#include <stdio.h>

#include <exception>
#include <fstream>
#include <sstream>

#include "check_report.h"
#include "file_checks.h"
#include "tools/json/hex.h"
#include "tools/hostscript/host_script.h"
#include "module_checks.h"
#include "module_executor.h"

namespace {

// The scripts come from the project's own tools, so they are parsed plainly, as
// torvane_state_hash does: ParseJsonText's tracking of every key for messages
// costs twenty times as much under qemu.
HostScript ReadScript(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(std::string(path) + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return HostScriptFromJson(Json::parse(text.str()));
    } catch (const std::exception& error) {
        throw InputError(std::string(path) + ": " + error.what());
    }
}

DWORD WINAPI DoNothing(LPVOID) { return 0; }

// A thread started and ended while the module is loaded: Windows calls DllMain
// for each, which must leave the handle it keeps alone.
void CheckThreadAttach(const LoadedModule& module, CheckReport& report) {
    HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    if (thread == nullptr) throw ModuleError("CreateThread failed");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CheckAttached(module, "after a thread's start and end", report);
}

bool Unloaded(const std::string& path) { return GetModuleHandleA(path.c_str()) == nullptr; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODULE [SCRIPT.json...]\n", argv[0]);
        return 2;
    }
    // A host's threads compute with Windows' own x87 precision, 53 bits; the
    // compiler's start-up code would leave 64.
    _controlfp(_PC_53, _MCW_PC);
    const std::string path = argv[1];
    CheckReport report;
    try {
        uint64_t firstHash = 0;
        {
            LoadedModule module(path);
            CheckAttached(module, "first load", report);
            CheckExports(module, report);
            CheckStrings(module, report);
            CheckName(module, "first load", report);
            CheckIcon(module, report);
            CheckIconWhenThereIsOne(path, report);
            CheckFiles(module, report);
            for (int i = 2; i < argc; ++i) {
                uint64_t hash = ExecuteOnModule(ReadScript(argv[i]), module);
                if (i == 2) firstHash = hash;
                printf("%s  %s\n", HexOfUint64(hash).c_str(), argv[i]);
                fflush(stdout);
            }
        }
        report.Check("FreeLibrary unloads the module", Unloaded(path));
        {
            LoadedModule again(path);
            CheckAttached(again, "loaded again", report);
            CheckThreadAttach(again, report);
            CheckName(again, "loaded again", report);
            if (argc > 2)
                report.Check(std::string("loaded again, ") + argv[2] + " gives the same state hash",
                             ExecuteOnModule(ReadScript(argv[2]), again) == firstHash);
        }
        report.Check("FreeLibrary unloads it again", Unloaded(path));
    } catch (const std::exception& error) {
        fprintf(stderr, "torvane_wine_host: %s\n", error.what());
        return 2;
    }
    return report.failures() == 0 ? 0 : 1;
}
