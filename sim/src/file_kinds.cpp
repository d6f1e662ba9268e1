#include "sim/src/file_kinds.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "contract/host_contract.h"
#include "formats/author_formats.h"
#include "sim/src/input_files.h"
#include "sim/src/scenario.h"
#include "sim/src/settings_fields.h"
#include "tools/json/closest_name.h"

using torvane::EncodeSettingsBlock;
using torvane::kSettingsBlockVersionByte;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A format's own fields, without the "$schema" every format takes.
std::vector<std::string_view> OwnFields(const formats::Names& fields) {
    std::vector<std::string_view> names;
    for (std::string_view name : fields)
        if (name != formats::kSchemaField) names.push_back(name);
    return names;
}

bool Contains(const std::vector<std::string_view>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

[[noreturn]] void NoKnownKind(const std::string& path, const std::string& looks) {
    throw InputError(path + ": is not a settings file, scenario, goals file, settings block or saved state: " + looks);
}

// JSON, after any white space and the UTF-8 byte-order mark that Windows editors
// may write first (the JSON reader skips it too). Such a file is JSON whatever its
// size, so that its syntax error is what the author hears; only a file of a
// block's or a state's size holding a NUL byte, which no JSON text has, is binary
// that happens to start with '{'.
bool StartsLikeJson(const std::string& bytes) {
    size_t start = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    size_t first = bytes.find_first_not_of(" \t\r\n", start);
    if (first == std::string::npos || (bytes[first] != '{' && bytes[first] != '[')) return false;
    bool binarySize = bytes.size() == kSettingsBlockSize || bytes.size() == kMotionStateRecordSize;
    return !binarySize || bytes.find('\0') == std::string::npos;
}

// The tools' own JSON files, by their "format".
std::optional<FileKind> DevelopersKind(const Json& json) {
    if (!json.contains("format") || !json.at("format").is_string()) return std::nullopt;
    std::string_view format = json.at("format").get_ref<const std::string&>();
    if (format.starts_with(formats::kHostScriptFormat)) return FileKind::HostScript;
    if (format.starts_with(formats::kReplayResultFormat)) return FileKind::ReplayResult;
    return std::nullopt;
}

// The authors' formats and their names (without "$schema"), in the order a
// name of one format alone decides a file's kind.
struct AuthorsFormat {
    FileKind kind;
    std::vector<std::string_view> names;
};

std::vector<AuthorsFormat> AuthorsFormats() {
    return {{FileKind::Scenario, OwnFields(formats::scenario::kFields)},
            {FileKind::GoalsFile, OwnFields(formats::goals::kFields)},
            {FileKind::SettingsFile, OwnFields(formats::settings_file::kFields)}};
}

const AuthorsFormat& FormatOf(const std::vector<AuthorsFormat>& all, FileKind kind) {
    return *std::find_if(all.begin(), all.end(), [&](const AuthorsFormat& format) { return format.kind == kind; });
}

// A value that settings cannot take and a goal can: a number with its unit
// written after it ("120px/s"). Any other text stays the setting's, so a
// settings file with a wrong value ("player": "two") hears what the setting takes.
bool SettingsRefuse(const std::string& name, const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return false;
    const char first = value.get_ref<const std::string&>()[0];
    const bool numberFirst = (first >= '0' && first <= '9') || first == '.' || first == '-' || first == '+';
    for (const contract::SettingsField& field : contract::kSettingsFields)
        if (name == field.name) return numberFirst && field.kind != contract::FieldKind::Button;
    return false;
}

std::string ShapeOf(const Json& json) {
    if (!json.is_object()) return "JSON of another shape: " + DescribeJson(json) + ", not an object {...}";
    std::string fields;
    size_t shown = 0;
    for (const auto& [key, unused] : json.items())
        if (shown++ < 4) fields += (fields.empty() ? "" : ", ") + FieldPath("", key);
    if (json.size() > 4) fields += ", ...";
    return "JSON of another shape: an object with the fields " + fields +
           "; settings are named like thrustPower, a scenario has fields like frames and inputs, goals like halfTurn "
           "and climb";
}

// Text: no byte below the blank but line ends and tabs. A saved state always has
// some (its small whole numbers are mostly zero bytes), and a settings block its
// version byte 0, so text of a state's or a block's size is a note.
bool IsText(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        unsigned char byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || c == '\n' || c == '\r' || c == '\t';
    });
}

std::string TextOrBinary(const std::string& bytes) {
    if (IsText(bytes)) return "text of " + Counted(bytes.size(), "byte") + " that is not JSON";
    return "binary, " + Counted(bytes.size(), "byte") + " (a settings block has " + std::to_string(kSettingsBlockSize) +
           ", a saved state " + std::to_string(kMotionStateRecordSize) + ")";
}

}  // namespace

