/*
 * Measures how settings fly and writes the result as text. MeasurePlay fills a PlayFigures, and
 * the printing functions only read it, as prose, as a table or as short rows to compare. Index 0,
 * 1, 2 means up, sideways, down in the pushes, the reach lists and the names below, and position i
 * in a reach list or in the stops belongs to speeds[i].
 */
#include "sim/src/explain_play.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "formats/author_units.h"
#include "sim/src/figures.h"
#include "sim/src/wrapped_lines.h"

using torvane::Settings;

namespace {

using tuning::Heading;

constexpr const char* kHeadingNames[] = {"up", "sideways", "down"};

// Below a millionth of a px/s² a push is the doubles' rounding, not a push.
double Cleaned(double value) { return std::fabs(value) < 1e-6 ? 0 : value; }

std::string Acceleration(double value) { return Figure(Cleaned(value)) + " px/s²"; }
std::string Speed(double value) { return Figure(value) + " px/s"; }

// A time to a speed: "never" where the push does not get it going.
std::string ReachText(int32_t frames, double push) {
    // A count of -1 means the speed was not reached within a minute, and the push then tells slow
    // from stuck; 0 is a real time and prints as "0 s".
    if (frames >= 0) return Seconds(frames);
    return push > 0 ? "over a minute" : "never";
}

std::string StopText(const tuning::Stop& stop) {
    return stop.frames < 0 ? "never" : fmt::format("{}, {} px", Seconds(stop.frames), Figure(stop.pixels));
}

// The links between the pushes: across gravity the push is the climb plus
// gravity's pull, so one fixes the other; straight down, the climb plus twice
// the pull. Exactly so with no brake; a brake tilts the push across.
std::string LinksText(const PlayFigures& f) {
    // Only the climb is cleaned, because its sign picks the sentence below: rounding alone must
    // not make a balanced climb read as sinking.
    const double climb = Cleaned(f.pushes[0].along), across = f.pushes[1].along, down = f.pushes[2].along;
    if (f.pull == 0) return fmt::format("no gravity: thrust pushes the same every way, {}", Acceleration(across));
    if (climb == 0)
        return fmt::format("straight up, deceleration holds what thrust and gravity leave between them, so it stays put; "
                           "across gravity, thrust pushes {}",
                           Acceleration(across));
    if (climb < 0)
        return fmt::format("thrust is no match for gravity: thrusting straight up it still sinks, {}; across gravity, "
                           "thrust pushes {}",
                           Acceleration(-climb), Acceleration(across));
    // With a climb of 100 and a pull of 50 the text reads 150 = 100 + 50 across and 200 = 100 +
    // 100 straight down.
    double sum = climb + f.pull;
    std::string text = fmt::format(
        "the push across is the climb plus gravity's pull, {} = {} + {} px/s², so a slower climb is a slower push across "
        "by as much",
        Figure(sum), Figure(climb), Figure(f.pull));
    // The sum is worked out, not measured, so a measured push that is 0.05 or more away from it is
    // given as well: 149.9 against 150 is, 149.98 is not.
    if (std::fabs(across - sum) >= 0.05)
        text += fmt::format(" (measured across: {}, as deceleration brakes the push across and the climb differently)",
                            Acceleration(across));
    text += fmt::format("; straight down it is the climb plus twice the pull, {} = {} + {} px/s²", Figure(down),
                            Figure(climb), Figure(2 * f.pull));
    return text;
}

// Each test relies on those before it: past the first two there is gravity, so a fall of 0 means
// that deceleration holds it. A pull of 50, a brake of 20 and a measured fall of 30 read as +30,
// 50 less 20.
std::string IdleText(const PlayFigures& f) {
    if (f.pull == 0 && f.brake == 0) return "drifts: nothing pulls or brakes it, so it keeps whatever speed it has";
    if (f.pull == 0) return fmt::format("holds still: no gravity, and deceleration takes {} off any speed", Acceleration(f.brake));
    if (f.idleFall == 0)
        return fmt::format("holds still: deceleration's {} outweighs gravity's {}", Acceleration(f.brake), Acceleration(f.pull));
    if (f.brake == 0) return fmt::format("falls, +{} (gravity's pull)", Acceleration(f.idleFall));
    return fmt::format("falls, +{} (gravity's {} less deceleration's {})", Acceleration(f.idleFall), Figure(f.pull),
                       Figure(f.brake));
}

}  // namespace

