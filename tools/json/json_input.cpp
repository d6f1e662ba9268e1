#include "tools/json/json_input.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/json/closest_name.h"
#include "tools/json/hex.h"

namespace {

// "did you mean X?" when `written` is close to one of `names`, else nothing.
std::string Suggestion(std::string_view written, const std::vector<std::string_view>& names) {
    std::string closest = ClosestName(written, names);
    return closest.empty() ? "" : Filled(formats::kDidYouMeanText, "name", closest);
}

}  // namespace

std::string Shortened(std::string_view text, size_t most) {
    if (text.size() <= most) return std::string(text);
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(text.substr(0, cut)) + "\u2026";
}

namespace {

// The text between the first `opening` and the last `closing` cut as Shortened
// cuts, so that what follows (a closing quote) stays.
std::string CutBetween(const std::string& text, std::string_view opening, char closing) {
    size_t start = text.find(opening);
    size_t end = text.rfind(closing);
    if (start == std::string::npos || end == std::string::npos || end < start + opening.size()) return text;
    start += opening.size();
    return text.substr(0, start) + Shortened(std::string_view(text).substr(start, end - start)) + text.substr(end);
}

}  // namespace

std::string FieldPath(const std::string& parent, const std::string& key) {
    // A key that would not read plainly in a path (empty, control characters,
    // separators) is shown as JSON writes it, in quotes with escapes.
    bool plain = !key.empty();
    for (unsigned char c : key) plain = plain && c >= 0x20 && c != 0x7f && c != '.' && c != '[' && c != '"';
    std::string shown = plain ? Shortened(key) : DescribeJson(Json(key));
    return parent.empty() ? shown : parent + "." + shown;
}

std::string Filled(std::string text, std::string_view key, const std::string& value) {
    const std::string slot = "{" + std::string(key) + "}";
    size_t at = text.find(slot);
    return at == std::string::npos ? text : text.replace(at, slot.size(), value);
}

std::string OneLine(const std::string& text) {
    std::string line;
    for (unsigned char c : text) {
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else if (c < 0x20 || c == 0x7f) line += "\\x" + HexOfBytes({c});
        else line += static_cast<char>(c);
    }
    return line;
}

std::string Counted(size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string ElementPath(const std::string& parent, size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::discarded: return "nothing";
        default: break;
    }
    // Lists and objects are shown as written when short; their size bounds the work.
    if (value.is_array() && value.size() > 8) return "a list of " + Counted(value.size(), "value");
    if (value.is_object() && value.size() > 8) return "an object";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A text is cut inside its quotes: the closing one still shows where it ends.
    return value.is_string() ? CutBetween(text, "\"", '"') : Shortened(text);
}

void FailField(const std::string& path, const std::string& expected, const Json& got) {
    throw InputError(path + ": expected " + expected + ", got " + DescribeJson(got));
}

std::vector<std::string_view> NameList(formats::Names names) { return {names.begin(), names.end()}; }

void FailName(const std::string& path, const std::string& expected, const Json& got, formats::Names names) {
    std::string suggestion = got.is_string() ? Suggestion(got.get<std::string>(), NameList(names)) : "";
    throw InputError(path + ": expected " + expected + ", got " + DescribeJson(got) + (suggestion.empty() ? "" : "; " + suggestion));
}

int64_t ReadInteger(const Json& value, const std::string& path, formats::Range range) {
    return ReadInteger(value, path, range.min, range.max);
}

int64_t ReadInteger(const Json& value, const std::string& path, int64_t min, int64_t max) {
    const std::string expected = Filled(Filled(formats::kIntegerText, "min", std::to_string(min)), "max", std::to_string(max));
    if (value.is_number_integer()) {
        // Unsigned values above INT64_MAX are out of every range used here.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            FailField(path, expected, value);
        int64_t number = value.get<int64_t>();
        if (number < min || number > max) FailField(path, expected, value);
        return number;
    }
    if (value.is_number_float()) {
        // Range first: converting a double outside int64 would be undefined.
        double number = value.get<double>();
        if (number >= static_cast<double>(min) && number <= static_cast<double>(max) && number == std::trunc(number))
            return static_cast<int64_t>(number);
    }
    FailField(path, expected, value);
}

int32_t ReadInt32(const Json& value, const std::string& path) {
    return static_cast<int32_t>(ReadInteger(value, path, formats::kInt32Range));
}

const Json& Required(const Json& parent, const std::string& parentPath, const char* key, const char* expected) {
    if (!parent.contains(key))
        throw InputError(FieldPath(parentPath, key) + ": missing" + (expected != nullptr ? std::string("; expected ") + expected : ""));
    return parent.at(key);
}

double ReadNumber(const Json& value, const std::string& path) {
    if (!value.is_number()) FailField(path, formats::kNumberText, value);
    return value.get<double>();
}

std::string ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) FailField(path, formats::kTextText, value);
    return value.get<std::string>();
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) FailField(path, "true or false", value);
    return value.get<bool>();
}

