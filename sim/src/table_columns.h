// The columns of sim's two tables, each with what it holds in its unit: the
// authors' table (--table: seconds, pixels, px/s and degrees, with the keys
// held) and the developers' trace (--trace: the module's own units). The files'
// header lines, `torvane help sim` and the column tables of docs/authors.md and
// docs/simulator.md (written from that help by scripts/update_docs.py) all
// come from these lists, so a column cannot be added, renamed or moved without
// its explanation following.
#pragma once
#include <span>
#include <string>

struct TableColumns {
    const char* names;  // one column, or several that one text explains, separated by commas
    const char* holds;  // what they hold, with the unit
};

// y grows downward, as on the host's screen; the heading counts degrees
// counter-clockwise from right.
constexpr TableColumns kAuthorTableColumns[] = {
    {"frame", "the frame, from 1: the row holds what its step left"},
    {"time_s", "the time at the frame's end, in seconds: frame / 60"},
    {"x_px", "the position across, in pixels, with its fraction"},
    {"y_px_down", "the position down, in pixels: y grows downward, as on the screen"},
    {"vx_px_s", "the velocity across, in px/s"},
    {"vy_px_s_down", "the velocity down, in px/s: a climb is negative"},
    {"speed_px_s", "the host's speed, in px/s: it stops at its cap, 1500 px/s"},
    {"heading_deg", "the heading, in degrees counter-clockwise from right: 90 up, 180 left, 270 down"},
    {"direction", "the heading as a direction step, 0 to 31: 8 up, 16 left, 24 down"},
    {"thrust", "1 when the thruster's button is held that frame, else 0"},
    {"up,down,left,right,fire1,fire2", "1 for each key held that frame, else 0 (left turns counter-clockwise)"},
};

constexpr TableColumns kTraceColumns[] = {
    {"frame", "the frame, from 1: the row holds what its step left"},
    {"X,Y", "the host's object's position, in whole pixels"},
    {"direction", "its direction, in steps of 1/32 turn, 0 to 31: 8 up, 16 left, 24 down"},
    {"speed", "its speed, in whole speed units (1 speed unit = 6 px/s), at most the cap of 250"},
    {"code", "the step's report to the host: 1 moved without thrust, 7 moved with thrust"},
    {"x,y", "the movement's own position, in pixels, every digit of the fraction kept"},
    {"vx,vy", "its velocity, in speed units of 0.1 px a frame (× 6 gives px/s), y down"},
};

// "frame,time_s,...": the CSV header line, without its line break.
std::string HeaderLine(std::span<const TableColumns> columns);

// The columns as `torvane help sim` lists them after `title`: the names, then
// what they hold, a line each (wrapped to the terminal's width).
std::string ColumnsHelp(const std::string& title, std::span<const TableColumns> columns);
