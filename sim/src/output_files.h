// Output files are written whole or not at all: each goes to a temporary file in
// the same directory and is renamed over the target only once it is complete.
#pragma once
#include <string>
#include <vector>

struct PendingOutput {
    std::string path;
    std::string content;
};

// Writes every output, each atomically. Throws InputError naming the file that
// could not be written; outputs already renamed stay.
void WriteOutputs(const std::vector<PendingOutput>& outputs);

// The whole content of a file; throws InputError when it cannot be read.
std::string ReadWholeFile(const std::string& path);
