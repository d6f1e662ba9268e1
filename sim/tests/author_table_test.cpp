// The author's table: every figure `tune` states recomputed from `sim --table`
// rows alone, in seconds, pixels, px/s and degrees, without the module's
// internal units; the turn credit that the thruster's arrow leaves, as the guide
// says; the guide's recipe showing tune's figures; and every column explained.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "formats/author_units.h"
#include "sim/src/goal_arguments.h"
#include "sim/src/goals_input.h"
#include "sim/src/settings_fields.h"
#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "tools/json/json_input.h"
#include "tuning/conflicts.h"

using torvane::Settings;
using tuning::GoalKind;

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

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string GuideText() { return FileText(std::string(TORVANE_SOURCE_DIR) + "/docs/authors.md"); }

// Settings as a scenario gives them, by name.
Json SettingsJson(const Settings& settings) { return Json::parse(SettingsToJson(settings).dump()); }

// What stands between `from` and the next `to` after it, or "".
std::string Block(const std::string& text, const std::string& from, const std::string& to) {
    size_t start = text.find(from);
    size_t end = start == std::string::npos ? start : text.find(to, start + from.size());
    return end == std::string::npos ? "" : text.substr(start + from.size(), end - start - from.size());
}

// A flight through `torvane sim --table`, as an author flies it, and its table.
std::vector<Row> Flown(const TempDirectory& directory, const Json& settings, const Json& inputs, int frames) {
    static int flights = 0;
    const std::string name = "flight-" + std::to_string(++flights);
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

// --- What tune says, recomputed from the table -------------------------------

constexpr int kDirections = 32;
constexpr int kSecond = 60;
constexpr int kMinute = 60 * kSecond;  // where tune stops measuring
constexpr double kStepDegrees = 360.0 / kDirections;

int Wrapped(int direction) { return ((direction % kDirections) + kDirections) % kDirections; }

// Where gravity pulls: the lowest allowed direction, turned round for a negative strength.
int Pull(const Settings& settings) {
    int lowest = 0;
    while (lowest < kDirections && (settings.gravityDirections >> lowest & 1u) == 0) ++lowest;
    return Wrapped(lowest % kDirections + (static_cast<int32_t>(settings.gravityStrength) < 0 ? kDirections / 2 : 0));
}

// A row's velocity along direction d, in px/s: the heading counts counter-clockwise
// from right, and the table's y grows downward.
double Along(const Row& row, int d) {
    double angle = d * kStepDegrees * 3.14159265358979323846 / 180;
    return row.at("vx_px_s") * std::cos(angle) - row.at("vy_px_s_down") * std::sin(angle);
}

// The flights a goal describes, from rest and facing where it says.
struct Flights {
    const TempDirectory& directory;
    Settings settings;

    Json Facing(int direction, double initialSpeed = 0) const {
        Json json = SettingsJson(settings);
        json["initialDirections"] = Json::array({direction});
        json["initialSpeed"] = static_cast<int64_t>(std::llround(initialSpeed));
        return json;
    }
    // Thrust held for a second facing `heading` steps from the pull: the velocity
    // gained along `measured`, px/s after 1 s, which is px/s².
    double Pushed(int heading, int measured) const {
        int direction = Wrapped(Pull(settings) + heading);
        auto rows = Flown(directory, Facing(direction), Json::parse(R"([{"hold": ["up", "fire1", "fire2"]}])"), kSecond);
        return Along(rows.back(), Wrapped(Pull(settings) + measured));
    }
    // Nothing held for a second: the speed gained toward gravity's pull.
    double Fall(bool withDeceleration) const {
        Json json = Facing(0);
        if (!withDeceleration) json["deceleration"] = 0;
        return Along(Flown(directory, json, Json::array(), kSecond).back(), Pull(settings));
    }
    // The left arrow held from rest: the steps turned by each frame's end.
    std::vector<int> StepsTurned(int frames) const {
        auto rows = Flown(directory, Facing(8), Json::parse(R"([{"hold": ["left"]}])"), frames);
        std::vector<int> steps;
        int turned = 0, before = 8;
        for (const Row& row : rows) {
            turned += Wrapped(static_cast<int>(row.at("direction")) - before);
            before = static_cast<int>(row.at("direction"));
            steps.push_back(turned);
        }
        return steps;
    }
    double FrameTurning(int steps) const {
        std::vector<int> turned = StepsTurned(kMinute);
        for (size_t i = 0; i < turned.size(); ++i)
            if (turned[i] >= steps) return static_cast<double>(i + 1);
        return -1;
    }
    // Thrust held from rest facing the heading: the first frame at the speed.
    double FrameReaching(tuning::Heading heading, double pxPerSecond) const {
        int offsets[] = {kDirections / 2, kDirections / 4, 0};
        int direction = Wrapped(Pull(settings) + offsets[static_cast<int>(heading)]);
        auto rows = Flown(directory, Facing(direction), Json::parse(R"([{"hold": ["up", "fire1", "fire2"]}])"), kMinute);
        for (const Row& row : rows)
            if (Along(row, direction) >= pxPerSecond * (1 - 1e-9)) return row.at("frame");
        return -1;
    }
    // Moving across gravity at the speed, nothing held: the frame it comes to rest
    // for good, and how far from the start (0, 0) that is.
    std::pair<double, double> Stop(double pxPerSecond) const {
        int across = Wrapped(Pull(settings) + kDirections / 4);
        double speedUnits = pxPerSecond / units::PxPerSecondOfSpeed(1);
        EXPECT_EQ(speedUnits, std::round(speedUnits)) << "a stop the table checks starts at whole speed units";
        auto rows = Flown(directory, Facing(across, speedUnits), Json::array(), kMinute);
        auto still = [&](size_t i) { return rows[i].at("vx_px_s") == 0 && rows[i].at("vy_px_s_down") == 0; };
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (still(i) && still(i + 1) && (i == 0 || !still(i - 1)))
                return {rows[i].at("frame"), std::hypot(rows[i].at("x_px"), rows[i].at("y_px_down"))};
        return {-1, 0};
    }
};

// A goal's figure from the tables of the flights it describes, in the goal's unit.
double FromTheTable(const tuning::Goal& goal, const Flights& flights) {
    switch (goal.kind) {
        case GoalKind::HalfTurn: return flights.FrameTurning(kDirections / 2);
        case GoalKind::Turn: return flights.FrameTurning(static_cast<int>(std::ceil(goal.angle / kStepDegrees - 1e-9)));
        case GoalKind::TurnRate: return flights.StepsTurned(10 * kSecond).back() * kStepDegrees / 10;
        case GoalKind::StepTime: return 10.0 * kSecond / flights.StepsTurned(10 * kSecond).back();
        case GoalKind::Gravity:
            return goal.isSetting ? flights.Fall(false) / units::PxPerSecond2OfPower(1) : flights.Fall(false);
        case GoalKind::Climb: return flights.Pushed(kDirections / 2, kDirections / 2);
        case GoalKind::HoverIdle: return flights.Fall(true);
        case GoalKind::Sideways: return flights.Pushed(kDirections / 4, kDirections / 4);
        case GoalKind::Sink: return flights.Pushed(kDirections / 4, 0);
        case GoalKind::Reach: return flights.FrameReaching(goal.heading, goal.speed);
        case GoalKind::StopTime: return flights.Stop(goal.speed).first;
        case GoalKind::StopDistance: {
            auto [frame, pixels] = flights.Stop(goal.speed);
            return frame < 0 ? -1 : pixels;
        }
        default: ADD_FAILURE() << "no flight recomputes goal kind " << static_cast<int>(goal.kind); return NAN;
    }
}

// The goals of a task, as `torvane tune` reads them: a goals file of examples/,
// then goal options.
tuning::Goals GoalsOf(const char* goalsFile, const std::vector<std::string>& options) {
    tuning::Goals goals;
    if (goalsFile != nullptr) {
        const std::string path = std::string(TORVANE_SOURCE_DIR) + "/examples/" + goalsFile;
        std::vector<std::string> preferred;
        ReadGoalsFile(path, Json::parse(FileText(path)), &goals, &preferred);
        PreferGoals("prefer", preferred, &goals);
    }
    TakenGoals taken = TakeGoalArguments(options, 0);
    EXPECT_TRUE(taken.faults.empty() && taken.rest.empty());
    for (const GoalArguments& arguments : taken.goals) AddGoalArguments(arguments, &goals);
    PreferGoals("--prefer", taken.prefer, &goals);
    return goals;
}

// The guide's tasks: tune's answer flown, each goal's figure read off the table
// of the flight the goal describes, as an author would check it.
TEST(AuthorTable, RecomputesEveryFigureTuneStates) {
    struct Task {
        const char* goalsFile;
        std::vector<std::string> options;
        // What the guide says of the answer, filled with the first goal's figure and the gravity strength.
        const char* guideSays = nullptr;
    };
    const Task tasks[] = {
        {nullptr, {"--half-turn", "1s", "--gravity", "10", "--climb", "15px/s2", "--sideways", "60px/s2"}},  // the first task
        {"lander.goals.json", {}},  // gravity 24 px/s², a climb, the hold, a stop from 150 px/s in 1 s, 90 degrees a second
        {nullptr, {"--climb", "hover", "--hover-idle"}},
        {nullptr, {"--gravity", "60px/s2", "--prefer", "gravity"},
         "`--gravity 60px/s2 --prefer gravity` gives {:g} px/s² exactly (gravity strength {})"},
        {nullptr, {"--turn", "1/4", "0.5s", "--reach", "300px/s", "1s", "up"}},
        {nullptr, {"--sideways", "60px/s2", "--sink", "10px/s2"}},
        {nullptr, {"--step-time", "10f", "--stop", "300px/s", "<=80px", "--gravity", "0"}},
    };
    TempDirectory directory;
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.goalsFile != nullptr ? task.goalsFile : fmt::format("tune {}", fmt::join(task.options, " ")));
        tuning::Goals goals = GoalsOf(task.goalsFile, task.options);
        ASSERT_GT(goals.count, 0);
        tuning::Answer answer;
        tuning::AnswerGoals(goals, &answer);
        Flights flights{directory, answer.solution.settings};
        if (task.guideSays != nullptr)
            EXPECT_NE(Flattened(GuideText()).find(fmt::format(fmt::runtime(task.guideSays), answer.solution.outcome[0].measured,
                                                              answer.solution.settings.gravityStrength)),
                      std::string::npos)
                << task.guideSays;
        for (int32_t g = 0; g < goals.count; ++g) {
            const tuning::Goal& goal = goals.goal[g];
            const tuning::Outcome& said = answer.solution.outcome[g];
            SCOPED_TRACE(fmt::format("goal {} ({}), tune says {}{}", g, tuning::kGoalKeys[goal.key].key, said.measured,
                                     said.happens ? "" : ", not within a minute"));
            double table = FromTheTable(goal, flights);
            if (!said.happens) {
                EXPECT_EQ(table, -1);
                continue;
            }
            // The table keeps six decimals, and an acceleration is read after one second.
            EXPECT_NEAR(table, said.measured, 1e-5);
        }
    }
}

