#include "sim/src/goals_input.h"

#include "tools/json/json_input.h"
#include "tuning/goal_reader.h"

namespace {

using tuning::kGoalKeys;

std::string Quoted(const std::string& text) { return DescribeJson(Json(text)); }

// The message for a reader's fault at `where` (a file's field or an option),
// with the texts the parts had. A part of several is named as a file names it,
// "reach.to", or as the command line does, "--reach SPEED".
[[noreturn]] void Fail(const std::string& where, const tuning::ReadResult& result, const std::vector<std::string>& parts,
                       int32_t key, bool inFile) {
    const tuning::GoalKey& entry = kGoalKeys[key];
    std::string at = where;
    if (result.part >= 0 && result.part < entry.partCount && entry.partCount > 1)
        at = inFile ? FieldPath(where, entry.parts[result.part].name) : where + " " + entry.parts[result.part].metavar;
    std::string expected = tuning::kQuantities[static_cast<int>(result.quantity)].expected;
    switch (result.status) {
        case tuning::ReadStatus::BadValue: throw InputError(at + ": expected " + expected + ", got " + Quoted(parts[result.part]));
        case tuning::ReadStatus::MissingPart: throw InputError(at + ": missing; expected " + expected);
        case tuning::ReadStatus::ExtraPart:
            throw InputError(where + ": takes at most " + std::to_string(entry.partCount) + " values, got " +
                             std::to_string(parts.size()));
        case tuning::ReadStatus::Twice: throw InputError(where + ": given twice");
        case tuning::ReadStatus::TooMany: throw InputError(where + ": more than " + std::to_string(tuning::kMaxGoals) + " goals");
        case tuning::ReadStatus::Ok: break;
    }
    throw InputError(where + ": not read");
}

void Add(const std::string& where, int32_t key, const std::vector<std::string>& parts, tuning::Goals* goals, bool inFile) {
    std::vector<const char*> texts;
    for (const std::string& part : parts) texts.push_back(part.c_str());
    tuning::ReadResult result = tuning::AddGoal(goals, key, texts.data(), static_cast<int32_t>(texts.size()));
    if (result.status != tuning::ReadStatus::Ok) Fail(where, result, parts, key, inFile);
}

// A value in a goals file as the text the reader takes: a string as it is, a
// number as written.
std::string PartText(const Json& value, const std::string& path, const char* expected) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    FailField(path, expected, value);
}

// One goal of a file: a value, an object of its parts, or a flag.
void AddFileGoal(const Json& value, const std::string& path, int32_t key, tuning::Goals* goals, GoalsAsWritten* asWritten) {
    const tuning::GoalKey& entry = kGoalKeys[key];
    if (entry.partCount == 0) {
        if (!value.is_boolean()) FailField(path, "true or false", value);
        if (!value.get<bool>()) return;
        Add(path, key, {}, goals, true);
        if (asWritten) asWritten->goals.push_back({key, {}});
        return;
    }
    std::vector<std::string> parts;
    if (entry.partCount == 1) {
        parts.push_back(PartText(value, path, tuning::kQuantities[static_cast<int>(entry.parts[0].quantity)].expected));
    } else {
        std::vector<std::string_view> names;
        for (int32_t i = 0; i < entry.partCount; ++i) names.push_back(entry.parts[i].name);
        CheckObject(value, path, names);
        for (int32_t i = 0; i < entry.partCount; ++i) {
            std::string partPath = FieldPath(path, entry.parts[i].name);
            const char* expected = tuning::kQuantities[static_cast<int>(entry.parts[i].quantity)].expected;
            if (!value.contains(entry.parts[i].name)) {
                if (entry.parts[i].optional) break;
                throw InputError(partPath + ": missing; expected " + expected);
            }
            parts.push_back(PartText(value.at(entry.parts[i].name), partPath, expected));
        }
    }
    Add(path, key, parts, goals, true);
    if (asWritten) asWritten->goals.push_back({key, parts});
}

}  // namespace

void ReadGoalsFile(const std::string& path, const Json& json, tuning::Goals* goals, std::vector<std::string>* preferred,
                   GoalsAsWritten* asWritten) {
    try {
        CheckObject(json, "", std::vector<std::string_view>(formats::goals::kFields.begin(), formats::goals::kFields.end()));
        for (int32_t key = 0; key < tuning::kGoalKeyCount; ++key) {
            const char* name = kGoalKeys[key].key;
            if (!json.contains(name)) continue;
            const Json& value = json.at(name);
            if (kGoalKeys[key].repeats && value.is_array()) {
                for (size_t i = 0; i < value.size(); ++i) AddFileGoal(value[i], ElementPath(name, i), key, goals, asWritten);
            } else {
                AddFileGoal(value, name, key, goals, asWritten);
            }
        }
        const char* tolerance = formats::kToleranceOption.key;
        if (json.contains(tolerance)) {
            const char* expected = tuning::kQuantities[static_cast<int>(formats::kToleranceQuantity)].expected;
            std::string text = PartText(json.at(tolerance), tolerance, expected);
            ReadToleranceText(tolerance, text, goals);
            if (asWritten) asWritten->tolerance = text;
        }
        const char* prefer = formats::kPreferOption.key;
        if (json.contains(prefer)) {
            CheckArray(json.at(prefer), prefer, formats::goals::kPrefer.expected);
            for (size_t i = 0; i < json.at(prefer).size(); ++i)
                preferred->push_back(ReadString(json.at(prefer)[i], ElementPath(prefer, i)));
        }
    } catch (const InputError& error) {
        throw InputError(path.empty() ? error.what() : path + ": " + error.what());
    }
}

void AddGoalArguments(const GoalArguments& arguments, tuning::Goals* goals) {
    Add(std::string("--") + kGoalKeys[arguments.key].option, arguments.key, arguments.parts, goals, false);
}

void ReadToleranceText(const std::string& where, const std::string& text, tuning::Goals* goals) {
    tuning::ReadResult result = tuning::ReadTolerance(goals, text.c_str());
    if (result.status != tuning::ReadStatus::Ok)
        throw InputError(where + ": expected " + tuning::kQuantities[static_cast<int>(result.quantity)].expected + ", got " +
                         Quoted(text));
}

void PreferGoals(const std::string& where, const std::vector<std::string>& keys, tuning::Goals* goals) {
    for (const std::string& name : keys) {
        int32_t key = tuning::GoalKeyOfName(name.c_str());
        if (key < 0) key = tuning::GoalKeyOfOption(name.c_str());
        bool asked = false;
        for (int32_t g = 0; g < goals->count; ++g) asked = asked || goals->goal[g].key == key;
        if (key < 0 || !asked) {
            std::string known;
            for (int32_t g = 0; g < goals->count; ++g)
                if (known.find(kGoalKeys[goals->goal[g].key].key) == std::string::npos)
                    known += (known.empty() ? "" : ", ") + std::string(kGoalKeys[goals->goal[g].key].key);
            throw InputError(where + ": " + Quoted(name) + " is not one of the goals asked for (" + known + ")");
        }
        tuning::PreferKey(goals, key);
    }
}
