#include "sim/src/author_table.h"

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "torvane/settings.h"

using torvane::ReadSettingsBlock;
using torvane::Settings;
using torvane::ThrusterMask;

namespace {

// The buttons the table shows, in its columns' order.
constexpr uint8_t kButtons[] = {kInputUp, kInputDown, kInputLeft, kInputRight, kInputFire1, kInputFire2};

// Six decimals, as a spreadsheet shows them: the doubles' rounding dust (1e-14
// across a straight climb) reads as 0, never as -0.000000.
std::string Fixed(double value) {
    if (value > -5e-7 && value < 5e-7) value = 0;
    return fmt::format("{:.6f}", value);
}

}  // namespace

std::string AuthorTableCsv(const Scenario& scenario, const ReplayResult& result) {
    Settings settings;
    ReadSettingsBlock(&settings, scenario.settingsBlock, kSettingsBlockSize);
    uint8_t thruster = ThrusterMask(settings.thrusterButton);
    std::string text = HeaderLine(kAuthorTableColumns) + "\n";
    for (const ReplayRow& row : result.trace) {
        // The keys of the player who steers the object; none for a player the host has not.
        uint8_t held = HeldBits(scenario, settings.player, row.frame);
        text += fmt::format("{},{},{},{},{},{},{},{:g},{},{}", row.frame, Fixed(units::SecondsOfFrames(row.frame)),
                            Fixed(row.x), Fixed(row.y), Fixed(units::PxPerSecondOfSpeed(row.vx)), Fixed(units::PxPerSecondOfSpeed(row.vy)),
                            Fixed(units::PxPerSecondOfSpeed(row.speed)), units::DegreesOfDirection(row.direction), row.direction,
                            (held & thruster) != 0 ? 1 : 0);
        for (uint8_t button : kButtons) text += (held & button) != 0 ? ",1" : ",0";
        text += "\n";
    }
    return text;
}