void CheckObject(const Json& value, const std::string& path, const std::vector<std::string_view>& known) {
    if (!value.is_object()) FailField(path.empty() ? "the file" : path, formats::kObjectText, value);
    for (const auto& [key, unused] : value.items()) {
        bool found = false;
        for (std::string_view name : known) found = found || key == name;
        if (found) continue;
        std::string names;
        for (std::string_view name : known) names += (names.empty() ? "" : ", ") + std::string(name);
        std::string suggestion = Suggestion(key, known);
        throw InputError(FieldPath(path, key) + ": " + formats::kUnknownFieldText + "; " +
                         (suggestion.empty() ? "" : suggestion + " ") + "expected " + Filled(formats::kOneOfText, "names", names));
    }
}

void CheckObject(const Json& value, const std::string& path, std::initializer_list<std::string_view> known) {
    CheckObject(value, path, std::vector<std::string_view>(known));
}

void CheckObject(const Json& value, const std::string& path, formats::Names known) {
    CheckObject(value, path, NameList(known));
}

void CheckArray(const Json& value, const std::string& path, const std::string& expected) {
    if (!value.is_array()) FailField(path, expected, value);
}

namespace {

constexpr size_t kMostNesting = 64;

// Where the parser is: one entry per open object or list, so that a duplicate key
// or a number too large for a double can be named by its field.
struct OpenLevel {
    bool isList;
    std::string key;     // objects: the last key read
    size_t elements = 0; // lists: elements read so far
    std::set<std::string> keys;
};

std::string PathOf(const std::vector<OpenLevel>& levels) {
    std::string path;
    for (const OpenLevel& level : levels) {
        if (level.isList)
            path = ElementPath(path.empty() ? "the file" : path, level.elements);
        else if (!level.key.empty())
            path = FieldPath(path, level.key);
    }
    return path;
}

// The readable part of one of the JSON library's messages ("[json.exception...] ").
std::string Readable(const std::string& what) {
    size_t start = what.find("] ");
    return start == std::string::npos ? what : what.substr(start + 2);
}

// "line 2, column 11: not valid JSON: ..." from the byte where the parser stopped
// (counted from 1), lines and columns counted from 1 as editors count them.
std::string SyntaxErrorMessage(const std::string& text, const Json::parse_error& error) {
    size_t at = std::min<size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
    size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = (lineStart == std::string::npos || at == 0) ? 0 : lineStart + 1;
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(lineStart), '\n'));
    std::string what = Readable(error.what());
    size_t colon = what.find(": ");
    // The token last read may be a whole text never closed: cut, as every echo is.
    std::string reason = CutBetween(colon == std::string::npos ? what : what.substr(colon + 2), "last read: '", '\'');
    // A value where a ',' or the end of the object or list belongs.
    bool valueAfterValue = reason.find("unexpected end of input") == std::string::npos &&
                           (reason.ends_with("expected '}'") || reason.ends_with("expected ']'"));
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": not valid JSON: " + reason +
           (valueAfterValue ? " (a comma missing before it?)" : "");
}

}  // namespace

Json ParseJsonText(const std::string& text) {
    std::vector<OpenLevel> levels;
    auto track = [&levels](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (levels.size() >= kMostNesting)
                    throw InputError(PathOf(levels) + (levels.empty() ? "" : ": ") + "nested more than " +
                                     std::to_string(kMostNesting) + " lists or objects deep");
                levels.push_back({event == Json::parse_event_t::array_start, "", 0, {}});
                break;
            case Json::parse_event_t::key: {
                OpenLevel& level = levels.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second)
                    throw InputError(PathOf(levels) + ": " + formats::kGivenTwiceText);
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                levels.pop_back();
                [[fallthrough]];
            case Json::parse_event_t::value:
                if (!levels.empty() && levels.back().isList) ++levels.back().elements;
                break;
        }
        return true;
    };
    try {
        return Json::parse(text, track);
    } catch (const Json::out_of_range& error) {
        // The only range error while parsing: a number beyond a double ("1e400").
        std::string where = PathOf(levels);
        std::string what = Readable(error.what());
        size_t quote = what.find('\'');
        std::string number = quote == std::string::npos ? what : CutBetween(what.substr(quote), "'", '\'');
        throw InputError((where.empty() ? "" : where + ": ") + "the number " + number +
                         " is too large; numbers here are doubles, at most about 1.8e308");
    } catch (const Json::parse_error& error) {
        // A syntax error is the text's, not a field's: named by line and column.
        throw InputError(SyntaxErrorMessage(text, error));
    } catch (const Json::exception& error) {
        std::string where = PathOf(levels);
        throw InputError((where.empty() ? "" : where + ": ") + "not valid JSON: " + Readable(error.what()));
    }
}

OrderedJson ExactDoubleJson(double value) {
    if (!std::isfinite(value)) return HexOfDouble(value);
    return value;
}
