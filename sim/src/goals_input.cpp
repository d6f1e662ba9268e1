#include "sim/src/goals_input.h"

#include <algorithm>

#include "tools/json/closest_name.h"
#include "tools/json/json_input.h"
#include "tuning/goal_reader.h"

namespace {

using tuning::kGoalKeys;

std::string Quoted(const std::string& text) { return DescribeJson(Json(text)); }

// "; did you mean 1s?" for a value the reader nearly takes, or nothing.
std::string Suggestion(tuning::Quantity quantity, const std::string& text) {
    char data[128];
    tuning::TextBuffer out{data, sizeof data};
    if (!tuning::SuggestQuantity(quantity, text.c_str(), &out)) return "";
    return "; " + Filled(formats::kDidYouMeanText, "name", data);
}

}  // namespace

std::string Form(const std::string& where, const tuning::GoalKey& entry) {
    std::string form = where;
    for (int32_t i = 0; i < entry.partCount; ++i) {
        std::string name = entry.parts[i].metavar;
        form += " " + (entry.parts[i].optional ? "[" + name + "]" : name);
    }
    return form;
}

namespace {

// The message for a reader's fault at `where` (a file's field or an option);
// `text` is the text of the part at fault, `given` how many parts there were. A
// part of several is named as a file names it, "reach.to", or as the command
// line does, "--reach SPEED".
std::string Message(const std::string& where, const tuning::ReadResult& result, const std::string& text, size_t given,
                    int32_t key, bool inFile) {
    const tuning::GoalKey& entry = kGoalKeys[key];
    std::string at = where;
    if (result.part >= 0 && result.part < entry.partCount && entry.partCount > 1)
        at = inFile ? FieldPath(where, entry.parts[result.part].name) : where + " " + entry.parts[result.part].metavar;
    std::string expected = tuning::kQuantities[static_cast<int>(result.quantity)].expected;
    // The part's text as written, quoted and escaped: the page fills the same texts.
    auto filled = [&](const char* form) { return Filled(Filled(form, "expected", expected), "value", Quoted(text)); };
    switch (result.status) {
        case tuning::ReadStatus::BadValue: return at + ": " + filled(formats::kGoalBadValueText) + Suggestion(result.quantity, text);
        case tuning::ReadStatus::NoLimit:
            return at + ": " + filled(entry.parts[result.part].limit ? formats::kGoalLimitNotPlainText : formats::kGoalTakesNoLimitText);
        case tuning::ReadStatus::MissingPart: return at + ": " + Filled(formats::kGoalMissingPartText, "expected", expected);
        case tuning::ReadStatus::ExtraPart:
            return where + ": " +
                   Filled(Filled(entry.partCount == 1 ? formats::kGoalExtraPartText : formats::kGoalExtraPartsText, "most",
                                 std::to_string(entry.partCount)),
                          "given", std::to_string(given)) +
                   " (" + Form(where, entry) + ")";
        case tuning::ReadStatus::Twice: return where + ": given twice";
        case tuning::ReadStatus::TooMany: return where + ": more than " + std::to_string(tuning::kMaxGoals) + " goals";
        case tuning::ReadStatus::Ok: break;
    }
    return where + ": not read";
}

// One message as an InputError, several as InputErrors.
[[noreturn]] void Throw(const std::vector<std::string>& messages) {
    if (messages.size() == 1) throw InputError(messages.front());
    throw InputErrors(messages);
}

// A goal's parts by their place among its parts (a file may leave one out), each
// judged alone: the message for every one that is bad.
std::vector<std::string> PartFaults(const std::string& where, int32_t key, const std::vector<std::pair<int32_t, std::string>>& parts,
                                    bool inFile) {
    std::vector<std::string> messages;
    for (const auto& [place, text] : parts) {
        tuning::ReadResult result = tuning::ReadPart(key, place, text.c_str(), static_cast<int32_t>(text.size()));
        if (result.status != tuning::ReadStatus::Ok) messages.push_back(Message(where, result, text, parts.size(), key, inFile));
    }
    return messages;
}

void Add(const std::string& where, int32_t key, const std::vector<std::string>& parts, tuning::Goals* goals, bool inFile) {
    // The lengths go along: a NUL inside a value ("1s\u0000junk" in a file) would
    // end the text the reader sees, which would then take the value for "1s".
    std::vector<const char*> texts;
    std::vector<int32_t> lengths;
    for (const std::string& part : parts) {
        texts.push_back(part.c_str());
        lengths.push_back(static_cast<int32_t>(part.size()));
    }
    tuning::ReadResult result =
        tuning::AddGoal(goals, key, texts.data(), static_cast<int32_t>(texts.size()), lengths.data());
    if (result.status == tuning::ReadStatus::Ok) return;
    const std::string atFault = result.part >= 0 && result.part < static_cast<int32_t>(parts.size()) ? parts[result.part] : "";
    if (result.status == tuning::ReadStatus::Twice || result.status == tuning::ReadStatus::TooMany)
        Throw({Message(where, result, atFault, parts.size(), key, inFile)});
    // Every bad part, not the first only, then a part missing or too many.
    std::vector<std::pair<int32_t, std::string>> placed;
    for (size_t i = 0; i < parts.size() && static_cast<int32_t>(i) < kGoalKeys[key].partCount; ++i)
        placed.emplace_back(static_cast<int32_t>(i), parts[i]);
    std::vector<std::string> messages = PartFaults(where, key, placed, inFile);
    if (result.status == tuning::ReadStatus::MissingPart || result.status == tuning::ReadStatus::ExtraPart)
        messages.push_back(Message(where, result, atFault, parts.size(), key, inFile));
    Throw(messages);
}

// A value in a goals file as the text the reader takes: a string as it is, a
// number as written.
std::string PartText(const Json& value, const std::string& path, const char* expected) {
    if (value.is_string()) return value.get<std::string>();
    // A number goes on as text so that the tuning's reader judges it, and 12 and "12" in a file
    // come out the same.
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
        if (asWritten) asWritten->goals.push_back({key, {}, ""});
        return;
    }
    std::vector<std::string> parts;
    if (entry.partCount == 1) {
        parts.push_back(PartText(value, path, tuning::kQuantities[static_cast<int>(entry.parts[0].quantity)].expected));
    } else {
        std::vector<std::string_view> names;
        for (int32_t i = 0; i < entry.partCount; ++i) names.push_back(entry.parts[i].name);
        CheckObject(value, path, names);
        // Every part judged, in its place: each one left out, not a text or bad is said.
        std::vector<std::string> faults;
        for (int32_t i = 0; i < entry.partCount; ++i) {
            std::string partPath = FieldPath(path, entry.parts[i].name);
            const char* expected = tuning::kQuantities[static_cast<int>(entry.parts[i].quantity)].expected;
            if (!value.contains(entry.parts[i].name)) {
                if (entry.parts[i].optional) break;
                faults.push_back(partPath + ": " + Filled(formats::kGoalMissingPartText, "expected", expected));
                continue;
            }
            try {
                parts.push_back(PartText(value.at(entry.parts[i].name), partPath, expected));
            } catch (const InputError& error) {
                faults.push_back(error.what());
                continue;
            }
            std::vector<std::string> bad = PartFaults(path, key, {{i, parts.back()}}, true);
            faults.insert(faults.end(), bad.begin(), bad.end());
        }
        if (!faults.empty()) Throw(faults);
    }
    Add(path, key, parts, goals, true);
    if (asWritten) asWritten->goals.push_back({key, parts, ""});
}

}  // namespace

