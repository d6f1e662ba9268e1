// The standard test flight: what `torvane sim` flies for settings alone (a
// settings file or a block), and the playground's Test flight. Its one source is
// examples/standard/test-flight.json, a scenario without settings, which the
// simulator carries built in.
#pragma once
#include <stdint.h>

#include <string>

#include "sim/src/scenario.h"
#include "torvane/settings.h"

// Where the flight is written down, for the messages that name it.
inline constexpr const char* kTestFlightSource = "examples/standard/test-flight.json";

// The standard test flight with these settings, titled `title`.
Scenario TestFlight(const uint8_t (&settingsBlock)[kSettingsBlockSize], const std::string& title);
