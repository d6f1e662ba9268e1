// The per-frame trace of a run, as CSV or JSON. Doubles are written so that they
// read back bit-identical: %.17g in CSV, the shortest exact text in JSON.
#pragma once
#include <string>

#include "hostscript/replay.h"

enum class TraceFormat { Csv, Json };

// From the file name's extension (.csv or .json); throws InputError otherwise.
TraceFormat TraceFormatOf(const std::string& path);

std::string TraceText(const ReplayResult& result, TraceFormat format);

// The column names, in order.
constexpr const char* kTraceColumns = "frame,X,Y,direction,speed,code,x,y,vx,vy";
