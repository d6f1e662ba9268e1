// The host's files for one execution: a fresh folder in Windows' temporary folder
// with a numbered file for each name (names from a script never become paths),
// opened with CreateFileA; the handle goes to the module as the value of a save
// or a load. The folder goes, with everything in it, when the execution ends.
#pragma once
#include <windows.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

// A handle the host opened, closed when it goes.
class HostFile {
public:
    explicit HostFile(HANDLE handle) : handle_(handle) {}
    ~HostFile() { CloseHandle(handle_); }
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    // The handle as the control entry's 32-bit value.
    int32_t value() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle_)); }

private:
    HANDLE handle_;
};

class ControlFiles {
public:
    ControlFiles();
    ~ControlFiles();
    ControlFiles(const ControlFiles&) = delete;
    ControlFiles& operator=(const ControlFiles&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Bytes(const std::string& name);

    // As a host opens them: for a save created empty, for writing only; for a
    // load read from its start, for reading only (a name never saved opens as
    // an empty file).
    HostFile OpenForSave(const std::string& name) { return Open(name, GENERIC_WRITE, CREATE_ALWAYS); }
    HostFile OpenForLoad(const std::string& name) { return Open(name, GENERIC_READ, OPEN_ALWAYS); }
    // Any access and disposition, for the checks that hand the module a handle
    // it cannot use.
    HostFile Open(const std::string& name, DWORD access, DWORD disposition);
    // Where the file of that name is (or will be), removed with the folder.
    std::string PathOf(const std::string& name);

private:
    std::string folder_;
    std::map<std::string, std::string> paths_;
};
