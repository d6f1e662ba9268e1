/*
 * Parses the built-in flight anew on each call, then replaces its settings block and title with
 * the caller's.
 */
#include "sim/src/test_flight.h"

#include <algorithm>

#include "sim/test_flight_json.h"

Scenario TestFlight(const uint8_t (&settingsBlock)[kSettingsBlockSize], const std::string& title) {
    Scenario flight = ScenarioFromJson(Json::parse(kTestFlightJson), "");
    std::copy(std::begin(settingsBlock), std::end(settingsBlock), flight.settingsBlock);
    flight.title = title;
    return flight;
}
