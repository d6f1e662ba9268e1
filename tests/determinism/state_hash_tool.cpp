// torvane_state_hash SCRIPT.json...: executes each host script natively, as
// `torvane replay` does, and prints its state hash and the script's path, one line
// each. Needs nothing beyond the core and the host-script executor, so that it also
// builds for other processors (state_hashes.py runs it, under an emulator there).
#include <stdio.h>

#include <exception>
#include <fstream>

#include "tools/hostscript/host_script.h"
#include "tools/hostscript/replay.h"
#include "tools/json/hex.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s SCRIPT.json...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        try {
            std::ifstream in(argv[i]);
            if (!in) throw InputError("cannot open the file");
            const HostScript script = HostScriptFromJson(Json::parse(in));
            printf("%s  %s\n", HexOfUint64(Replay(script).stateHash).c_str(), argv[i]);
        } catch (const std::exception& error) {
            fprintf(stderr, "%s: %s\n", argv[i], error.what());
            return 1;
        }
    }
    return 0;
}
