/*
 * Turns parsed JSON into checked C++ values, and turns any mismatch into an InputError that names
 * the field, what was expected and what was found. The path of a value travels with it as a
 * string: FieldPath and ElementPath extend it, and the Read and Check functions put it in front of
 * their messages. ExactDoubleJson goes the other way, for output.
 */
#include "hostscript/json_input.h"

#include <cmath>

// An empty parent means the top level and adds no dot. "steps" stays "steps", ElementPath makes it
// "steps[2]", and a "code" below that becomes "steps[2].code".
std::string FieldPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

std::string ElementPath(const std::string& parent, size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Objects and lists are named by kind only, so a big one cannot flood the message. Other values
// appear as JSON text, where 41 bytes or more become the first 37 plus "...", 40 in all.
std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::discarded: return "nothing";
        default: break;
    }
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Never returns, which is why ReadInteger can end on a call to it.
void FailField(const std::string& path, const std::string& expected, const Json& got) {
    throw InputError(path + ": expected " + expected + ", got " + DescribeJson(got));
}

int64_t ReadInteger(const Json& value, const std::string& path, int64_t min, int64_t max) {
    const std::string expected = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    // This test holds for unsigned numbers too. Read as int64_t, 18446744073709551615 would turn
    // into -1 and could pass the range check, so it is refused before the conversion.
    if (value.is_number_integer()) {
        // Unsigned values above INT64_MAX are out of every range used here.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            FailField(path, expected, value);
        int64_t number = value.get<int64_t>();
        if (number < min || number > max) FailField(path, expected, value);
        return number;
    }
    // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 fails the trunc
    // test.
    if (value.is_number_float()) {
        // Range first: converting a double outside int64 would be undefined.
        double number = value.get<double>();
        if (number >= static_cast<double>(min) && number <= static_cast<double>(max) && number == std::trunc(number))
            return static_cast<int64_t>(number);
    }
    FailField(path, expected, value);
}

int32_t ReadInt32(const Json& value, const std::string& path) {
    return static_cast<int32_t>(ReadInteger(value, path, INT32_MIN, INT32_MAX));
}

// The reference points into parent, so it lasts only as long as parent does. A null expected
// leaves the hint out of the message.
const Json& Required(const Json& parent, const std::string& parentPath, const char* key, const char* expected) {
    if (!parent.contains(key))
        throw InputError(FieldPath(parentPath, key) + ": missing" + (expected != nullptr ? std::string("; expected ") + expected : ""));
    return parent.at(key);
}

double ReadNumber(const Json& value, const std::string& path) {
    if (!value.is_number()) FailField(path, "a number", value);
    return value.get<double>();
}

std::string ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) FailField(path, "a text in double quotes", value);
    return value.get<std::string>();
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) FailField(path, "true or false", value);
    return value.get<bool>();
}

// Refusing unknown keys makes a misspelt optional field an error instead of a silent default.
// Absent fields are not noticed here; Required does that.
void CheckObject(const Json& value, const std::string& path, const std::vector<std::string>& known) {
    if (!value.is_object()) FailField(path.empty() ? "the file" : path, "an object {...}", value);
    for (const auto& [key, unused] : value.items()) {
        bool found = false;
        for (const std::string& name : known) found = found || key == name;
        if (found) continue;
        std::string names;
        for (const std::string& name : known) names += (names.empty() ? "" : ", ") + name;
        throw InputError(FieldPath(path, key) + ": unknown field; expected one of " + names);
    }
}

void CheckArray(const Json& value, const std::string& path, const std::string& expected) {
    if (!value.is_array()) FailField(path, expected, value);
}

Json ParseJsonText(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        std::string what = error.what();
        // nlohmann prefixes "[json.exception.parse_error.101] "; keep the readable part.
        size_t start = what.find("] ");
        throw InputError("not valid JSON: " + (start == std::string::npos ? what : what.substr(start + 2)));
    }
}

// JSON has no literal for NaN or the infinities, and the library would write them as null, so they
// become strings.
OrderedJson ExactDoubleJson(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}
