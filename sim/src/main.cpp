// torvane: run movement scenarios, explain settings, lower scenarios to host
// scripts and replay those, and read or write the movement's stored files.
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "sim/src/cli.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // Output is the same bytes on every platform: "\n" stays "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Console console;
    int status = RunCommandLine(std::vector<std::string>(argv, argv + argc), console);
    // Warnings first, as they are found before the run, then what the run printed:
    // in a terminal they read in that order.
    std::fwrite(console.err.data(), 1, console.err.size(), stderr);
    std::fflush(stderr);
    std::fwrite(console.out.data(), 1, console.out.size(), stdout);
    return status;
}
