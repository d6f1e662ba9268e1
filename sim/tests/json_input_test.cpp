// Hand-written JSON is read strictly: a key given twice, a number too large for a
// double and absurd nesting are errors that name where they are.
#include <gtest/gtest.h>

#include <fstream>

#include "tools/json/closest_name.h"
#include "tools/json/json_input.h"

namespace {

// Gives the error message, or "accepted" when the text parses, so that both outcomes can be
// compared as strings. Exceptions other than InputError pass through and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseJsonText(text);
    } catch (const InputError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(StrictJson, NamesWhereTheProblemIs) {
    // Paths join keys with dots and count list places from 0, so a[2] is the third value. A list
    // at the top has no key to start from and is called "the file".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": {"b": [1, {"c": 1, "c": 2}]}})", "a.b[1].c: given twice; each field may appear only once"},
        {R"([{"x": 1}, {"x": 1, "x": 1}])", "the file[1].x: given twice"},
        {R"({"a": [0, 1, 2e999]})", "a[2]: the number '2e999' is too large"},
        {R"({"a": 1e400})", "a: the number '1e400' is too large; numbers here are doubles, at most about 1.8e308"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text).rfind(message, 0), 0u) << ErrorOf(text);
}

// A syntax error is the text's, not a field's: it is named by line and column
// (from 1, as editors count), and a value where a comma belongs asks for one.
TEST(StrictJson, SyntaxErrorsNameTheLineAndColumn) {
    // The column is that of the last character read when the error was noticed. For an unexpected
    // string that is its closing quote: two spaces and "title" end at column 9. At the end of the
    // text it is one past the last character, so 30 characters give column 31 and an empty text
    // column 1. A CRLF pair counts as one line break.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"a\": [1, 2,]}", "line 1, column 13: not valid JSON: syntax error while parsing value - unexpected ']'; "
                            "expected '[', '{', or a literal"},
        {"{\"a\": tru}", "line 1, column 10: not valid JSON: syntax error while parsing value - invalid literal; last read: "
                        "'\"a\": tru}'"},
        {"{\n  \"frames\": 10\n  \"title\": \"x\"\n}",
         "line 3, column 9: not valid JSON: syntax error while parsing object - unexpected string literal; expected '}' "
         "(a comma missing before it?)"},
        {"\r\n[1,\r\n 2\r\n 3]", "line 4, column 2: not valid JSON: syntax error while parsing array - unexpected number "
                                 "literal; expected ']' (a comma missing before it?)"},
        {"{\"settings\": {\"thrustPower\": 3", "line 1, column 31: not valid JSON: syntax error while parsing object - "
                                            "unexpected end of input; expected '}'"},
        {"", "line 1, column 1: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    };
    // The whole message is compared here, unlike the prefix test above, so a change in the JSON
    // library's wording shows up as a failure.
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text), message);
}

TEST(StrictJson, NestingStopsAtSixtyFourLevels) {
    // Builds that many opening brackets followed by as many closing ones, with an empty list
    // innermost. 64 is the deepest accepted and 65 the first refused.
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    EXPECT_EQ(ErrorOf(nested(64)), "accepted");
    EXPECT_NE(ErrorOf(nested(65)).find("nested more than 64 lists or objects deep"), std::string::npos);
    // The same key in two different objects is no duplicate.
    EXPECT_EQ(ErrorOf(R"([{"x": 1}, {"x": 1}, {"y": {"x": 2}, "x": 3}])"), "accepted");
}

TEST(StrictJson, MessagesShowShortListsAsWritten) {
    EXPECT_EQ(DescribeJson(Json::parse("[1]")), "[1]");
    EXPECT_EQ(DescribeJson(Json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9]")), "a list of 9 values");
    // A text cut keeps its closing quote, after the "…".
    EXPECT_EQ(DescribeJson(Json::parse(R"("a very long text that goes on and on and on")")),
              "\"a very long text that goes on and on and\u2026\"");
}

// Whatever the file holds, a message echoes at most 40 bytes of a number, a text
// or a token, cut with "…" inside its quotes: a number of 10 MB of digits or a
// text never closed gives a message of a line.
TEST(StrictJson, EchoesAreCut) {
    const std::string digits = "1" + std::string(100000, '0'), open = std::string(100000, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {R"({"thrustPower": )" + digits + "}",
         "thrustPower: the number '1" + std::string(39, '0') + "\u2026' is too large; numbers here are doubles, at most about 1.8e308"},
        {R"({"a": [)" + digits + "]}", "a[0]: the number '1" + std::string(39, '0') + "\u2026' is too large"},
        {R"({"thrustPower": ")" + open,
         "line 1, column 100018: not valid JSON: syntax error while parsing value - invalid string: missing closing quote; "
         "last read: '\"" + std::string(39, 'x') + "\u2026'"},
        {R"({"a": )" + digits + "e}", "line 1, column 100009: not valid JSON: syntax error while parsing value - invalid number; "
                                     "expected '+', '-', or digit after exponent; last read: '1" + std::string(39, '0') + "\u2026'"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text).substr(0, message.size()), message);
    for (const auto& [text, message] : cases) EXPECT_LT(ErrorOf(text).size(), 200u);
}

// The table the page's helper is held to as well (web/tests/scenario.test.mjs).
TEST(ClosestName, SuggestsOnlyTheOneNameThatIsClose) {
    // The path starts from the source directory compiled into the test, so the table is found
    // whatever directory the test runs in.
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/sim/tests/closest_names.json");
    Json cases = Json::parse(in);
    // A table that was emptied by mistake would otherwise pass, as the loop would have nothing to
    // check.
    ASSERT_GT(cases.size(), 10u);
    for (const Json& entry : cases) {
        std::vector<std::string> names = entry["names"].get<std::vector<std::string>>();
        std::string written = entry["written"];
        EXPECT_EQ(ClosestName(written, {names.begin(), names.end()}), entry["closest"].get<std::string>())
            << written << ": " << entry["why"].get<std::string>();
    }
}

TEST(ClosestName, MessagesOfUnknownFieldsAndNamesSayWhichWasMeant) {
    // Takes any callable, because CheckObject and FailName have different parameters, and turns
    // the InputError it throws into text. A call that returns normally gives "accepted", which
    // matches none of the expected messages.
    auto error = [](auto fail) {
        try {
            fail();
        } catch (const InputError& error) {
            return std::string(error.what());
        }
        return std::string("accepted");
    };
    // The path given is put before the field with a dot; the next case passes an empty path and
    // gets no dot. A difference in case alone is close enough for a suggestion, while colour is
    // near neither x nor y and gets none.
    EXPECT_EQ(error([] { CheckObject(Json::parse(R"({"thrustpower": 1})"), "settings", {"thrustPower", "player"}); }),
              "settings.thrustpower: unknown field; did you mean thrustPower? expected one of thrustPower, player");
    EXPECT_EQ(error([] { CheckObject(Json::parse(R"({"colour": 1})"), "", {"x", "y"}); }),
              "colour: unknown field; expected one of x, y");
    // The suggestion is looked for in kButtonNames, while "one of up, right" is only wording for
    // the message.
    EXPECT_EQ(error([] { FailName("hold[0]", "one of up, right", Json("rigth"), formats::kButtonNames); }),
              "hold[0]: expected one of up, right, got \"rigth\"; did you mean right?");
    // Only a text can be a misspelt name.
    EXPECT_EQ(error([] { FailName("hold[0]", "one of up, right", Json(5), formats::kButtonNames); }),
              "hold[0]: expected one of up, right, got 5");
}

}  // namespace
