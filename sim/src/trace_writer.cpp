#include "sim/src/trace_writer.h"

#include <cstdio>
#include <filesystem>

namespace {

std::string CsvText(const ReplayResult& result) {
    std::string text = std::string(kTraceColumns) + "\n";
    char line[512];
    for (const ReplayRow& row : result.trace) {
        std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%.17g,%.17g,%.17g,%.17g\n", row.frame, row.X, row.Y,
                      row.direction, row.speed, row.code, row.x, row.y, row.vx, row.vy);
        text += line;
    }
    return text;
}

std::string JsonText(const ReplayResult& result) {
    OrderedJson rows = OrderedJson::array();
    for (const ReplayRow& row : result.trace) rows.push_back(ReplayRowToJson(row, ExactDoubleJson));
    return OrderedJson{{"trace", rows}}.dump(1) + "\n";
}

}  // namespace

TraceFormat TraceFormatOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".csv") return TraceFormat::Csv;
    if (extension == ".json") return TraceFormat::Json;
    throw InputError("--trace " + path + ": expected a file name ending in .csv or .json");
}

std::string TraceText(const ReplayResult& result, TraceFormat format) {
    return format == TraceFormat::Csv ? CsvText(result) : JsonText(result);
}
