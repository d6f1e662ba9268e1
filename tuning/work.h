// The work of one answer, counted in trial flights: one goal measured by flying
// the movement's core on a set of settings. Counting flights, never time, keeps
// the bound the same in every build, so that the command line and the page stop
// a search at the very same place and give the same answer.
#pragma once
#include <stdint.h>

namespace tuning {

// The bound on one answer (conflicts.h): the settings' search flies at most
// kSearchFlights; explaining what cannot all be met shares what is left of
// kAnswerFlights.
constexpr int64_t kSearchFlights = 16000;
constexpr int64_t kAnswerFlights = 32000;

struct Work {
    int64_t flown = 0;  // trial flights so far
    int64_t limit = 0;  // a search flies no further than this many
    bool stopped = false;  // a search wanted more flights than were left

    bool Affords(int64_t flights) const { return flown + flights <= limit; }
};

}  // namespace tuning
