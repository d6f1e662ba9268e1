// torvane: run movement scenarios, explain settings, lower scenarios to host
// scripts and replay those, and read or write the movement's stored files.
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "sim/src/cli.h"
#include "sim/src/output_files.h"

namespace {

constexpr int kExitWriteFailed = 1;

// A closed standard output would hand its number to the first file the command
// opens; a command that has nowhere to print is refused before it runs.
bool StandardOutputOpen() {
#ifdef _WIN32
    return _get_osfhandle(_fileno(stdout)) != -1;
#else
    return fcntl(STDOUT_FILENO, F_GETFD) != -1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Output is the same bytes on every platform: "\n" stays "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (!StandardOutputOpen()) {
        std::fputs("torvane: standard output: cannot write (it is closed); nothing was run or written\n", stderr);
        return kExitWriteFailed;
    }
    Console console;
    int status = RunCommandLine(std::vector<std::string>(argv, argv + argc), console);
    // Warnings first, as they are found before the run, then what the run printed:
    // in a terminal they read in that order.
    std::fwrite(console.err.data(), 1, console.err.size(), stderr);
    std::fflush(stderr);
    errno = 0;
    std::fwrite(console.out.data(), 1, console.out.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        int error = errno;
        std::string message = "torvane: standard output: cannot write (" + (error != 0 ? ReasonOf(error) : "an error") +
                              "); what the command printed is incomplete\n";
        std::fputs(message.c_str(), stderr);
        return kExitWriteFailed;
    }
    return status;
}
