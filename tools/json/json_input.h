// Reading JSON that people write by hand: every failure names the field, says what
// was expected and what was found, so one message is enough to fix the file.
#pragma once
#include <stdint.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/author_formats.h"

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Bad input from a file or the command line; what() is the whole message.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Several faults found at once, so that an author fixes them in one go: each is
// a message of its own; what() is the first.
class InputErrors : public InputError {
public:
    explicit InputErrors(std::vector<std::string> messages) : InputError(messages.front()), messages_(std::move(messages)) {}
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

// "settings" + "thrustPower" -> "settings.thrustPower"; an empty parent is the root.
std::string FieldPath(const std::string& parent, const std::string& key);
// "inputs" + 2 -> "inputs[2]".
std::string ElementPath(const std::string& parent, size_t index);

// A text of the formats (formats/author_formats.toml) with its {key} filled in.
std::string Filled(std::string text, std::string_view key, const std::string& value);
// A message as one line: line breaks and other control characters (from a key, a
// name or a path in the file) written as escapes.
std::string OneLine(const std::string& text);

// A text echoed in a message, cut after `most` bytes (at a character's start)
// with "…", so that a name or a value of any length gives a message of a line.
inline constexpr size_t kMostEchoed = 40;
std::string Shortened(std::string_view text, size_t most = kMostEchoed);

// "1 frame", "2 frames": a count and its noun, which agree (a noun whose plural adds an s).
std::string Counted(size_t count, std::string_view noun);

// A short, quoted description of a value for messages ("\"fast\"", "a list", ...).
std::string DescribeJson(const Json& value);

[[noreturn]] void FailField(const std::string& path, const std::string& expected, const Json& got);
// FailField for a value that should be one of `names`, adding "; did you mean X?"
// when the text written is close to one of them.
[[noreturn]] void FailName(const std::string& path, const std::string& expected, const Json& got, formats::Names names);
std::vector<std::string_view> NameList(formats::Names names);

// An integer (a number with no fraction) from min to max.
int64_t ReadInteger(const Json& value, const std::string& path, int64_t min, int64_t max);
int64_t ReadInteger(const Json& value, const std::string& path, formats::Range range);
int32_t ReadInt32(const Json& value, const std::string& path);
double ReadNumber(const Json& value, const std::string& path);
std::string ReadString(const Json& value, const std::string& path);
bool ReadBool(const Json& value, const std::string& path);

// parent[key]; a missing key is an InputError "parent.key: missing" (followed by
// "; expected ..." when `expected` is given).
const Json& Required(const Json& parent, const std::string& parentPath, const char* key, const char* expected = nullptr);

// Checks that the value is an object and holds no key outside `known` (a typo in a
// field name would otherwise silently fall back to a default). An unknown key
// close to a known one says which one it may have meant.
void CheckObject(const Json& value, const std::string& path, const std::vector<std::string_view>& known);
void CheckObject(const Json& value, const std::string& path, std::initializer_list<std::string_view> known);
void CheckObject(const Json& value, const std::string& path, formats::Names known);
void CheckArray(const Json& value, const std::string& path, const std::string& expected);

// A double as a JSON number whose text reads back to the same bits. JSON has no
// NaN or infinity: those become a string of the double's 16 hex digits, most
// significant first ("7ff8000000000000", "fff0000000000000"), as host scripts
// write doubles, so the sign and a NaN's payload survive too.
OrderedJson ExactDoubleJson(double value);

// Parses a whole document. A syntax error, a key given twice in one object, a
// number too large for a double or nesting deeper than 64 becomes an InputError
// naming the field where it happened.
Json ParseJsonText(const std::string& text);
