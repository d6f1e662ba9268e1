/*
 * Compares what the loaded module answers with the contract's tables and with what Windows itself
 * answers for the same module: its recorded handle, exports, strings, name and icon. Most checks
 * gather differences in a list and report once, so a single run shows every mismatch. Objects made
 * on the way belong to an OwnedMovement, which destroys them when the check returns. The last
 * check works on a copy of the module file, because it has to change the file's resources.
 */
#include "module_checks.h"

#include <stdint.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "control_files.h"
#include "icon_resource.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Answers an empty string for a number the contract does not list.
std::string ContractString(int id) {
    for (const contract::Text& entry : contract::kStrings)
        if (entry.id == id) return entry.text;
    return "";
}

std::string Hex(const void* pointer) {
    char text[16];
    snprintf(text, sizeof text, "%p", pointer);
    return text;
}

// Windows calls this once for each string table. A numbered resource passes its number in place of
// the name pointer, and that number is the block; tables with a real name are skipped. TRUE asks
// for the next one.
BOOL CALLBACK AddStringBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR blocks) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(blocks)->push_back(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    return TRUE;
}

// LoadStringA into a buffer large enough for any of the module's strings.
std::string LoadedString(HMODULE module, int id, int* length) {
    char buffer[1024];
    *length = LoadStringA(module, static_cast<UINT>(id), buffer, sizeof buffer);
    // LoadStringA answers 0 for a missing string, which callers read from length. Building the
    // text from the length, not up to the first null, keeps any null inside the string visible to
    // the comparison.
    return std::string(buffer, static_cast<size_t>(std::max(*length, 0)));
}

}  // namespace

void CheckAttached(const LoadedModule& module, const std::string& when, CheckReport& report) {
    OwnedMovement movement;
    movement.settings = module.CreateMvt(kMovementId);
    // Throws instead of reporting a failed check, because the slot call below reads the vtable
    // through this address.
    if (movement.settings.address == nullptr) throw ModuleError("CreateMvt gave no settings");
    void* recorded = reinterpret_cast<void*>(movement.settings.Call(contract::settings_slot::ModuleHandle));
    report.Check(when + ": DllMain keeps the handle LoadLibraryA answered (" + Hex(module.handle()) + ")",
                 recorded == module.handle(), "the module answers " + Hex(recorded));
}

void CheckExports(const LoadedModule& module, CheckReport& report) {
    std::vector<std::string> differences;
    for (const contract::Export& entry : contract::kExports) {
        FARPROC byName = GetProcAddress(module.handle(), entry.name);
        // GetProcAddress takes an ordinal in place of the name pointer, which MAKEINTRESOURCEA
        // makes from the number. Equal addresses show that name and ordinal lead to the same
        // export.
        FARPROC byOrdinal = GetProcAddress(module.handle(), MAKEINTRESOURCEA(entry.ordinal));
        if (byName == nullptr)
            differences.push_back(std::string(entry.name) + " is not exported by name");
        else if (byOrdinal != byName)
            differences.push_back(std::string(entry.name) + " is at " + Hex(reinterpret_cast<void*>(byName)) +
                                  ", ordinal " + std::to_string(entry.ordinal) + " at " +
                                  Hex(reinterpret_cast<void*>(byOrdinal)));
    }
    report.Check("the " + std::to_string(std::size(contract::kExports)) +
                     " exports by name (GetProcAddress), each at its ordinal",
                 differences);

    // Only the settings that should exist get an owner; the refused ones are expected to be null,
    // with nothing to destroy.
    OwnedMovement created;
    created.settings = module.CreateMvt(kMovementId);
    ModuleObject refused = module.CreateMvt(kMovementId + 1);
    report.Check("one movement, its identifier at index 0 only, settings for that identifier only",
                 module.GetNumberOfMvts() == kMovementCount && module.GetMvtID(0) == kMovementId &&
                     module.GetMvtID(1) == 0 && created.settings.address != nullptr && refused.address == nullptr,
                 "GetNumberOfMvts " + std::to_string(module.GetNumberOfMvts()) + ", GetMvtID(0) " +
                     std::to_string(module.GetMvtID(0)) + ", GetMvtID(1) " + std::to_string(module.GetMvtID(1)) +
                     ", CreateMvt " + Hex(created.settings.address) + " and " + Hex(refused.address));
}

