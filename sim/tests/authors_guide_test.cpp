// docs/authors.md states the units in words; its figures must be the ones the
// code converts with, so the guide, explain, the plots and the playground agree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/figures.h"
#include "sim/src/scenario.h"
#include "sim/src/settings_fields.h"
#include "tools/hostscript/replay.h"

using torvane::Settings;

namespace {

// A document with every run of spaces and line breaks as one space.
std::string Flat(const std::string& document) {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/" + document);
    std::string flat;
    for (char c : std::string(std::istreambuf_iterator<char>(in), {})) {
        bool space = c == ' ' || c == '\n';
        if (!(space && !flat.empty() && flat.back() == ' ')) flat += space ? ' ' : c;
    }
    return flat;
}

std::string Guide() { return Flat("docs/authors.md"); }

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    size_t start = text.find(from);
    size_t end = text.find(to, start);
    if (start == std::string::npos || end == std::string::npos) return "";
    return text.substr(start, end - start);
}

TEST(AuthorsGuide, TheUnitsAreTheCodesUnits) {
    std::string guide = Guide();
    std::string table = Between(guide, "<!-- units-table", "<!-- end units-table -->");
    ASSERT_FALSE(table.empty()) << "docs/authors.md lost its units table";
    const std::string inTable[] = {
        fmt::format("1 speed unit = {:g} pixel a frame", units::PxPerFrameOfSpeed(1)),
        fmt::format("1 speed unit = {:g} px/s", units::PxPerSecondOfSpeed(1)),
        fmt::format("{:g} px a frame = {:g} px/s", units::PxPerFrameOfSpeed(250), units::PxPerSecondOfSpeed(250)),
        fmt::format("{:g} × P px/s²", units::PxPerSecond2OfPower(1)),
        fmt::format("{:g} × G px/s²", units::PxPerSecond2OfPower(1)),
        fmt::format("{:g} × D px/s² of speed lost", units::PxPerSecond2OfDeceleration(1)),
        fmt::format("one step every {:g} / R frames", units::FramesPerStep(1)),
        fmt::format("{:g} × R degrees/s", units::DegreesPerSecondOfRotation(1)),
        fmt::format("1 step = 1/32 turn = {:g} degrees", units::DegreesOfDirection(1)),
        fmt::format("1 frame | 1/{:g} s", 1 / units::SecondsOfFrames(1)),
    };
    for (const std::string& phrase : inTable) EXPECT_NE(table.find(phrase), std::string::npos) << phrase;
    EXPECT_NE(guide.find(fmt::format("half a turn in {} frames ({:.2f} s)", FramesForSteps(16, 10),
                                     units::SecondsOfFrames(static_cast<double>(FramesForSteps(16, 10))))),
              std::string::npos);
    // The formulas behind the units, for developers, with the defaults worked out.
    std::string reference = Flat("docs/reference.md");
    const std::string examples[] = {
        fmt::format("20 → {:g} px/s²", units::PxPerSecond2OfPower(20)),
        fmt::format("10 → {:g} frames", units::FramesPerStep(10)),
        fmt::format("10 → {:g} degrees/s", units::DegreesPerSecondOfRotation(10)),
        fmt::format("8 → {:g}", units::DegreesOfDirection(8)),
    };
    for (const std::string& phrase : examples) EXPECT_NE(reference.find(phrase), std::string::npos) << phrase;
}

// The whole guide as written, lines and all.
std::string GuideLines() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/docs/authors.md");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ReplayResult Fly(const Json& scenario) { return Replay(LowerScenario(ScenarioFromJson(scenario, ""))); }

// The frames on which an arrow held from rest turns a step, at rotation speed R.
std::vector<int32_t> StepFrames(int32_t rotationSpeed, int32_t frames) {
    ReplayResult flight = Fly({{"frames", frames},
                               {"settings", {{"rotationSpeed", rotationSpeed}, {"thrustPower", 0}, {"gravityStrength", 0}}},
                               {"inputs", {{{"from", 1}, {"hold", {"left"}}}}}});
    std::vector<int32_t> steps;
    int32_t direction = 8;
    for (const ReplayRow& row : flight.trace) {
        if (row.direction != direction) steps.push_back(row.frame);
        direction = row.direction;
    }
    return steps;
}