// A name that only one format has tells the kind: a scenario's, then a goals
// file's, then a settings file's. The names settings and goals share
// (deceleration, initialSpeed, player, thrusterButton) are settings, which mean
// the same to tune, unless a value is one that settings cannot take (a goal's
// "120px/s"). A file of misspelt names is the kind whose names they are closest
// to, so that every command gives it the same message, of the kind that was meant.
std::optional<FileKind> AuthorsKind(const Json& json) {
    const std::vector<AuthorsFormat> all = AuthorsFormats();
    auto onlyIn = [&](const AuthorsFormat& format, const std::string& key) {
        for (const AuthorsFormat& other : all)
            if (Contains(other.names, key) != (&other == &format)) return false;
        return true;
    };
    for (const AuthorsFormat& format : all)
        for (const auto& [key, unused] : json.items())
            if (onlyIn(format, key)) return format.kind;
    const std::vector<std::string_view>& settings = FormatOf(all, FileKind::SettingsFile).names;
    bool shared = false, goalValue = false;
    for (const auto& [key, value] : json.items()) {
        shared = shared || Contains(settings, key);
        goalValue = goalValue || SettingsRefuse(key, value);
    }
    if (goalValue) return FileKind::GoalsFile;
    if (shared || json.empty() || (json.size() == 1 && json.contains(formats::kSchemaField))) return FileKind::SettingsFile;
    for (FileKind kind : {FileKind::Scenario, FileKind::SettingsFile, FileKind::GoalsFile})
        for (const auto& [key, unused] : json.items())
            if (!ClosestName(key, FormatOf(all, kind).names).empty()) return kind;
    return std::nullopt;
}

KnownFile ReadKnownFile(const std::string& path) {
    KnownFile file{path, FileKind::SettingsBlock, ReadInputFile(path, kJsonFileLimit), {}};
    const std::string& bytes = file.bytes;
    if (bytes.empty()) NoKnownKind(path, "it is empty");
    if (StartsLikeJson(bytes)) {
        try {
            file.json = ParseJsonText(bytes);
        } catch (const InputError& error) {
            throw InputError(path + ": " + error.what());
        }
        std::optional<FileKind> kind = file.json.is_object() ? DevelopersKind(file.json) : std::nullopt;
        if (!kind && file.json.is_object()) kind = AuthorsKind(file.json);
        if (!kind) NoKnownKind(path, ShapeOf(file.json));
        file.kind = *kind;
        return file;
    }
    if (bytes.size() == kSettingsBlockSize && static_cast<uint8_t>(bytes[kSettingsBlockVersionByte]) == kSettingsBlockVersion)
        return file;
    if (IsText(bytes)) NoKnownKind(path, TextOrBinary(bytes));
    if (bytes.size() == kMotionStateRecordSize) {
        file.kind = FileKind::SavedState;
        return file;
    }
    if (bytes.size() == kSettingsBlockSize)
        throw InputError(path + ": " + std::to_string(kSettingsBlockSize) +
                         " bytes, the size of a settings block, but its version byte is " +
                         std::to_string(static_cast<uint8_t>(bytes[kSettingsBlockVersionByte])) +
                         "; the movement reads only version " + std::to_string(kSettingsBlockVersion));
    NoKnownKind(path, TextOrBinary(bytes));
}

std::string KindName(FileKind kind) {
    switch (kind) {
        case FileKind::SettingsFile: return "settings";
        case FileKind::Scenario: return "a scenario";
        case FileKind::GoalsFile: return "a goals file";
        case FileKind::SettingsBlock: return "a settings block";
        case FileKind::SavedState: return "a saved state";
        case FileKind::HostScript: return "a host script";
        case FileKind::ReplayResult: return "a replay result";
    }
    return "";
}

bool HoldsSettings(FileKind kind) {
    return kind == FileKind::SettingsFile || kind == FileKind::Scenario || kind == FileKind::SettingsBlock;
}

std::vector<std::string> FilesRead(const KnownFile& file) {
    std::vector<std::string> paths{file.path};
    if (file.kind != FileKind::Scenario) return paths;
    for (const std::string& path : ScenarioOf(file).readPaths) paths.push_back(path);
    return paths;
}

Scenario ScenarioOf(const KnownFile& file) {
    try {
        return ScenarioFromJson(file.json, std::filesystem::path(file.path).parent_path().string());
    } catch (const InputError& error) {
        throw InputError(file.path + ": " + error.what());
    }
}

void SettingsBlockOf(const KnownFile& file, uint8_t (&block)[kSettingsBlockSize]) {
    if (file.kind == FileKind::Scenario) {
        Scenario scenario = ScenarioOf(file);
        std::copy(std::begin(scenario.settingsBlock), std::end(scenario.settingsBlock), block);
        return;
    }
    try {
        switch (file.kind) {
            case FileKind::SettingsFile:
                EncodeSettingsBlock(SettingsFromJson(file.json, ""), block);
                return;
            case FileKind::Scenario: break;  // above
            case FileKind::SettingsBlock:
                std::copy(file.bytes.begin(), file.bytes.end(), block);
                return;
            case FileKind::GoalsFile: throw InputError(kGoalsFileText);
            case FileKind::SavedState:
                throw InputError("a saved state, which holds no settings; torvane inspect shows what it holds");
            case FileKind::HostScript:
                throw InputError(formats::kHostScriptText);
            case FileKind::ReplayResult:
                throw InputError(formats::kReplayResultText);
        }
    } catch (const InputError& error) {
        throw InputError(file.path + ": " + error.what());
    }
}
