/*
 * Picks a trace format from a path's extension and renders a run's rows in that format as one
 * string; opening and writing the file is left to the caller.
 */
#include "sim/src/trace_writer.h"

#include <filesystem>

#include <fmt/format.h>

namespace {

std::string CsvText(const ReplayResult& result) {
    std::string text = HeaderLine(kTraceColumns) + "\n";
    for (const ReplayRow& row : result.trace)
        text += fmt::format("{},{},{},{},{},{},{:.17g},{:.17g},{:.17g},{:.17g}\n", row.frame, row.X, row.Y, row.direction,
                            row.speed, row.code, row.x, row.y, row.vx, row.vy);
    return text;
}

std::string JsonText(const ReplayResult& result) {
    OrderedJson rows = OrderedJson::array();
    for (const ReplayRow& row : result.trace) rows.push_back(ReplayRowToJson(row, ExactDoubleJson));
    return OrderedJson{{"trace", rows}}.dump(1) + "\n";
}

}  // namespace

std::optional<TraceFormat> TraceFormatOf(const std::string& path) {
    // The match is exact and case-sensitive, and only the last extension counts: run.json.csv is
    // Csv, while t.CSV or a name without a dot gives nullopt.
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".csv") return TraceFormat::Csv;
    if (extension == ".json") return TraceFormat::Json;
    return std::nullopt;
}

std::string TraceText(const ReplayResult& result, TraceFormat format) {
    return format == TraceFormat::Csv ? CsvText(result) : JsonText(result);
}