void ReadGoalsFile(const std::string& path, const Json& json, tuning::Goals* goals, std::vector<std::string>* preferred,
                   GoalsAsWritten* asWritten) {
    // Every bad goal is reported, not only the first: each goal is read on its own.
    std::vector<std::string> faults;
    auto add = [&](const std::string& message) { faults.push_back(path.empty() ? message : path + ": " + message); };
    auto reading = [&](auto read) {
        try {
            read();
        } catch (const InputErrors& errors) {
            for (const std::string& message : errors.messages()) add(message);
        } catch (const InputError& error) {
            add(error.what());
        }
    };
    reading([&] {
        CheckObject(json, "", std::vector<std::string_view>(formats::goals::kFields.begin(), formats::goals::kFields.end()));
    });
    if (!faults.empty()) throw InputErrors(faults);
    for (int32_t key = 0; key < tuning::kGoalKeyCount; ++key) {
        const char* name = kGoalKeys[key].key;
        if (!json.contains(name)) continue;
        const Json& value = json.at(name);
        const bool list = kGoalKeys[key].repeats && value.is_array();
        // Asked for, whether read or not; a flag only when true (or not a flag's value).
        const bool unasked = kGoalKeys[key].partCount == 0 && value.is_boolean() && !value.get<bool>();
        if (asWritten && !unasked) asWritten->asked.insert(asWritten->asked.end(), list ? value.size() : 1, key);
        if (list) {
            for (size_t i = 0; i < value.size(); ++i)
                reading([&] { AddFileGoal(value[i], ElementPath(name, i), key, goals, asWritten); });
        } else {
            reading([&] { AddFileGoal(value, name, key, goals, asWritten); });
        }
    }
    const char* tolerance = formats::kToleranceOption.key;
    if (json.contains(tolerance))
        reading([&] {
            const char* expected = tuning::kQuantities[static_cast<int>(formats::kToleranceQuantity)].expected;
            std::string text = PartText(json.at(tolerance), tolerance, expected);
            ReadToleranceText(tolerance, text, goals);
            if (asWritten) asWritten->tolerance = text;
        });
    const char* prefer = formats::kPreferOption.key;
    if (json.contains(prefer))
        reading([&] {
            CheckArray(json.at(prefer), prefer, formats::goals::kPrefer.expected);
            for (size_t i = 0; i < json.at(prefer).size(); ++i)
                preferred->push_back(ReadString(json.at(prefer)[i], ElementPath(prefer, i)));
        });
    if (!faults.empty()) throw InputErrors(faults);
}

