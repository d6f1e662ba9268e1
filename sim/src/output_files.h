// Files in and out. Outputs are written all or none: each goes to a temporary file
// beside its target, and only once every one of them is complete are they renamed
// over their targets. Only the standard library's files, so every platform behaves alike.
#pragma once
#include <string>
#include <vector>

struct PendingOutput {
    std::string path;
    std::string content;
};

// Writes every output or none. Throws InputError naming the file that could not be
// written; then no target has changed and no temporary file is left (short of a
// rename failing halfway, which the file system does not let us undo). A missing
// directory is an error, except `createDirectory`, which is made when needed.
void WriteOutputs(const std::vector<PendingOutput>& outputs, const std::string& createDirectory = "");

// The whole content of a file. Throws InputError "PATH: no such file", "PATH: a
// directory, not a file" or "PATH: cannot read the file".
std::string ReadWholeFile(const std::string& path);
