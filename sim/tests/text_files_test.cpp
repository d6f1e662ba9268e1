// Scenario and settings files written on Windows: CRLF line ends, and the UTF-8
// byte-order mark some editors put first. Every command reads them as it reads
// the plain file.
#include <gtest/gtest.h>

#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"

namespace {

std::string WithCrlf(const std::string& text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

const char* const kScenario = R"({
  "title": "Written on Windows",
  "frames": 40,
  "settings": {"thrustPower": 30, "rotationSpeed": 15, "initialDirections": [8], "gravityStrength": 10},
  "inputs": [{"player": 0, "from": 1, "to": 30, "hold": ["up", "left"]}],
  "operations": [{"frame": 20, "do": "QuerySpeed"}]
}
)";
const char* const kSettings = "{\n  \"thrustPower\": 25,\n  \"deceleration\": 10\n}\n";

TEST(TextFiles, CrlfAndAByteOrderMarkReadAsThePlainFile) {
    TempDirectory directory;
    auto run = [&](const std::string& name, const std::string& scenario, const std::string& settings) {
        std::string scenarioPath = directory.Write(name + ".json", scenario);
        std::string settingsPath = directory.Write(name + ".settings.json", settings);
        Ran sim = Torvane({"sim", scenarioPath, "--trace", directory / (name + ".csv")});
        Ran explain = Torvane({"explain", settingsPath});
        Ran block = Torvane({"block", settingsPath, "-o", directory / (name + ".bin")});
        EXPECT_EQ(sim.status, 0) << name << ": " << sim.err;
        EXPECT_EQ(explain.status, 0) << name << ": " << explain.err;
        EXPECT_EQ(block.status, 0) << name << ": " << block.err;
        // Past the summary's lines and the explanation's heading nothing names the
        // file; the trace and the block are compared byte for byte.
        size_t heading = explain.out.find('\n');
        return std::vector<std::string>{sim.out.substr(0, sim.out.find("wrote ")), TempDirectory::Read(directory / (name + ".csv")),
                                        heading == std::string::npos ? explain.out : explain.out.substr(heading),
                                        TempDirectory::Read(directory / (name + ".bin"))};
    };
    const std::string bom = "\xEF\xBB\xBF";
    std::vector<std::string> plain = run("plain", kScenario, kSettings);
    ASSERT_FALSE(plain[1].empty());
    struct Variant {
        const char* name;
        std::string scenario, settings;
    };
    const Variant variants[] = {
        {"crlf", WithCrlf(kScenario), WithCrlf(kSettings)},
        {"bom", bom + kScenario, bom + kSettings},
        {"bom-crlf", bom + WithCrlf(kScenario), bom + WithCrlf(kSettings)},
    };
    for (const Variant& variant : variants) EXPECT_EQ(run(variant.name, variant.scenario, variant.settings), plain) << variant.name;
}

}  // namespace