const std::vector<double>& DefaultPlaySpeeds() {
    static const std::vector<double> speeds = {60, 150, 300, 600};
    return speeds;
}

PlayFigures MeasurePlay(const Settings& settings, const std::vector<double>& speeds) {
    PlayFigures f;
    f.speeds = speeds;
    for (int h = 0; h < 3; ++h) {
        Heading heading = static_cast<Heading>(h);
        f.pushes[h] = tuning::MeasurePush(settings, heading);
        // FramesToReachEach writes through a bare pointer, so the list needs its full size
        // beforehand.
        f.reach[h].resize(speeds.size());
        tuning::FramesToReachEach(settings, heading, speeds.data(), static_cast<int32_t>(speeds.size()), f.reach[h].data());
    }
    for (double speed : speeds) f.stops.push_back(tuning::MeasureStop(settings, speed));
    f.idleFall = tuning::MeasureIdleFall(settings);
    // Gravity's sign is dropped: strengths of -5 and 5 give the same pull.
    f.pull = units::PxPerSecond2OfPower(std::fabs(static_cast<double>(settings.gravityStrength)));
    f.brake = units::PxPerSecond2OfDeceleration(static_cast<double>(settings.deceleration));
    return f;
}

std::vector<PlayLine> PlayLines(const PlayFigures& f) {
    const tuning::Push* p = f.pushes;
    std::string pushes = fmt::format(
        "thrust held from rest, over the first second: up against gravity (the climb) {}, across {} while sinking {}, "
        "down {}",
        Acceleration(p[0].along), Acceleration(p[1].along), Acceleration(p[1].toward), Acceleration(p[2].along));
    return {{"Pushes", pushes}, {"Links", LinksText(f)}, {"Idle", IdleText(f)}};
}

std::string PlayTable(const PlayFigures& f) {
    std::vector<std::string> labels = {"", "  up", "  sideways", "  down", "  stop"};
    std::vector<std::vector<std::string>> rows(labels.size());
    for (double speed : f.speeds) rows[0].push_back(Speed(speed));
    for (int h = 0; h < 3; ++h)
        for (int32_t frames : f.reach[h]) rows[1 + h].push_back(ReachText(frames, f.pushes[h].along));
    for (const tuning::Stop& stop : f.stops) rows[4].push_back(StopText(stop));
    // One width serves all the columns: the widest cell of any row, counted as shown and not in
    // bytes.
    size_t width = 0;
    for (const auto& row : rows)
        for (const std::string& cell : row) width = std::max(width, ShownWidth(cell));
    std::string text = "In play, thrust held from rest to each speed, and the stop from it with nothing held:\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string line = fmt::format("{:<14}", labels[r]);
        // With a width of 8, a cell 6 wide gets 5 blanks, so even the widest cell keeps 3 before
        // the next column; a row's last cell gets none.
        for (size_t i = 0; i < rows[r].size(); ++i)
            line += i + 1 < rows[r].size() ? rows[r][i] + std::string(width + 3 - ShownWidth(rows[r][i]), ' ') : rows[r][i];
        text += line + "\n";
    }
    return text;
}

// The number and order of rows hang only on the speeds, 5 rows and 4 more for each speed (21 for
// the default four), so two results measured at the same speeds line up row by row.
std::vector<PlayLine> PlayRows(const PlayFigures& f) {
    std::vector<PlayLine> rows = {
        {"climb", Acceleration(f.pushes[0].along)},
        {"push across", Acceleration(f.pushes[1].along)},
        {"sinking across", Acceleration(f.pushes[1].toward)},
        {"push down", Acceleration(f.pushes[2].along)},
        {"idle", f.idleFall > 0 ? "falls, +" + Acceleration(f.idleFall) : f.pull == 0 && f.brake == 0 ? "drifts" : "holds still"},
    };
    for (int h = 0; h < 3; ++h)
        for (size_t i = 0; i < f.speeds.size(); ++i)
            rows.push_back({fmt::format("to {} {}", Speed(f.speeds[i]), kHeadingNames[h]),
                            ReachText(f.reach[h][i], f.pushes[h].along)});
    for (size_t i = 0; i < f.speeds.size(); ++i) rows.push_back({fmt::format("stop from {}", Speed(f.speeds[i])), StopText(f.stops[i])});
    return rows;
}
