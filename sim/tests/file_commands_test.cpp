// torvane block and torvane inspect: settings round-trip through the 41-byte block
// the module reads, saved states decode by the code's field names, and files of
// any other shape are named as such.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "contract/host_contract.h"
#include "platform/little_endian.h"
#include "sim/src/commands.h"
#include "sim/src/scenario.h"
#include "sim/tests/temp_directory.h"
#include "torvane/motion_state.h"
#include "torvane/settings.h"

using torvane::EncodeMotionState;
using torvane::MotionState;
using torvane::ReadSettingsBlock;
using torvane::Settings;
using torvane::SettingsFieldBits;

namespace {

// Every field off its default, with values at the edges of their types.
constexpr const char* kUnusualSettings = R"({
  "thrustPower": 4294967295, "rotationSpeed": -7, "initialSpeed": 300, "initialDirections": [0, 5, 31],
  "deceleration": 250, "gravityStrength": -2147483648, "gravityDirections": 2863311530,
  "player": 3, "thrusterButton": "fire2", "trailingValue": 123456789
})";

// The block is one version byte followed by ten 32-bit little-endian fields: 1 + 10 × 4 = 41
// bytes. Raw bytes are checked at a few offsets first and the module's own reader second, so a
// writer and a reader that agreed on a wrong layout would still be caught.
TEST(BlockCommand, WritesTheFieldsAtTheirOffsetsAndTheModuleLoadsThem) {
    TempDirectory directory;
    RunBlockCommand(directory.Write("settings.json", kUnusualSettings), directory / "ship.bin");
    std::string block = TempDirectory::Read(directory / "ship.bin");
    // Ends the test on a short file, because the reads below go up to byte 40.
    ASSERT_EQ(block.size(), 41u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(LoadLe32(bytes + 1), 4294967295u);
    // A list of directions becomes a mask with one bit for each number: [0, 5, 31] gives 1 + 32 +
    // 2147483648 = 2147483681.
    EXPECT_EQ(LoadLe32(bytes + 13), 1u | 1u << 5 | 1u << 31);
    EXPECT_EQ(LoadLe32(bytes + 37), 123456789u);

    Settings loaded;
    ASSERT_EQ(ReadSettingsBlock(&loaded, bytes, 41), 1);
    EXPECT_EQ(loaded.thrustPower, 4294967295u);
    EXPECT_EQ(loaded.rotationSpeed, -7);
    EXPECT_EQ(loaded.initialSpeed, 300);
    EXPECT_EQ(loaded.deceleration, 250u);
    EXPECT_EQ(loaded.gravityStrength, INT32_MIN);
    // 2863311530 is 0xAAAAAAAA, every odd bit set. Directions given as a number instead of a list
    // are taken as the mask itself.
    EXPECT_EQ(loaded.gravityDirections, 2863311530u);
    EXPECT_EQ(loaded.player, 3);
    EXPECT_EQ(loaded.thrusterButton, 2);
    EXPECT_EQ(loaded.trailingValue, 123456789);
}

TEST(BlockCommand, LeftOutFieldsTakeTheModuleDefaults) {
    TempDirectory directory;
    RunBlockCommand(directory.Write("settings.json", R"({"deceleration": 4})"), directory / "ship.bin");
    Settings defaults;
    defaults.deceleration = 4;
    Settings loaded;
    // 77 differs from the 4 in the file, so the comparison fails if the reader leaves this field
    // as it found it.
    loaded.deceleration = 77;
    std::string block = TempDirectory::Read(directory / "ship.bin");
    ASSERT_EQ(ReadSettingsBlock(&loaded, reinterpret_cast<const uint8_t*>(block.data()), 41), 1);
    // Compares the 32-bit patterns through the contract's field table, so signed and unsigned
    // fields share one loop and a field added to the table is checked as well.
    for (int i = 0; i < contract::kSettingsFieldCount; ++i)
        EXPECT_EQ(SettingsFieldBits(loaded, i), SettingsFieldBits(defaults, i)) << contract::kSettingsFields[i].name;
}

// Settings go to a block, to inspect's text, and to a second block. Comparing the two blocks
// covers all fields at once; the JSON checks between them make sure the text uses the readable
// forms, the list of directions and the button's name, and not bare numbers.
TEST(InspectAndBlock, RoundTripByteForByte) {
    TempDirectory directory;
    RunBlockCommand(directory.Write("settings.json", kUnusualSettings), directory / "first.bin");
    std::string inspected = InspectText(directory / "first.bin");
    Json json = Json::parse(inspected);
    EXPECT_EQ(json["rotationSpeed"], -7);
    EXPECT_EQ(json["initialDirections"], Json::array({0, 5, 31}));
    EXPECT_EQ(json["thrusterButton"], "fire2");
    RunBlockCommand(directory.Write("inspected.json", inspected), directory / "second.bin");
    EXPECT_EQ(TempDirectory::Read(directory / "second.bin"), TempDirectory::Read(directory / "first.bin"));
}

// What inspect prints is what a scenario's "settings" takes.
TEST(InspectAndBlock, InspectedSettingsDropIntoAScenario) {
    TempDirectory directory;
    RunBlockCommand(directory.Write("settings.json", kUnusualSettings), directory / "ship.bin");
    Json scenario = {{"frames", 1}, {"settings", Json::parse(InspectText(directory / "ship.bin"))}};
    Scenario fromInspected = ScenarioFromJson(scenario, std::string(directory / ""));
    // The length must be given: byte 0 of the block is zero, so a string built from the pointer
    // alone would be empty.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fromInspected.settingsBlock), 41), TempDirectory::Read(directory / "ship.bin"));
}

// Every field takes any 32 bits, written signed or unsigned, as the guide says.
TEST(BlockCommand, EveryFieldTakesTheWholeThirtyTwoBitRange) {
    // Signed and unsigned spellings of one pattern must store the same bits: -1 and 4294967295 are
    // both 0xFFFFFFFF, and -2147483648 is 0x80000000. The button and the directions are given here
    // as plain numbers, not as a name or a list.
    const std::pair<const char*, uint32_t> cases[] = {
        {R"({"thrusterButton": 4294967295})", 0xFFFFFFFFu}, {R"({"thrusterButton": -2147483648})", 0x80000000u},
        {R"({"gravityDirections": -1})", 0xFFFFFFFFu},      {R"({"initialDirections": 4294967295})", 0xFFFFFFFFu},
        {R"({"player": 4294967295})", 0xFFFFFFFFu},         {R"({"trailingValue": -2147483648})", 0x80000000u},
    };
    TempDirectory directory;
    for (const auto& [text, bits] : cases) {
        RunBlockCommand(directory.Write("settings.json", text), directory / "ship.bin");
        std::string block = TempDirectory::Read(directory / "ship.bin");
        Json json = Json::parse(text);
        int offset = 0;
        // Each text holds a single field, so the loop finds one offset. Offset 0 holds the version
        // byte, which means no field starts there and 0 can stand for "not found".
        for (const contract::SettingsField& field : contract::kSettingsFields)
            if (json.contains(field.name)) offset = field.offset;
        EXPECT_EQ(LoadLe32(reinterpret_cast<const uint8_t*>(block.data()) + offset), bits) << text;
    }
}

// The values are picked to show loss: 0.1 and 1e-300 need their full precision, -0.0 needs its
// sign, and all-ones integers show whether a field is printed signed or unsigned.
TEST(Inspect, DecodesASavedStateByTheFieldNames) {
    MotionState m;
    m.x = 0.1, m.y = -3.5, m.vx = 1e-300, m.vy = -0.0, m.gx = 19.61581, m.gy = 3.90126;
    m.deceleration = 250, m.thrust = 4294967295.0;
    m.thrusterButton = 7, m.rotationSpeed = -1, m.rotationAccumulator = 4294967295u, m.gravityStrength = 20;
    m.gravityDirection = -1, m.halted = 1, m.thrustRequest = 1, m.turnRightRequest = 0, m.turnLeftRequest = 1;
    uint8_t record[kMotionStateRecordSize];
    EncodeMotionState(m, record);
    TempDirectory directory;
    std::string path = directory.Write("state.bin", std::string(reinterpret_cast<char*>(record), sizeof record));

    Json state = Json::parse(InspectText(path));
    // Bits are compared so that a value one rounding step away from the original does not pass.
    EXPECT_EQ(std::bit_cast<uint64_t>(state["x"].get<double>()), std::bit_cast<uint64_t>(0.1));
    EXPECT_EQ(std::bit_cast<uint64_t>(state["vx"].get<double>()), std::bit_cast<uint64_t>(1e-300));
    // -0.0 == 0.0 is true, so only the sign bit can tell whether the minus survived.
    EXPECT_TRUE(std::signbit(state["vy"].get<double>()));
    EXPECT_EQ(state["thrust"], 4294967295.0);
    EXPECT_EQ(state["rotationSpeed"], -1);
    EXPECT_EQ(state["rotationAccumulator"], 4294967295u);
    EXPECT_EQ(state["gravityDirection"], -1);
    EXPECT_EQ(state["turnLeftRequest"], 1);
    EXPECT_EQ(state["filler"], 0);
    // Eight doubles and ten 32-bit integers, the filler among them: 8 × 8 + 10 × 4 = 104 bytes,
    // the size of the record.
    EXPECT_EQ(state.size(), 18u);
}

// JSON has no NaN or infinity: those travel as the 16 hex digits of their bits,
// sign and payload included.
TEST(Inspect, SpellsOutDoublesJsonCannotHoldBitForBit) {
    MotionState m;
    m.x = std::bit_cast<double>(0xfff8000000000123ull);  // a negative NaN with a payload
    m.y = -std::numeric_limits<double>::infinity();
    uint8_t record[kMotionStateRecordSize];
    EncodeMotionState(m, record);
    TempDirectory directory;
    Json state = Json::parse(InspectText(directory.Write("state.bin", std::string(reinterpret_cast<char*>(record), 104))));
    EXPECT_EQ(state["x"], "fff8000000000123");
    // Negative infinity has the sign bit and all eleven exponent bits set and a zero fraction,
    // hence fff followed by thirteen zeros.
    EXPECT_EQ(state["y"], "fff0000000000000");
}

// A file's content and the text expected after its path and a colon.
struct BadFile {
    std::string content;
    std::string message;
};

TEST(Inspect, SaysWhenAFileIsNeither) {
    // The size is right and only the version byte is off, so this row reaches the version check.
    // The 40-byte and 105-byte rows sit one byte below a block's size and one above a saved
    // state's.
    std::string wrongVersion(41, '\0');
    wrongVersion[0] = 1;
    const std::string none = "is not a settings file, scenario, goals file, settings block or saved state: ";
    const BadFile cases[] = {
        {"", none + "it is empty"},
        {std::string(40, 'x'), none + "text of 40 bytes that is not JSON"},
        {std::string(105, '\0'), none + "binary, 105 bytes (a settings block has 41, a saved state 104)"},
        {wrongVersion, "41 bytes, the size of a settings block, but its version byte is 1; the movement reads only version 0"},
    };
    TempDirectory directory;
    for (const BadFile& bad : cases) {
        std::string path = directory.Write("file.bin", bad.content);
        try {
            InspectText(path);
            // Reached only when InspectText returns without throwing.
            ADD_FAILURE() << bad.content.size() << " bytes accepted";
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), path + ": " + bad.message);
        }
    }
}

TEST(BlockCommand, BadSettingsNameTheFieldAndWriteNothing) {
    TempDirectory directory;
    std::string path = directory.Write("settings.json", R"({"player": "two"})");
    try {
        RunBlockCommand(path, directory / "ship.bin");
        ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  path + ": player: expected an integer from -2147483648 to 4294967295, got \"two\"");
    }
    // The field is rejected before the output is opened, so not even an empty file appears.
    EXPECT_FALSE(std::filesystem::exists(directory / "ship.bin"));
}

}  // namespace
