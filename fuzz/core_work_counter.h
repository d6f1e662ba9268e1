// Counts the work the core does, without touching its code: the fuzz build
// compiles the core with clang's profile counters (-fprofile-instr-generate), one
// counter per code region, bumped each time the region runs. The sum of all of
// them grows with every branch and loop pass the core takes, so a frame whose work
// depended on the values (a loop that paid turns one by one, say) shows up as a
// large difference between two readings, on every run and on every machine.
#pragma once
#include <stdint.h>

uint64_t CoreWorkCount();
