/*
 * Each object makes one folder of its own and removes it at its end. Every name passes through
 * PathOf, so Open, Write and Bytes reach the same numbered file for the same name. Open hands its
 * handle to the caller as a HostFile, while Write and Bytes close theirs before they return.
 * Trouble is thrown as ModuleError, except in Bytes, which answers an empty vector for a file it
 * cannot open.
 */
#include "control_files.h"

#include "loaded_module.h"

ControlFiles::ControlFiles() {
    char temporary[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temporary);
    if (length == 0 || length >= MAX_PATH) throw ModuleError("Windows names no temporary folder");
    // CreateDirectoryA fails on a name already taken, so the folder is one this call made. The
    // attempt number changes the candidate even while the tick count stands still.
    for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
        std::string candidate = std::string(temporary) + "torvane-wine-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) folder_ = candidate;
    }
    if (folder_.empty()) throw ModuleError("cannot create a folder for the control files");
}

ControlFiles::~ControlFiles() {
    // RemoveDirectoryA takes only an empty folder, so the files go first; a HostFile still open
    // would keep its file from being deleted.
    for (const auto& [name, path] : paths_) DeleteFileA(path.c_str());
    RemoveDirectoryA(folder_.c_str());
}

std::string ControlFiles::PathOf(const std::string& name) {
    auto found = paths_.find(name);
    if (found != paths_.end()) return found->second;
    // The size is read before the new entry goes in: the first name gets file0, the second file1.
    std::string path = folder_ + "\\file" + std::to_string(paths_.size());
    return paths_[name] = path;
}

HostFile ControlFiles::Open(const std::string& name, DWORD access, DWORD disposition) {
    HANDLE handle = CreateFileA(PathOf(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw ModuleError("CreateFileA cannot open the control file \"" + name + "\" (error " +
                          std::to_string(GetLastError()) + ")");
    return HostFile(handle);
}

void ControlFiles::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    HANDLE handle = CreateFileA(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    DWORD written = 0;
    bool done = handle != INVALID_HANDLE_VALUE &&
                WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                written == bytes.size();
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!done) throw ModuleError("cannot write the file \"" + name + "\" for the run");
}

std::vector<uint8_t> ControlFiles::Bytes(const std::string& name) {
    HANDLE handle = CreateFileA(PathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<uint8_t> bytes;
    if (handle == INVALID_HANDLE_VALUE) return bytes;
    uint8_t chunk[4096];
    DWORD read = 0;
    while (ReadFile(handle, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.insert(bytes.end(), chunk, chunk + read);
    CloseHandle(handle);
    return bytes;
}
