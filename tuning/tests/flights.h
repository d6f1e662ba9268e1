// Flights of the simulator, for holding the tuning's measurements against runs
// that do not go through its own host: a scenario, lowered to a host script and
// replayed on the stand-in host, as `torvane sim` flies it.
#pragma once
#include <cmath>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/scenario.h"
#include "sim/src/settings_fields.h"
#include "tools/hostscript/replay.h"

inline ReplayResult Fly(const Json& settings, Json scenario) {
    scenario["settings"] = settings;
    return Replay(LowerScenario(ScenarioFromJson(scenario, ".")));
}

// `frames` frames holding `buttons` the whole time.
inline ReplayResult FlyHolding(const Json& settings, int frames, const Json& buttons) {
    Json scenario = {{"frames", frames}};
    if (!buttons.empty()) scenario["inputs"] = Json::array({{{"hold", buttons}}});
    return Fly(settings, scenario);
}

// A row's velocity along direction d (0..31), in px/s.
inline double AlongPx(const ReplayRow& row, int d) {
    double angle = d * 2 * 3.14159265358979 / kDirections;
    return units::PxPerSecondOfSpeed(row.vx * std::cos(angle) - row.vy * std::sin(angle));
}

inline double SpeedOf(const ReplayRow& row) { return std::hypot(row.vx, row.vy); }

inline torvane::Settings SettingsOf(const Json& json) { return SettingsFromJson(json, ""); }