// The guide's example: a second of thrust on the up arrow leaves 60 × R turn
// credit; what is left past the last hundred starts the turn after it, so half
// a turn comes sooner than from rest. The figures the guide names are the runs'.
TEST(AuthorTable, TheThrustersArrowBuildsTurnCredit) {
    TempDirectory directory;
    tuning::Goals goals = GoalsOf("new-author.goals.json", {});
    tuning::Answer answer;
    tuning::AnswerGoals(goals, &answer);
    Json settings = SettingsJson(answer.solution.settings);
    settings["initialDirections"] = Json::array({8});
    const int rotation = settings.at("rotationSpeed");
    std::vector<Row> fromRest = Flown(directory, settings, Json::parse(R"([{"from": 1, "to": 120, "hold": ["left"]}])"), 120);
    std::vector<Row> afterThrust = Flown(directory, settings,
                                         Json::parse(R"([{"from": 1, "to": 60, "hold": ["up"]}, {"from": 61, "to": 180, "hold": ["left"]}])"), 180);
    EXPECT_EQ(FirstFacing(afterThrust, 8), 1);  // thrust alone never turns it
    const int rest = static_cast<int>(FirstFacing(fromRest, 24));
    const int sooner = static_cast<int>(FirstFacing(afterThrust, 24)) - kSecond;
    const int left = kSecond * rotation % 100;
    ASSERT_GT(rest, 0);
    EXPECT_LT(sooner, rest);
    EXPECT_EQ(rest, (1600 + rotation - 1) / rotation);
    EXPECT_EQ(sooner, (1600 - left + rotation - 1) / rotation);
    std::string guide = Flattened(GuideText());
    for (const std::string& phrase :
         {fmt::format("at rotation speed {}, a second of thrust leaves 60 × {} = {} credit, {} past the last hundred", rotation, rotation,
                      kSecond * rotation, left),
          fmt::format("⌈(1600 − {}) / {}⌉ = {} frames instead of {}", left, rotation, sooner, rest)})
        EXPECT_NE(guide.find(phrase), std::string::npos) << phrase;
}

