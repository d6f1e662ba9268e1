// The movement's numbers in an author's units: pixels, seconds, degrees, at the
// host's frame rate. Every figure the guide, `torvane explain` and the plots show
// comes from here, and these only from the contract's constants.
#pragma once
#include <stdint.h>

#include <string>

// Speeds: the host's speed, initialSpeed and the internal velocity count speed
// units of kPositionScale pixels a frame.
double PixelsPerFrame(double speed);
double PixelsPerSecond(double speed);

// What thrust power or gravity strength adds to the velocity in one frame, in
// speed units, and the same as an acceleration in px/s².
double SpeedGainPerFrame(double amount);
double AccelerationPxPerSecond2(double amount);

// A change of speed, in speed units a frame, as px/s².
double PxPerSecond2OfSpeedChange(double speedPerFrame);

// What a deceleration takes off the speed in one frame, in speed units, and as px/s².
double SpeedLossPerFrame(double deceleration);
double DecelerationPxPerSecond2(double deceleration);

// Turning: frames of held input per direction step, and the average rate.
double FramesPerStep(double rotationSpeed);
double DegreesPerSecond(double rotationSpeed);
// The frame (counted from 1) on which `steps` steps are done, from empty credit
// with a rotation speed of 1 or more.
int64_t FramesForSteps(int64_t steps, int64_t rotationSpeed);

double DegreesOfDirection(double direction);
double SecondsOfFrames(double frames);

// Numbers for people: four significant digits, whole numbers from 1000 on, and
// powers of ten only where the numbers are past reading.
std::string Figure(double value);
// Frames as seconds to the hundredth: "2.67 s".
std::string Seconds(double frames);

// "right", "up", "left", "down" for 0, 8, 16, 24; "" otherwise.
const char* DirectionWord(int32_t direction);
// "8 (up)" where the direction has a word, "5" otherwise.
std::string DirectionLabel(int32_t direction);
