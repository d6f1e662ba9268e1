// Trace doubles must read back to the very bits the movement computed, in both
// trace formats, including the values decimal printing most often gets wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/src/scenario.h"
#include "sim/src/trace_writer.h"
#include "tools/json/hex.h"

namespace {

// Awkward doubles: no short decimal form, subnormals, negative zero, extremes.
ReplayResult AwkwardRows() {
    // Each of the ten values is paired with each, giving 100 rows with frames 1 to 100. The
    // velocities add neighbours of the listed values: -a turns -0.0 into 0.0, and nextafter moves
    // b one representable step towards zero, so 5e-324 becomes 0.
    const double values[] = {0.1,     1.0 / 3,         -0.0,           5e-324, DBL_MIN / 3, DBL_MAX,
                             -DBL_MAX, 2.0 / 3 * 1e-300, 319.99999999999994, 240.01333333333332};
    ReplayResult result;
    int frame = 0;
    for (double a : values)
        for (double b : values) {
            ReplayRow row;
            row.frame = ++frame;
            row.x = a, row.y = b, row.vx = -a, row.vy = std::nextafter(b, 0.0);
            result.trace.push_back(row);
        }
    return result;
}

// A fractional time scale and a diagonal push give the trace doubles that come from movement
// arithmetic rather than a chosen list.
ReplayResult ARealRun() {
    Scenario scenario = ScenarioFromJson(Json::parse(R"({"frames": 80, "settings": {"deceleration": 3},
        "timeScaling": 1.3, "inputs": [{"from": 1, "to": 50, "hold": ["up", "left"]}]})"),
                                         ".");
    return Replay(LowerScenario(scenario));
}

// Comparing the bit patterns tells -0.0 from 0.0, which == calls equal, and lets a NaN match
// itself, which == never does.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Reads the text back row by row in trace order. The header has to be taken off first, or each row
// would be compared with the line before its own.
void ExpectCsvReadsBack(const ReplayResult& result) {
    std::istringstream csv(TraceText(result, TraceFormat::Csv));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "frame,X,Y,direction,speed,code,x,y,vx,vy");  // the format other tools read
    for (const ReplayRow& row : result.trace) {
        ASSERT_TRUE(std::getline(csv, line));
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 10u) << line;
        EXPECT_EQ(std::stoi(cells[0]), row.frame);
        // The four doubles are the last columns, so want[i] belongs to cell 6 + i: x is cell 6 and
        // vy is cell 9.
        const double want[] = {row.x, row.y, row.vx, row.vy};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(SameBits(std::strtod(cells[static_cast<size_t>(6 + i)].c_str(), nullptr), want[i]))
                << "frame " << row.frame << " column " << 6 + i << ": " << cells[static_cast<size_t>(6 + i)];
    }
}

// A JSON trace's double: a number, or for NaN and the infinities the hex of its bits.
double JsonDouble(const Json& value) { return value.is_string() ? DoubleOfHex(value.get<std::string>()).value() : value.get<double>(); }

void ExpectJsonReadsBack(const ReplayResult& result) {
    Json json = Json::parse(TraceText(result, TraceFormat::Json));
    // The sizes must agree before the loop, since indexing a mutable JSON array past its end would
    // add nulls instead of failing.
    ASSERT_EQ(json.at("trace").size(), result.trace.size());
    for (size_t i = 0; i < result.trace.size(); ++i) {
        const Json& got = json["trace"][i];
        const ReplayRow& row = result.trace[i];
        EXPECT_TRUE(SameBits(JsonDouble(got["x"]), row.x) && SameBits(JsonDouble(got["y"]), row.y) &&
                    SameBits(JsonDouble(got["vx"]), row.vx) && SameBits(JsonDouble(got["vy"]), row.vy))
            << "frame " << row.frame << ": " << got.dump();
    }
}

TEST(Trace, CsvDoublesReadBackBitIdentical) {
    ExpectCsvReadsBack(AwkwardRows());
    ExpectCsvReadsBack(ARealRun());
}

TEST(Trace, JsonDoublesReadBackBitIdentical) {
    ExpectJsonReadsBack(AwkwardRows());
    ExpectJsonReadsBack(ARealRun());
}

TEST(Trace, JsonKeepsNaNsAndInfinitiesBitForBit) {
    ReplayResult result;
    // Two quiet NaNs that differ only in sign, a NaN with the quiet bit clear and a payload in its
    // low bits, then both infinities. Writing just "NaN" would lose the difference between the
    // first three.
    const double values[] = {std::bit_cast<double>(0x7ff8000000000000ull), std::bit_cast<double>(0xfff8000000000000ull),
                             std::bit_cast<double>(0x7ff0000000abcdefull), HUGE_VAL, -HUGE_VAL};
    for (double value : values) {
        ReplayRow row;
        row.frame = static_cast<int32_t>(result.trace.size()) + 1;
        row.x = row.y = row.vx = row.vy = value;
        result.trace.push_back(row);
    }
    ExpectJsonReadsBack(result);
    // A run whose position overflows to NaN writes it the same way.
    Scenario overflow = ScenarioFromJson(Json::parse(R"({"frames": 30, "timeScaling": 1e300, "inputs": [{"from": 10, "hold": ["up"]}]})"), ".");
    ReplayResult run = Replay(LowerScenario(overflow));
    // Without this the check below could pass on a run that stayed finite and never wrote a NaN.
    ASSERT_TRUE(std::isnan(run.trace.back().x));
    ExpectJsonReadsBack(run);
}

// The ending alone decides, with or without a directory before it, and an ending that is neither
// format gives no value rather than a default.
TEST(Trace, TheFormatComesFromTheFileName) {
    EXPECT_EQ(TraceFormatOf("out/run.csv"), TraceFormat::Csv);
    EXPECT_EQ(TraceFormatOf("run.json"), TraceFormat::Json);
    EXPECT_EQ(TraceFormatOf("run.txt"), std::nullopt);
}

}  // namespace