// Checks both ways: first that each string of the contract is in the module with its exact text
// and length, then that the module's string tables hold no string with a number the contract
// lacks.
void CheckStrings(const LoadedModule& module, CheckReport& report) {
    std::vector<std::string> differences;
    std::map<int, std::string> expected;
    for (const contract::Text& entry : contract::kStrings) {
        expected[entry.id] = entry.text;
        int length = 0;
        std::string loaded = LoadedString(module.handle(), entry.id, &length);
        if (length == 0)
            differences.push_back("string " + std::to_string(entry.id) + " is missing");
        else if (loaded != entry.text || length != static_cast<int>(std::strlen(entry.text)))
            differences.push_back("string " + std::to_string(entry.id) + " is " + Quoted(loaded) + " (" +
                                  std::to_string(length) + " characters), not " + Quoted(entry.text));
    }
    report.Check("every one of the contract's " + std::to_string(expected.size()) + " strings through LoadStringA",
                 differences);

    // A string table resource holds the strings 16 (block - 1) to 16 block - 1.
    std::vector<int> blocks;
    EnumResourceNamesA(module.handle(), RT_STRING, AddStringBlock, reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<std::string> strangers;
    for (int block : blocks) {
        // Block 1 covers strings 0 to 15 and block 7 covers 96 to 111. An unused place in a block
        // loads with length 0 and is passed over.
        for (int id = 16 * (block - 1); id < 16 * block; ++id) {
            int length = 0;
            std::string loaded = LoadedString(module.handle(), id, &length);
            if (length != 0 && expected.count(id) == 0)
                strangers.push_back("string " + std::to_string(id) + " is " + Quoted(loaded));
        }
    }
    // Without this, a module in which no table was found would pass, as the loop above would have
    // had nothing to look at.
    if (blocks.empty()) strangers.push_back("EnumResourceNamesA finds no string table");
    report.Check("no other string in the module's " + std::to_string(blocks.size()) + " string tables", strangers);
}

// Works out for each case what the whole buffer should hold and compares all 32 bytes, so a write
// past the given size shows up as well as a wrong text. The real buffer is always kBufferSize
// long, whatever size the module is told.
void CheckName(const LoadedModule& module, const std::string& when, CheckReport& report) {
    const std::string name = ContractString(static_cast<int>(kMovementNameString));
    const int32_t length = static_cast<int32_t>(name.size());
    constexpr int32_t kBufferSize = 32;
    // Fills both buffers beforehand, so that bytes the module should leave alone can be told from
    // the zeros it writes.
    constexpr char kUntouched = '\xEE';
    struct Case {
        int32_t index, size;
    };
    // In order: ample room, an exact fit, one byte too few, room for three characters, room for
    // the terminator only, no room, a negative size, and an index without a movement.
    const Case cases[] = {{0, kBufferSize}, {0, length + 1}, {0, length}, {0, 4}, {0, 1}, {0, 0}, {0, -1}, {1, kBufferSize}};
    std::vector<std::string> differences;
    for (const Case& test : cases) {
        std::string buffer(kBufferSize, kUntouched);
        module.GetMvtName(test.index, buffer.data(), test.size);
        std::string expected(kBufferSize, kUntouched);
        if (test.index == 0 && test.size >= 1) {
            // One byte is kept for the terminator. With size 4 at most three characters stay and
            // the null goes to position 3; with size length + 1 the whole name stays; with size 1
            // only the null is written.
            size_t kept = static_cast<size_t>(std::min(length, test.size - 1));
            expected.replace(0, kept, name, 0, kept);
            expected[kept] = '\0';
        }
        // The message shows the buffer only up to the first untouched byte.
        if (buffer != expected)
            differences.push_back("index " + std::to_string(test.index) + ", size " + std::to_string(test.size) +
                                  ": " + Quoted(buffer.substr(0, buffer.find(kUntouched))));
    }
    report.Check(when + ": GetMvtName cuts the name to the buffer and terminates it, and writes nothing without room",
                 differences);
}

void CheckIcon(const LoadedModule& module, CheckReport& report) {
    HICON fromWindows = LoadIconA(module.handle(), MAKEINTRESOURCEA(kMovementIcon));
    void* answered = module.GetMvtIcon(0);
    void* otherIndex = module.GetMvtIcon(1);
    // Null must come from both the module and Windows; equality alone would also pass if both
    // found an icon. Index 1, which has no movement, must give null too.
    report.Check("GetMvtIcon answers what LoadIconA answers for icon " + std::to_string(kMovementIcon) +
                     " of the module, which has none: null",
                 answered == fromWindows && fromWindows == nullptr && otherIndex == nullptr,
                 "GetMvtIcon(0) " + Hex(answered) + ", LoadIconA " + Hex(fromWindows) + ", GetMvtIcon(1) " +
                     Hex(otherIndex));
}

// Covers the case CheckIcon cannot, an icon that exists. The order matters: copy the file, add the
// icon, and only then load it, so that the loaded image already contains the new resources.
void CheckIconWhenThereIsOne(const std::string& modulePath, CheckReport& report) {
    ControlFiles folder;
    // LoadLibraryA would add ".dll" to a name without an extension.
    const std::string copy = folder.PathOf("copy") + ".mvx";
    const std::string what = "a copy given icon " + std::to_string(kMovementIcon) + ": GetMvtIcon answers Windows' icon";
    // AddIcon runs only when the copy was made. A failure of either is reported as a failed check
    // and nothing is loaded.
    if (!CopyFileA(modulePath.c_str(), copy.c_str(), FALSE) || !AddIcon(copy, kMovementIcon)) {
        report.Check(what, false, "cannot add an icon to a copy (error " + std::to_string(GetLastError()) + ")");
    } else {
        LoadedModule withIcon(copy);
        void* answered = withIcon.GetMvtIcon(0);
        HICON fromWindows = LoadIconA(withIcon.handle(), MAKEINTRESOURCEA(kMovementIcon));
        // LoadIconA shares an icon loaded from the same module and resource, so asking twice gives
        // the same handle and the two can be compared directly.
        report.Check(what, answered != nullptr && answered == fromWindows,
                     "GetMvtIcon(0) " + Hex(answered) + ", LoadIconA " + Hex(fromWindows));
    }
    // PathOf recorded the path without ".mvx", so the folder's destructor would not delete this
    // file and could not remove the folder. By now withIcon has left its scope and released the
    // library, which Windows would otherwise refuse to delete.
    DeleteFileA(copy.c_str());
}