// "Turning waits for credit": the frames the guide names are the ones the
// movement turns on.
TEST(AuthorsGuide, TheTurningFiguresAreWhatTheMovementDoes) {
    std::string guide = Guide();
    std::vector<int32_t> atTen = StepFrames(10, 170);
    ASSERT_GE(atTen.size(), 16u);
    EXPECT_NE(guide.find(fmt::format("at the default 10, one step every {} frames and half a turn in {} frames", atTen[1] - atTen[0],
                                     atTen[15])),
              std::string::npos);
    std::vector<int32_t> atEight = StepFrames(8, 30);
    ASSERT_FALSE(atEight.empty());
    EXPECT_NE(guide.find(fmt::format("its first step comes on frame {}, so an arrow held for {} frames does not turn at all",
                                     atEight[0], atEight[0] - 1)),
              std::string::npos);
    EXPECT_EQ(StepFrames(8, atEight[0] - 1).size(), 0u);
}

// The hover example does what its title says: thrust 40 lifts it off, then, from
// the frame its thrust becomes 20, it holds its height against gravity 20.
TEST(AuthorsGuide, TheHoverExampleFliesAsItsTitleSays) {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/examples/hover.json");
    Json scenario = Json::parse(in);
    EXPECT_EQ(scenario["title"], "Lift-off at thrust 40, then thrust 20 holds it against gravity 20");
    EXPECT_EQ(scenario["settings"]["thrustPower"], 40);
    EXPECT_EQ(scenario["settings"]["gravityStrength"], 20);
    const Json& lowered = scenario["operations"][0];
    ASSERT_EQ(lowered["code"], "SetThrust");
    ASSERT_EQ(lowered["value"], 20);
    const int32_t holdFrom = lowered["frame"];
    ReplayResult flight = Fly(scenario);
    ASSERT_GT(flight.trace.size(), 100u);
    EXPECT_LT(flight.trace[static_cast<size_t>(holdFrom - 2)].y, flight.trace[0].y) << "thrust 40 lifts it";
    // Heading up until the first turn (frame 101): the height stays to the bit.
    for (int32_t frame = holdFrom; frame <= 100; ++frame)
        EXPECT_EQ(flight.trace[static_cast<size_t>(frame - 1)].y, flight.trace[static_cast<size_t>(holdFrom - 1)].y) << frame;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ')) text.pop_back();
    return text;
}

const char* StringOf(int id) {
    for (const contract::Text& text : contract::kStrings)
        if (text.id == id) return text.text;
    return nullptr;
}

// The settings table: one row per setting, under the label the module gives the
// host's dialog, by the name files use, with the module's default as a file writes it.
TEST(AuthorsGuide, TheSettingsAreListedUnderTheDialogsLabels) {
    std::string table = Between(GuideLines(), "<!-- settings-table", "<!-- end settings-table -->");
    ASSERT_FALSE(table.empty()) << "docs/authors.md lost its settings table";
    OrderedJson defaults = SettingsToJson(Settings{});
    for (const contract::SettingsField& field : contract::kSettingsFields) {
        SCOPED_TRACE(field.name);
        size_t at = table.find(fmt::format("| `{}` |", field.name));
        ASSERT_NE(at, std::string::npos);
        size_t start = table.rfind('\n', at) + 1;
        std::string row = table.substr(start, table.find('\n', at) - start);
        std::string shownDefault = defaults[field.name].dump();
        if (defaults[field.name].is_string()) shownDefault = "`" + shownDefault + "`";
        EXPECT_NE(row.find(fmt::format("| `{}` | {}", field.name, shownDefault)), std::string::npos) << row;
        if (field.label != 0) EXPECT_TRUE(row.starts_with("| " + Trimmed(StringOf(field.label)) + " |")) << row;
    }
    // The thruster's three choices as the dialog names them.
    for (int choice : {1027, 1028, 1029}) EXPECT_NE(table.find(StringOf(choice)), std::string::npos) << StringOf(choice);
}

// The guide is the authors': the developers' material is in the reference,
// which it links once.
TEST(AuthorsGuide, LeavesTheDevelopersMaterialToTheReference) {
    std::string guide = GuideLines();
    size_t links = 0;
    for (size_t at = guide.find("(reference.md)"); at != std::string::npos; at = guide.find("(reference.md)", at + 1)) ++links;
    EXPECT_EQ(links, 1u);
    for (const char* developers : {"4112", "4113", "setObject", "ControlEntry", "host script", "SetThrust", "contract/"})
        EXPECT_EQ(guide.find(developers), std::string::npos) << developers;
}

}  // namespace
