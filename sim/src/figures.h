// The movement's numbers as the guide, `torvane explain` and the plots write them
// for people; their conversions to pixels, seconds and degrees are the formats'
// unit table (formats/author_units.h).
#pragma once
#include <stdint.h>

#include <string>

// The frame (counted from 1) on which `steps` steps are done, from empty credit
// with a rotation speed of 1 or more.
int64_t FramesForSteps(int64_t steps, int64_t rotationSpeed);

// Numbers for people: four significant digits, whole numbers from 1000 on, and
// powers of ten only where the numbers are past reading.
std::string Figure(double value);
// Frames as seconds to the hundredth: "2.67 s".
std::string Seconds(double frames);

// "right", "up", "left", "down" for 0, 8, 16, 24; "" otherwise.
const char* DirectionWord(int32_t direction);
// "8 (up)" where the direction has a word, "5" otherwise.
std::string DirectionLabel(int32_t direction);
