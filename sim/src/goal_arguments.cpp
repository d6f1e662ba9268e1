#include "sim/src/goal_arguments.h"

#include <algorithm>
#include <filesystem>

#include "tuning/goal_reader.h"

namespace {

// The endings of the files tune reads, which no goal's value has.
constexpr const char* kFileEndings[] = {".json", ".block", ".bin", ".state"};

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool IsValue(tuning::Quantity quantity, const std::string& text) {
    double value = 0;
    if (tuning::ReadQuantity(quantity, text.c_str(), &value)) return true;
    // A limit reads as a value too: the goal's reader judges where it is taken.
    for (int side = 0; side < 2; ++side) {
        const char* const* signs = side == 0 ? formats::kAtMostSigns : formats::kAtLeastSigns;
        int count = side == 0 ? formats::kAtMostSignCount : formats::kAtLeastSignCount;
        for (int i = 0; i < count; ++i)
            if (text.rfind(signs[i], 0) == 0 && tuning::ReadQuantity(quantity, text.c_str() + std::string(signs[i]).size(), &value))
                return true;
    }
    return false;
}

// A file's ending, or a file that is there.
bool NamesAFile(const std::string& text) {
    for (const char* ending : kFileEndings)
        if (EndsWith(text, ending)) return true;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(text), error);
}

// A file rather than a value: no value of the part, and a file's name.
bool LooksLikeFile(tuning::Quantity quantity, const std::string& text) { return !IsValue(quantity, text) && NamesAFile(text); }

// A goal's name as --prefer takes it, "climb" or "stop[1]", which is never a file.
bool IsGoalName(const std::string& text) {
    std::string name = text.substr(0, text.find('['));
    return tuning::GoalKeyOfName(name.c_str()) >= 0 || tuning::GoalKeyOfOption(name.c_str()) >= 0;
}

bool IsUnitSpelling(tuning::Quantity quantity, const std::string& text) {
    const formats::QuantityFacts& facts = tuning::kQuantities[static_cast<int>(quantity)];
    for (int u = 0; u < facts.unitCount; ++u)
        if (text == facts.units[u].text) return true;
    return false;
}

// The fault of an option whose value is a file's name: `at` names the part
// ("--reach TIME"), `form` is the option's form.
std::string LeftToBeAFile(const std::string& at, const std::string& file, const std::string& form) {
    return at + ": \"" + file + "\" looks like a file, so it is left to be one; the form is " + form;
}

bool IsOption(const std::string& text) { return text.size() > 1 && text[0] == '-' && !(text[1] >= '0' && text[1] <= '9'); }

}  // namespace

TakenGoals TakeGoalArguments(const std::vector<std::string>& args, size_t from) {
    TakenGoals taken;
    taken.rest.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(std::min(from, args.size())));
    const std::string preferOption = std::string("--") + formats::kPreferOption.key;
    const std::string toleranceOption = std::string("--") + formats::kToleranceOption.key;
    for (size_t i = from; i < args.size();) {
        const std::string& argument = args[i];
        if (argument == "--") {
            taken.rest.insert(taken.rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        bool inlineValue = equals != std::string::npos;
        std::string value = inlineValue ? argument.substr(equals + 1) : "";
        int32_t key = name.rfind("--", 0) == 0 ? tuning::GoalKeyOfOption(name.c_str() + 2) : -1;
        ++i;
        if (name == preferOption) {
            // One goal a time (again for more); a file after it stays a file.
            const std::string form = preferOption + " " + formats::kPreferOption.metavar;
            if (!inlineValue && i < args.size() && !IsOption(args[i]) && !IsGoalName(args[i]) && NamesAFile(args[i]))
                taken.faults.push_back(LeftToBeAFile(form, args[i], form));
            else if (!inlineValue && i < args.size() && !IsOption(args[i])) value = args[i++], inlineValue = true;
            else if (!inlineValue) taken.faults.push_back(preferOption + ": expected GOAL after it (" + formats::kPreferOption.help + ")");
            if (inlineValue) taken.prefer.push_back(value);
            continue;
        }
        if (name == toleranceOption) {
            // One value, its unit joined when given apart; a file after it stays a file.
            const tuning::Quantity quantity = formats::kToleranceQuantity;
            const std::string form = toleranceOption + " " + formats::kToleranceOption.metavar;
            if (!inlineValue && i < args.size() && !IsOption(args[i]) && LooksLikeFile(quantity, args[i])) {
                taken.faults.push_back(LeftToBeAFile(form, args[i], form));
                continue;
            }
            if (!inlineValue && i < args.size() && !IsOption(args[i])) value = args[i++], inlineValue = true;
            if (!inlineValue) {
                taken.faults.push_back(toleranceOption + ": expected " + formats::kToleranceOption.metavar + " after it (" +
                                       formats::kToleranceOption.help + ")");
                continue;
            }
            if (i < args.size() && IsUnitSpelling(quantity, args[i]) && IsValue(quantity, value + args[i])) value += args[i++];
            if (taken.tolerance) taken.faults.push_back(toleranceOption + ": given twice; tune takes one tolerance");
            taken.tolerance = value;
            continue;
        }
        if (key < 0) {
            taken.rest.push_back(argument);
            continue;
        }
        const tuning::GoalKey& entry = tuning::kGoalKeys[key];
        GoalArguments goal{key, {}, ""};
        const std::string where = std::string("--") + entry.option;
        if (entry.partCount == 0 && inlineValue)
            goal.fault = where + ": " + kFlagTakesNoValue + "; got " + DescribeJson(Json(value));
        for (int32_t part = 0; part < entry.partCount; ++part) {
            tuning::Quantity quantity = entry.parts[part].quantity;
            std::string text;
            if (part == 0 && inlineValue) {
                text = value;
            } else {
                if (i >= args.size() || IsOption(args[i])) break;  // the reader says which part is missing
                if (LooksLikeFile(quantity, args[i])) {
                    if (entry.parts[part].optional) break;  // left to be a file
                    goal.fault = LeftToBeAFile(where + " " + entry.parts[part].metavar, args[i], Form(where, entry));
                    break;
                }
                text = args[i++];
            }
            // A number and its unit given apart, or a limit's sign alone: one value.
            bool join = i < args.size() && IsUnitSpelling(quantity, args[i]) && IsValue(quantity, text + args[i]);
            if (!join && i < args.size() && entry.parts[part].limit && !IsValue(quantity, text) && IsValue(quantity, text + args[i]))
                join = true;
            if (join) text += args[i++];
            goal.parts.push_back(text);
        }
        taken.goals.push_back(goal);
    }
    std::stable_sort(taken.goals.begin(), taken.goals.end(),
                     [](const GoalArguments& a, const GoalArguments& b) { return a.key < b.key; });
    return taken;
}