// The guide's recipe (run by scripts/update_docs.py, which writes down what it
// prints) flies tune's answer to the first task, and what it reads off the
// tables is what tune said.
TEST(AuthorTable, TheGuidesRecipeReadsTunesFigures) {
    const std::string guide = GuideText();
    std::smatch task;
    ASSERT_TRUE(std::regex_search(guide, task, std::regex("<!-- tune: (.*?) -o ship.block -->")));
    const std::string recipe = Block(guide, "<!-- recipe", "<!-- end recipe -->");
    const std::string commands = Block(recipe, "```sh\n", "```\n"), printed = Block(recipe, "```text\n", "```\n");
    ASSERT_FALSE(commands.empty() || printed.empty()) << "docs/authors.md lost its recipe";
    EXPECT_NE(commands.find("torvane tune " + task[1].str() + " -o ship.block"), std::string::npos) << commands;
    // Each pair: tune's line and the table's, and the figure in both.
    const std::pair<const char*, const char*> figures[] = {
        {R"(half a turn in 1 s: [0-9.]+ s \(([0-9]+) frames\))", R"(\nhalf turn: frame ([0-9]+) =)"},
        {R"(climbing 15 px/s² with thrust held against gravity: ([0-9.]+) px/s²)", R"(\nclimb: ([0-9.]+) px/s2)"},
    };
    for (const auto& [byTune, byTable] : figures) {
        std::smatch said, read;
        ASSERT_TRUE(std::regex_search(printed, said, std::regex(byTune))) << byTune << "\n" << printed;
        ASSERT_TRUE(std::regex_search(printed, read, std::regex(byTable))) << byTable << "\n" << printed;
        EXPECT_EQ(said[1], read[1]);
    }
}

