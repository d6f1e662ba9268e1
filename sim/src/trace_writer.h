// The per-frame trace of a run, as CSV or JSON. Doubles are written so that they
// read back bit-identical: %.17g in CSV (nan and inf with their sign), and in JSON
// the shortest exact number, or for a NaN or an infinity the string of the
// double's 16 hex digits.
#pragma once
#include <optional>
#include <string>

#include "sim/src/table_columns.h"  // its columns, kTraceColumns
#include "tools/hostscript/replay.h"

enum class TraceFormat { Csv, Json };

// From the file name's extension (.csv or .json); nullopt for any other.
std::optional<TraceFormat> TraceFormatOf(const std::string& path);

std::string TraceText(const ReplayResult& result, TraceFormat format);
