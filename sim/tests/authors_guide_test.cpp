// docs/authors.md states the units in words; its figures must be the ones the
// code converts with, so the guide, explain, the plots and the playground agree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "sim/src/author_units.h"

namespace {

// The guide with every run of spaces and line breaks as one space.
std::string Guide() {
    std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/docs/authors.md");
    std::string flat;
    for (char c : std::string(std::istreambuf_iterator<char>(in), {})) {
        bool space = c == ' ' || c == '\n';
        if (!(space && !flat.empty() && flat.back() == ' ')) flat += space ? ' ' : c;
    }
    return flat;
}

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
        fmt::format("1 speed unit = {:g} pixel a frame", PixelsPerFrame(1)),
        fmt::format("1 speed unit = {:g} px/s", PixelsPerSecond(1)),
        fmt::format("{:g} px a frame = {:g} px/s", PixelsPerFrame(250), PixelsPerSecond(250)),
        fmt::format("{:g} × P px/s²", AccelerationPxPerSecond2(1)),
        fmt::format("{:g} × G px/s²", AccelerationPxPerSecond2(1)),
        fmt::format("{:g} × D px/s² of speed lost", DecelerationPxPerSecond2(1)),
        fmt::format("one step every {:g} / R frames", FramesPerStep(1)),
        fmt::format("{:g} × R degrees/s", DegreesPerSecond(1)),
        fmt::format("1 step = 1/32 turn = {:g} degrees", DegreesOfDirection(1)),
        fmt::format("1 frame | 1/{:g} s", 1 / SecondsOfFrames(1)),
    };
    for (const std::string& phrase : inTable) EXPECT_NE(table.find(phrase), std::string::npos) << phrase;
    const std::string examples[] = {
        fmt::format("20 → {:g} px/s²", AccelerationPxPerSecond2(20)),
        fmt::format("10 → {:g} frames", FramesPerStep(10)),
        fmt::format("10 → {:g} degrees/s", DegreesPerSecond(10)),
        fmt::format("8 → {:g}", DegreesOfDirection(8)),
        fmt::format("half a turn in {} frames ({:.2f} s)", FramesForSteps(16, 10), SecondsOfFrames(static_cast<double>(FramesForSteps(16, 10)))),
    };
    for (const std::string& phrase : examples) EXPECT_NE(guide.find(phrase), std::string::npos) << phrase;
}

}  // namespace