// Every column the files have is explained in `torvane help sim`, an author's
// with its unit (the guide's tables are written from that help).
TEST(AuthorTable, EveryColumnIsExplainedWithItsUnit) {
    TempDirectory directory;
    const std::string scenario = directory.Write("s.json", R"({"frames": 2})");
    ASSERT_EQ(Torvane({"sim", scenario, "--table", directory / "t.csv", "--trace", directory / "r.csv"}).status, 0);
    const std::string help = Torvane({"help", "sim"}).out;
    const std::pair<const char*, std::string> tables[] = {{"--table columns", directory / "t.csv"}, {"--trace columns", directory / "r.csv"}};
    // A column's unit, by the end of its name.
    const std::pair<std::regex, const char*> units[] = {
        {std::regex("_px(_down)?$"), "in pixels"}, {std::regex("_px_s(_down)?$"), "in px/s"},
        {std::regex("^time_s$"), "in seconds"},    {std::regex("_deg$"), "in degrees"},
    };
    for (const auto& [title, path] : tables) {
        size_t start = help.find(title);
        ASSERT_NE(start, std::string::npos) << title;
        std::string section = help.substr(start, help.find("\n\n", start) - start);
        section = section.substr(0, section.find("\n--", 1));
        std::istringstream names(TempDirectory::Read(path));
        std::string header;
        std::getline(names, header);
        names = std::istringstream(header);
        for (std::string name; std::getline(names, name, ',');) {
            SCOPED_TRACE(name);
            // Its entry: two blanks in, the name alone or among others, then what it holds.
            std::smatch entry;
            ASSERT_TRUE(std::regex_search(section, entry, std::regex("\n  (?:[a-zA-Z0-9_]+, )*" + name + "(?:, [a-zA-Z0-9_]+)*( {2,}|\n {3,})([^\n]+)")))
                << section;
            for (const auto& [ending, unit] : units)
                if (std::regex_search(name, ending)) EXPECT_NE(entry[2].str().find(unit), std::string::npos) << entry[2];
        }
    }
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
