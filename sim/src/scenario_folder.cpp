// A scenario read from a file on disk: the files it names lie beside it.
#include <filesystem>

#include "sim/src/output_files.h"
#include "sim/src/scenario.h"

Scenario ScenarioFromJson(const Json& json, const std::string& directory) {
    ScenarioFiles files;
    files.path = [&directory](const std::string& written) { return (std::filesystem::path(directory) / written).string(); };
    files.read = ReadWholeFile;
    return ScenarioFromJson(json, files);
}