void AddGoalArguments(const GoalArguments& arguments, tuning::Goals* goals) {
    if (!arguments.fault.empty()) throw InputError(arguments.fault);
    Add(std::string("--") + kGoalKeys[arguments.key].option, arguments.key, arguments.parts, goals, false);
}

void ReadToleranceText(const std::string& where, const std::string& text, tuning::Goals* goals) {
    tuning::ReadResult result = tuning::ReadTolerance(goals, text.c_str(), static_cast<int32_t>(text.size()));
    if (result.status == tuning::ReadStatus::Ok) return;
    const bool limit = result.status == tuning::ReadStatus::NoLimit;
    throw InputError(where + ": " +
                     Filled(Filled(limit ? formats::kGoalTakesNoLimitText : formats::kGoalBadValueText, "expected",
                                   tuning::kQuantities[static_cast<int>(result.quantity)].expected),
                            "value", Quoted(text)) +
                     (limit ? "" : Suggestion(result.quantity, text)));
}

namespace {

// "stop[1]": a goal's name, and which of the goals of that name (from 0); -1
// for all of them. False when the brackets are not a place.
bool SplitPlace(const std::string& text, std::string* name, int32_t* place) {
    *name = text;
    *place = -1;
    size_t open = text.find('[');
    if (open == std::string::npos) return true;
    std::string digits = text.substr(open + 1, text.size() - open - 2);
    if (text.back() != ']' || digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *name = text.substr(0, open);
    *place = std::stoi(digits);
    return true;
}

}  // namespace

void PreferGoals(const std::string& where, const std::vector<std::string>& keys, tuning::Goals* goals,
                 const std::vector<int32_t>* askedKeys) {
    // The goals asked for, read or not, by the names a goals file and the command line use.
    std::vector<int32_t> given;
    if (askedKeys != nullptr) given = *askedKeys;
    else for (int32_t g = 0; g < goals->count; ++g) given.push_back(goals->goal[g].key);
    std::vector<std::string> asked;
    std::vector<std::string_view> names;
    for (int32_t key : given) {
        const tuning::GoalKey& entry = kGoalKeys[key];
        if (std::find(asked.begin(), asked.end(), entry.key) != asked.end()) continue;
        asked.push_back(entry.key);
    }
    for (const std::string& name : asked) {
        names.push_back(name);
        std::string_view option = kGoalKeys[tuning::GoalKeyOfName(name.c_str())].option;
        if (option != name) names.push_back(option);  // one name once: equals are no closest
    }
    std::string known;
    for (const std::string& name : asked) known += (known.empty() ? "" : ", ") + name;
    // Every name that is no goal asked for is said, not the first only.
    std::vector<std::string> faults;
    for (const std::string& text : keys) {
        std::string name;
        int32_t place = -1;
        bool placed = SplitPlace(text, &name, &place);
        int32_t key = tuning::GoalKeyOfName(name.c_str());
        if (key < 0) key = tuning::GoalKeyOfOption(name.c_str());
        const int32_t count = key < 0 ? 0 : static_cast<int32_t>(std::count(given.begin(), given.end(), key));
        if (placed && count > 0 && place < count) {
            tuning::PreferKey(goals, key, place);  // a goal asked for but not read is refused by its own message
            continue;
        }
        std::string message = where + ": " + Quoted(text);
        if (!placed || (count > 0 && place >= 0)) {
            // The places there are: "stop[0]" for one goal, "stop[0] to stop[1]" for two.
            std::string places = name + "[0]" + (count > 1 ? " to " + name + "[" + std::to_string(count - 1) + "]" : "");
            std::string there = count == 1 ? "there is " + Counted(1, name + " goal") + ", " + places
                                           : "there are " + Counted(static_cast<size_t>(count), name + " goal") + ", so " + places;
            faults.push_back(message + ": a place among goals of one name is NAME[N], counted from 0; " +
                             (key >= 0 ? there : "NAME is one of " + known));
            continue;
        }
        std::string meant = ClosestName(name, names);
        faults.push_back(message + " is not one of the goals asked for (" + known + ")" +
                         (meant.empty() ? "" : "; " + Filled(formats::kDidYouMeanText, "name", meant)));
    }
    if (!faults.empty()) Throw(faults);
}
