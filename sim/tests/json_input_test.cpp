// Hand-written JSON is read strictly: a key given twice, a number too large for a
// double and absurd nesting are errors that name where they are.
#include <gtest/gtest.h>

#include "tools/json/json_input.h"

namespace {

std::string ErrorOf(const std::string& text) {
    try {
        ParseJsonText(text);
    } catch (const InputError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(StrictJson, NamesWhereTheProblemIs) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": {"b": [1, {"c": 1, "c": 2}]}})", "a.b[1].c: given twice; each field may appear only once"},
        {R"([{"x": 1}, {"x": 1, "x": 1}])", "the file[1].x: given twice"},
        {R"({"a": [0, 1, 2e999]})", "a[2]: the number '2e999' is too large"},
        {R"({"a": 1e400})", "a: the number '1e400' is too large; numbers here are doubles, at most about 1.8e308"},
        {R"({"a": [1, 2,]})", "a[2]: not valid JSON: "},
        {R"({"a": tru})", "a: not valid JSON: "},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(text).rfind(message, 0), 0u) << ErrorOf(text);
}

TEST(StrictJson, NestingStopsAtSixtyFourLevels) {
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    EXPECT_EQ(ErrorOf(nested(64)), "accepted");
    EXPECT_NE(ErrorOf(nested(65)).find("nested more than 64 lists or objects deep"), std::string::npos);
    // The same key in two different objects is no duplicate.
    EXPECT_EQ(ErrorOf(R"([{"x": 1}, {"x": 1}, {"y": {"x": 2}, "x": 3}])"), "accepted");
}

TEST(StrictJson, MessagesShowShortListsAsWritten) {
    EXPECT_EQ(DescribeJson(Json::parse("[1]")), "[1]");
    EXPECT_EQ(DescribeJson(Json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9]")), "a list of 9 values");
    EXPECT_EQ(DescribeJson(Json::parse(R"("a very long text that goes on and on and on")")), "\"a very long text that goes on and on...");
}

}  // namespace
