// The files the commands read, told apart by their content, not their name: a
// settings file, a scenario or a goals file (JSON, by their fields), a settings
// block (41 bytes, version byte 0) or a saved state (104 bytes); and the
// developers' host scripts and replay results (JSON, by their "format"). Every
// command takes each kind it can use and names the kind it got; one that cannot
// use a file says what it is and which command reads it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/src/scenario.h"
#include "tools/json/json_input.h"
#include "torvane/settings.h"

enum class FileKind { SettingsFile, Scenario, GoalsFile, SettingsBlock, SavedState, HostScript, ReplayResult };

struct KnownFile {
    std::string path;
    FileKind kind;
    std::string bytes;  // the whole file
    Json json;          // the JSON kinds, parsed
};

// Reads the file and tells its kind. Throws InputError "PATH: no such file", a
// JSON syntax error by line and column, or "PATH: is not a settings file,
// scenario, goals file, settings block or saved state: ..." saying what it looks
// like.
KnownFile ReadKnownFile(const std::string& path);

// What a command that cannot use a goals file says of it.
inline constexpr const char* kGoalsFileText = "a goals file; torvane tune reads it and answers with settings";

// "settings", "a scenario", "a goals file", "a settings block", ...
std::string KindName(FileKind kind);

// Whether the kind holds settings: a settings file, a scenario or a block.
bool HoldsSettings(FileKind kind);

// The kind of an authors' JSON object by its fields (a settings file, a
// scenario or a goals file), or nothing when it is none of them.
std::optional<FileKind> AuthorsKind(const Json& json);

// The file's path and those of the files it names and that were read with it (a
// scenario's settings block and saved states).
std::vector<std::string> FilesRead(const KnownFile& file);

// A scenario file's scenario; throws InputError naming the file and the field.
Scenario ScenarioOf(const KnownFile& file);

// The settings block a file makes: a settings file's or a scenario's settings,
// or the block itself; a scenario's settings may name a block beside it. Throws
// InputError naming the file for any other kind, with the command that reads it.
void SettingsBlockOf(const KnownFile& file, uint8_t (&block)[kSettingsBlockSize]);
