// The readers of goals files and settings files against the table of values they
// take and refuse (formats/values_table.json), which the published schemas are
// held to as well (formats/test_schemas.py): the page reads with these very
// readers (readers.wasm).
#include <gtest/gtest.h>

#include <fstream>

#include "sim/src/goals_input.h"
#include "sim/src/settings_fields.h"
#include "tools/json/json_input.h"

namespace {

Json Table() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/formats/values_table.json");
    return Json::parse(in);
}

// "" when the reader takes the file, else its message.
std::string GoalsRefusal(const Json& file) {
    try {
        tuning::Goals goals;
        std::vector<std::string> preferred;
        ReadGoalsFile("", file, &goals, &preferred);
        PreferGoals("prefer", preferred, &goals);
    } catch (const InputError& error) {
        return error.what();
    }
    return "";
}

std::string SettingsRefusal(const Json& file) {
    try {
        SettingsFromJson(file, "");
    } catch (const InputError& error) {
        return error.what();
    }
    return "";
}

// Each row's field with each value it takes and refuses, beside the row's other fields.
template <typename Refusal>
void CheckRows(const Json& rows, Refusal refusal) {
    for (const Json& row : rows) {
        const std::string field = row.at("field");
        for (const char* verdict : {"takes", "refuses"})
            for (const Json& value : row.at(verdict)) {
                Json file = row.value("with", Json::object());
                file[field] = value;
                std::string message = refusal(file);
                if (std::string(verdict) == "takes")
                    EXPECT_EQ(message, "") << file.dump();
                else
                    EXPECT_NE(message, "") << file.dump() << " is taken";
            }
    }
}

TEST(ValuesTable, TheGoalsReaderTakesAndRefusesAsTheTableSays) { CheckRows(Table().at("goals"), GoalsRefusal); }

TEST(ValuesTable, TheSettingsReaderTakesAndRefusesAsTheTableSays) { CheckRows(Table().at("settings"), SettingsRefusal); }

// What only the reader can judge, the schemas take (formats/test_schemas.py).
TEST(ValuesTable, TheReaderRefusesWhatIsBeyondASchema) {
    const Json table = Table();  // the loop's rows live in it: a temporary would end before them
    for (const Json& row : table.at("beyond_schema")) {
        EXPECT_FALSE(row.at("why").get<std::string>().empty());
        EXPECT_NE(GoalsRefusal(row.at("goals")), "") << row.dump();
    }
}

}  // namespace
