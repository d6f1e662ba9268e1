// The author's table: a tune answer recomputed from `sim --table` rows alone, in
// seconds, pixels, px/s and degrees, without the module's internal units; and
// the turn credit that the thruster's arrow leaves, as the guide says.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/json/json_input.h"

namespace {

// The table's rows, each cell by its column's name.
using Row = std::map<std::string, double>;

std::vector<Row> ReadTable(const std::string& text) {
    std::istringstream lines(text);
    std::string line, cell;
    std::getline(lines, line);
    std::vector<std::string> names;
    for (std::istringstream header(line); std::getline(header, cell, ',');) names.push_back(cell);
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        Row row;
        std::istringstream cells(line);
        for (const std::string& name : names) {
            std::getline(cells, cell, ',');
            row[name] = std::stod(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// tune's answer to the guide's first task, as its settings file.
Json TunedSettings(const TempDirectory& directory) {
    const std::string path = directory / "ship.settings.json";
    Ran tuned = Torvane({"tune", "--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2",
                         "--settings", path});
    EXPECT_EQ(tuned.status, 0) << tuned.err;
    Json settings = Json::parse(TempDirectory::Read(path));
    settings.erase("$schema");
    return settings;
}

std::vector<Row> Flown(const TempDirectory& directory, const std::string& name, const Json& settings, const Json& inputs,
                       int frames) {
    Json scenario = {{"settings", settings}, {"frames", frames}, {"inputs", inputs}};
    const std::string path = directory.Write(name + ".json", scenario.dump());
    const std::string table = directory / (name + ".csv");
    Ran ran = Torvane({"sim", path, "--table", table});
    EXPECT_EQ(ran.status, 0) << ran.err;
    return ReadTable(TempDirectory::Read(table));
}

// The first frame that faces `direction`, or 0.
double FirstFacing(const std::vector<Row>& rows, double direction) {
    for (const Row& row : rows)
        if (row.at("direction") == direction) return row.at("frame");
    return 0;
}

TEST(AuthorTable, RecomputesTheTuneAnswer) {
    TempDirectory directory;
    Json settings = TunedSettings(directory);
    // The climb: up held from rest, facing up; after a second the speed up in px/s is the climb in px/s².
    std::vector<Row> climb = Flown(directory, "climb", settings, Json::parse(R"([{"from": 1, "to": 60, "hold": ["up"]}])"), 60);
    ASSERT_EQ(climb.size(), 60u);
    EXPECT_NEAR(-climb.back().at("vy_px_s_down"), 19.2, 1e-6);
    EXPECT_NEAR(climb.back().at("time_s"), 1, 1e-6);
    EXPECT_EQ(climb.back().at("thrust"), 1);
    EXPECT_EQ(climb.back().at("up"), 1);
    EXPECT_EQ(climb.back().at("left"), 0);
    // The push across: thrust held facing across gravity (direction 0, right), a second from rest.
    Json across = settings;
    across["initialDirections"] = Json::array({0});
    std::vector<Row> push = Flown(directory, "across", across, Json::parse(R"([{"from": 1, "to": 60, "hold": ["up"]}])"), 60);
    EXPECT_NEAR(push.back().at("vx_px_s"), 43.2, 1e-6);
    EXPECT_EQ(push.back().at("heading_deg"), 0);
    // Gravity: nothing held, a second's fall in px/s is gravity in px/s² (24 for strength 10).
    std::vector<Row> fall = Flown(directory, "fall", settings, Json::array(), 60);
    EXPECT_NEAR(fall.back().at("vy_px_s_down"), 24, 1e-6);
    EXPECT_EQ(fall.back().at("thrust"), 0);
    // The half turn: left held from rest, facing up (8); half a turn later it faces 24 (270 degrees).
    std::vector<Row> turn = Flown(directory, "turn", settings, Json::parse(R"([{"from": 1, "to": 60, "hold": ["left"]}])"), 60);
    EXPECT_EQ(FirstFacing(turn, 24), 60);
    EXPECT_EQ(turn.back().at("heading_deg"), 270);
    EXPECT_EQ(turn.back().at("left"), 1);
    EXPECT_EQ(turn.back().at("thrust"), 0);
}

// The guide's example: a second of thrust on the up arrow leaves 60 x 27 = 1620
// turn credit, 20 past the last hundred, so half a turn takes 59 frames, not 60.
TEST(AuthorTable, TheThrustersArrowBuildsTurnCredit) {
    TempDirectory directory;
    Json settings = TunedSettings(directory);
    ASSERT_EQ(settings.at("rotationSpeed"), 27);
    std::vector<Row> rows = Flown(directory, "thrust-then-turn", settings,
                                  Json::parse(R"([{"from": 1, "to": 60, "hold": ["up"]}, {"from": 61, "to": 130, "hold": ["left"]}])"), 130);
    EXPECT_EQ(FirstFacing(rows, 8), 1);   // thrust alone never turns it
    EXPECT_EQ(FirstFacing(rows, 24), 119);
    EXPECT_EQ(std::ceil((1600.0 - 60 * 27 % 100) / 27), 59);
}

TEST(AuthorTable, OneScenarioAndACsvName) {
    TempDirectory directory;
    const std::string scenario = directory.Write("s.json", R"({"frames": 2})");
    Ran two = Torvane({"sim", scenario, scenario, "--table", directory / "t.csv"});
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.err.find("--table writes the table of one scenario"), std::string::npos) << two.err;
    Ran named = Torvane({"sim", scenario, "--table", directory / "t.txt"});
    EXPECT_EQ(named.status, 2);
    EXPECT_NE(named.err.find("expected a file name ending in .csv"), std::string::npos) << named.err;
}

}  // namespace
