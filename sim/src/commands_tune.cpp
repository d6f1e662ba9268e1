// torvane tune: goals in, settings out. The tuning (tuning/) finds the settings
// and measures every goal on the movement's core; this prints them for a
// terminal: each setting beside the label and help the host's properties dialog
// shows, each goal with what the settings give, and what cannot all be met.
#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "sim/src/commands.h"
#include "sim/src/figures.h"
#include "sim/src/file_kinds.h"
#include "sim/src/goals_input.h"
#include "sim/src/output_files.h"
#include "sim/src/settings_fields.h"
#include "sim/src/wrapped_lines.h"
#include "torvane/settings.h"
#include "tuning/answer_text.h"

using torvane::EncodeSettingsBlock;
using torvane::ReadSettingsBlock;
using torvane::Settings;
using torvane::SettingsFieldBits;

namespace {

using tuning::Goals;

// The module's own string `id`, without the blanks the host's layout adds.
std::string ModuleString(int id) {
    for (const contract::Text& text : contract::kStrings)
        if (text.id == id) {
            std::string s = text.text;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        }
    return "";
}

// A field's value as the dialog offers it: a direction, a button by its name.
std::string DialogValue(const contract::SettingsField& field, const Settings& settings, int index) {
    uint32_t bits = SettingsFieldBits(settings, index);
    if (field.kind == contract::FieldKind::Directions) {
        std::string directions;
        for (int32_t d = 0; d < kDirections; ++d)
            if ((bits >> d & 1u) != 0) directions += (directions.empty() ? "" : ", ") + DirectionLabel(d);
        return directions.empty() ? "none" : directions;
    }
    if (field.choices != nullptr && bits < static_cast<uint32_t>(field.choiceCount)) return ModuleString(field.choices[bits]);
    return std::to_string(field.isSigned ? static_cast<int64_t>(static_cast<int32_t>(bits)) : static_cast<int64_t>(bits));
}

std::string Text(void (*write)(tuning::TextBuffer*, const tuning::Goal&), const tuning::Goal& goal) {
    char data[512];
    tuning::TextBuffer buffer{data, sizeof data};
    write(&buffer, goal);
    return data;
}

std::string GoalLine(const tuning::Goal& goal, const tuning::Outcome& outcome) {
    char measured[256], verdict[256];
    tuning::TextBuffer m{measured, sizeof measured}, v{verdict, sizeof verdict};
    tuning::WriteMeasured(&m, goal, outcome);
    tuning::WriteVerdict(&v, goal, outcome);
    return Text(tuning::WriteGoal, goal) + ": " + measured + "; " + verdict;
}

// What `write` puts in a text buffer.
template <typename Write>
std::string Written(Write write) {
    std::string data(8192, '\0');
    tuning::TextBuffer buffer{data.data(), static_cast<int32_t>(data.size())};
    write(&buffer);
    data.resize(static_cast<size_t>(buffer.length));
    return data;
}

// The name --prefer takes for goal g: its key, or with two goals of its kind
// the one meant, counted from 0 as a goals file's list counts ('stop[1]', quoted
// for the shell).
std::string PreferName(const Goals& goals, int32_t g) {
    int32_t key = goals.goal[g].key, place = 0, count = 0;
    for (int32_t i = 0; i < goals.count; ++i) {
        if (goals.goal[i].key != key) continue;
        place += i < g ? 1 : 0;
        ++count;
    }
    std::string name = tuning::kGoalKeys[key].option;
    return count < 2 ? name : "'" + name + "[" + std::to_string(place) + "]'";
}

// A conflict's reason as a paragraph, then for a conflict of several goals the
// compromise and each goal winning in turn, a line each.
std::string ConflictText(const Goals& goals, const tuning::Answer& answer, const tuning::Conflict& conflict) {
    std::string text = WrappedLines("  ", "  ", Written([&](tuning::TextBuffer* out) {
        tuning::WriteConflictReason(out, goals, conflict);
    }));
    if (conflict.goalCount < 2) return text;
    text += WrappedLines("    ", "      ", Written([&](tuning::TextBuffer* out) {
        tuning::WriteCompromise(out, goals, answer, conflict);
    }));
    text += WrappedLines("    ", "      ", Written([&](tuning::TextBuffer* out) {
        tuning::WriteShare(out, goals, answer, conflict);
    }));
    for (int32_t w = 0; w < conflict.goalCount; ++w) {
        std::string line = Written([&](tuning::TextBuffer* out) { tuning::WriteIfWins(out, goals, answer, conflict, w); });
        if (line.empty()) continue;  // no figure would change
        // The winners that give it, as the options that name them: this goal's
        // preference changed, the others' kept.
        std::string option;
        for (int32_t g = 0; g < goals.count; ++g)
            if (goals.goal[g].preferred != (g == conflict.goal[w])) option += " --prefer " + PreferName(goals, g);
        option = option.empty() ? " (without --prefer)" : " (" + option.substr(1) + ")";
        line.insert(line.find(':'), option);
        text += WrappedLines("    ", "      ", line);
    }
    return text;
}

// The settings in the dialog's order (its labels' order), each with its label
// and help text; the player, which has no field there, only when a goal set it.
std::string SettingsTable(const Settings& settings, bool playerAsked) {
    struct Row {
        int label;
        std::string name, value, hint;
    };
    std::vector<Row> rows;
    for (int i = 0; i < contract::kSettingsFieldCount; ++i) {
        const contract::SettingsField& field = contract::kSettingsFields[i];
        if (field.label != 0)
            rows.push_back({field.label, ModuleString(field.label), DialogValue(field, settings, i), ModuleString(field.hint)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.label < b.label; });
    size_t nameWidth = 0, valueWidth = 0;
    for (const Row& row : rows) {
        nameWidth = std::max(nameWidth, ShownWidth(row.name));
        valueWidth = std::max(valueWidth, ShownWidth(row.value));
    }
    std::string text;
    for (const Row& row : rows)
        text += fmt::format("  {}{}  {}{}  {}\n", row.name, std::string(nameWidth - ShownWidth(row.name), ' '), row.value,
                            std::string(valueWidth - ShownWidth(row.value), ' '), row.hint);
    if (playerAsked)
        text += fmt::format("  player {}: the dialog has no field for it; a settings file and the block hold it\n",
                            settings.player);
    return text;
}

// The "$schema" of the settings file at `path` when there is one to keep, else
// the format's own schema. Whatever stands there is only looked at here: the
// write itself says what it cannot replace.
std::string SchemaToKeep(const std::string& path) {
    if (!path.empty()) {
        try {
            KnownFile file = ReadKnownFile(path);
            if (file.kind == FileKind::SettingsFile && file.json.contains(formats::kSchemaField) &&
                file.json.at(formats::kSchemaField).is_string())
                return file.json.at(formats::kSchemaField).get<std::string>();
        } catch (const InputError&) {
        }
    }
    return formats::kSettingsSchema;
}

OrderedJson SettingsFileJson(const Settings& settings, const std::string& schema) {
    OrderedJson json = OrderedJson::object();
    json[formats::kSchemaField] = schema;
    json.update(SettingsToJson(settings));
    return json;
}

// tune's files by their kind: at most one goals file, and one settings file,
// scenario or block whose settings the goals leave alone keep.
struct TuneFiles {
    std::optional<KnownFile> goals, settings;
    uint8_t block[kSettingsBlockSize] = {};  // the settings file's
};

// Every fault found, so that tune says them all at once: `reading` runs a step
// and keeps what it throws.
struct Faults {
    std::vector<std::string> messages;
    template <typename Read>
    void reading(Read read) {
        try {
            read();
        } catch (const InputErrors& errors) {
            messages.insert(messages.end(), errors.messages().begin(), errors.messages().end());
        } catch (const InputError& error) {
            messages.push_back(error.what());
        }
    }
};

// The files that can be read; each one that cannot is a fault. `whole` is false
// when one could not, whose goals (if it held any) are then unknown.
TuneFiles ReadTuneFiles(const std::vector<std::string>& paths, Faults& faults, bool* whole) {
    TuneFiles files;
    *whole = true;
    for (const std::string& path : paths) {
        const size_t before = faults.messages.size();
        faults.reading([&] {
            KnownFile file = ReadKnownFile(path);
            bool isGoals = file.kind == FileKind::GoalsFile;
            std::optional<KnownFile>& slot = isGoals ? files.goals : files.settings;
            if (slot && isGoals)
                throw InputError(path + ": a second goals file, after " + slot->path +
                                 "; tune reads one, and goal options add to its goals");
            if (slot && HoldsSettings(file.kind))
                throw InputError(path + ": a second file of settings, after " + slot->path +
                                 "; tune starts from one settings file, scenario or block");
            // The settings, or what else the file is and which command reads it.
            if (!isGoals) SettingsBlockOf(file, files.block);
            slot = std::move(file);
        });
        *whole = *whole && faults.messages.size() == before;
    }
    return files;
}

// The goals of the file and the command line, with every bad one and every bad
// preference among the faults. Preferences are judged against the goals asked
// for, read or not, when every file could be read.
Goals GoalsOf(const TuneOptions& options, const TuneFiles& files, bool filesWhole, Faults& faults) {
    Goals goals;
    std::vector<std::string> preferred;
    GoalsAsWritten file;
    if (files.goals) faults.reading([&] { ReadGoalsFile(files.goals->path, files.goals->json, &goals, &preferred, &file); });
    std::vector<int32_t> asked = file.asked;
    for (const GoalArguments& arguments : options.goals) {
        asked.push_back(arguments.key);
        if (arguments.fault.empty()) faults.reading([&] { AddGoalArguments(arguments, &goals); });  // else said already
    }
    if (options.tolerance) faults.reading([&] { ReadToleranceText("--tolerance", *options.tolerance, &goals); });
    if (filesWhole && !asked.empty()) {
        if (files.goals) faults.reading([&] { PreferGoals(files.goals->path + ": prefer", preferred, &goals, &asked); });
        faults.reading([&] { PreferGoals("--prefer", options.prefer, &goals, &asked); });
    }
    if (!faults.messages.empty()) throw InputErrors(faults.messages);
    // No goals: a command line that gave none, or files that hold none.
    const std::string example = "goal options such as --half-turn 1s --climb 15px/s2 (torvane tune --help lists them)";
    if (goals.count == 0 && files.goals)
        throw InputError(files.goals->path + ": a goals file with no goals; give goals in it or " + example);
    if (goals.count == 0 && files.settings)
        throw InputError(files.settings->path + ": settings to start from, but no goals; give a goals file or " + example);
    if (goals.count == 0) throw UsageError("tune: no goals; give a goals file or " + example);
    if (files.settings) ReadSettingsBlock(&goals.start, files.block, kSettingsBlockSize);  // a block from SettingsBlockOf always loads
    return goals;
}

}  // namespace

bool RunTuneCommand(const TuneOptions& options, Console& console) {
    RefuseStandardOutput("-o", options.blockPath, kBlockIsBinary, kBlockFileFix);
    RefuseStandardOutput("--settings", options.settingsPath, "standard output holds tune's answer, which ends with the settings file",
                         "give a file name, such as --settings ship.settings.json");
    // Every fault at once. What the command line could not take as goals comes
    // first: it may explain a file missing (a value taken for one).
    Faults faults{options.faults};
    for (const GoalArguments& arguments : options.goals)
        if (!arguments.fault.empty()) faults.messages.push_back(arguments.fault);
    std::vector<std::string> named;
    for (const std::string* path : {&options.blockPath, &options.settingsPath})
        if (!path->empty()) named.push_back(*path);
    const size_t beforeOutputs = faults.messages.size();
    faults.reading([&] { CheckOutputs(named, options.files); });
    const bool outputsFine = faults.messages.size() == beforeOutputs;
    bool filesWhole = true;
    TuneFiles files = ReadTuneFiles(options.files, faults, &filesWhole);
    std::vector<std::string> inputs;
    for (const std::optional<KnownFile>* file : {&files.goals, &files.settings})
        if (*file) for (const std::string& path : FilesRead(**file)) inputs.push_back(path);
    if (outputsFine) faults.reading([&] { CheckOutputs(named, inputs); });
    Goals goals = GoalsOf(options, files, filesWhole, faults);
    tuning::Answer answer;
    tuning::AnswerGoals(goals, &answer);
    const Settings& settings = answer.solution.settings;

    bool playerAsked = false, allMet = true;
    std::string goalLines;
    for (int32_t i = 0; i < goals.count; ++i) {
        playerAsked = playerAsked || goals.goal[i].kind == tuning::GoalKind::Player;
        allMet = allMet && tuning::Met(answer.solution.outcome[i]);
        goalLines += WrappedLines("  ", "      ", GoalLine(goals.goal[i], answer.solution.outcome[i]));
    }
    // Where the settings no goal asks for came from, when not the module's defaults.
    std::string start = files.settings ? fmt::format("Settings no goal asks for are those of {} ({}).\n", files.settings->path,
                                                     KindName(files.settings->kind))
                                       : "";
    std::string text = fmt::format(
        "{} goal{}, each measured by flying the movement at {} frames a second (tolerance {}%)\n{}\n"
        "Settings, by the labels of the host's properties dialog:\n{}\nGoals, and what these settings give:\n{}",
        goals.count, goals.count == 1 ? "" : "s", kFramesPerSecond, fmt::format("{:g}", goals.tolerance * 100), start,
        SettingsTable(settings, playerAsked), goalLines);
    // Where the bound on the answer's work stopped it, said, never silently cut.
    std::string note = Written([&](tuning::TextBuffer* out) { tuning::WriteWorkNote(out, answer); });
    if (!note.empty()) text += "\n" + WrappedLines("", "", note);
    if (answer.conflictCount > 0) {
        text += "\nWhat cannot all be met:\n";
        for (int32_t c = 0; c < answer.conflictCount; ++c)
            text += ConflictText(goals, answer, answer.conflict[c]);
    }
    // The settings file names its schema, so that an author's editor checks it:
    // the one a file rewritten in place already names, or the format's own.
    std::string settingsFile = SettingsFileJson(settings, SchemaToKeep(options.settingsPath)).dump(2) + "\n";
    text += "\nAs a settings file (torvane explain, block and sim read it):\n" + settingsFile;

    std::vector<PendingOutput> outputs;
    if (!options.blockPath.empty()) {
        uint8_t block[kSettingsBlockSize];
        EncodeSettingsBlock(settings, block);
        outputs.push_back({options.blockPath, std::string(reinterpret_cast<const char*>(block), kSettingsBlockSize)});
    }
    if (!options.settingsPath.empty()) outputs.push_back({options.settingsPath, settingsFile});
    // --strict with a goal missed fails the command, and a command that fails writes nothing.
    if (!allMet && options.strict) {
        console.out += text;
        std::string unwritten;
        for (const std::string& path : named) unwritten += (unwritten.empty() ? "" : " or ") + path;
        console.err += "torvane: tune --strict: not every goal is met within its tolerance" +
                       (unwritten.empty() ? std::string() : "; nothing was written to " + unwritten) + "\n";
        return false;
    }
    WriteOutputs(outputs, inputs);
    for (const PendingOutput& output : outputs)
        text += fmt::format("Wrote {} ({} bytes).\n", output.path, output.content.size());
    console.out += text;
    return allMet;
}
