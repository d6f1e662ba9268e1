// Files out, all or none, and never at the cost of a file that is there. Each
// output goes to a temporary file beside its target, and only once every one of
// them is complete are they renamed over their targets. A target is refused
// before anything is written when writing it would lose something: the same file
// as an input (through links too), a FIFO, a device, a socket or a folder, a
// read-only file. A link is written through to its file, and a file replaced
// keeps its permissions.
#pragma once
#include <string>
#include <vector>

struct PendingOutput {
    std::string path;
    std::string content;
};

// Throws InputError naming the output (and the input it is) when any of
// `outputs` may not be written; a command calls it before it runs, so that it
// says so at once.
void CheckOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

// Checks the outputs again and writes every one or none. Throws InputError naming
// the file that could not be written and why; then no target has changed and no
// temporary file is left (short of a rename failing halfway, which the file
// system does not let us undo). A missing directory is an error, except
// `createDirectory`, which is made when needed.
void WriteOutputs(const std::vector<PendingOutput>& outputs, const std::vector<std::string>& inputs,
                  const std::string& createDirectory = "");

// An error number's reason in words, starting in lower case: "no space left on device".
std::string ReasonOf(int errorNumber);
