// What settings mean in play, for `torvane explain`: the pushes up, across and
// down and how they are linked, what it does with nothing held, how long it
// takes to reach speeds that matter and to stop from them. Measured by flying
// the movement (tuning/play_figures.h), so they are what play gives.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "torvane/settings.h"
#include "tuning/play_figures.h"

// The speeds `explain` times by default, px/s.
const std::vector<double>& DefaultPlaySpeeds();

struct PlayFigures {
    std::vector<double> speeds;  // px/s
    // Frames from rest to each speed, thrust held, heading up, sideways and
    // down against gravity; -1 when not within a minute.
    std::vector<int32_t> reach[3];
    // From each speed, moving across gravity with nothing held.
    std::vector<tuning::Stop> stops;
    tuning::Push pushes[3];  // thrust held from rest, over the first second: up, sideways, down
    double idleFall = 0;     // px/s² gained with nothing held; 0 when it holds still
    double pull = 0;         // gravity's pull and the brake, px/s², as the settings give them
    double brake = 0;
};

PlayFigures MeasurePlay(const torvane::Settings& settings, const std::vector<double>& speeds);

// The lines `explain` prints for these figures, each label with its text.
struct PlayLine {
    std::string label;
    std::string text;
};
std::vector<PlayLine> PlayLines(const PlayFigures& figures);
// The table of times to the speeds and stops from them, under a heading line.
std::string PlayTable(const PlayFigures& figures);

// Short forms for `explain A B`: a label and a value per row.
std::vector<PlayLine> PlayRows(const PlayFigures& figures);
