/*
 * Writes a set of runs as one HTML page with the flights inside it as JSON. PlotPageHtml fills the
 * markers of a page template, and PlotPageData supplies the flights, one object per run from
 * FlightData. Per-frame values go out as parallel arrays, while thrust, jumps, gravity and
 * operations are sparse lists that carry their own frame numbers. The JSON is put together as
 * text, so each helper has to return a complete value, with doubles going through Float and free
 * text through ScriptSafeString.
 */
#include "sim/src/plot_page.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "plot_page_assets.h"
#include "sim/src/operation_text.h"
#include "sim/src/plot_view.h"
#include "sim/src/svg_plot.h"

namespace {

// The nearest float, or null for a value no float holds (NaN, infinite, beyond its range).
std::string Float(double value) {
    // Comparisons with NaN are false, so negating the <= sends NaN to null along with the
    // infinities; it also keeps the cast below within float's range.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return "null";
    return fmt::format("{}", static_cast<float>(value));
}

// A JSON string that cannot close the page's <script>: '<' written as \u003c.
std::string ScriptSafeString(const std::string& text) {
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    std::string json = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace), safe;
    for (char c : json) safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    return safe;
}

template <typename Field>
std::string Column(const std::vector<ReplayRow>& trace, Field field) {
    // A size above 1 means a value already follows the bracket, so a comma goes before every value
    // but the first; an empty trace gives [].
    std::string column = "[";
    for (const ReplayRow& row : trace) column += (column.size() > 1 ? "," : "") + field(row);
    return column + "]";
}

// Runs of thrust frames as [first, last] pairs.
std::string ThrustSpans(const std::vector<ReplayRow>& trace) {
    std::string spans;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].code != kReportThrusted) continue;
        size_t last = i;
        while (last + 1 < trace.size() && trace[last + 1].code == kReportThrusted) ++last;
        spans += fmt::format("{}[{},{}]", spans.empty() ? "" : ",", trace[i].frame, trace[last].frame);
        // Moves to the run's last row, so that the loop goes on after it: thrust in frames 3, 4, 5
        // and 9 alone gives [3,5],[9,9].
        i = last;
    }
    return "[" + spans + "]";
}

// Where the object was put between frames: [frame, x, y] when a step began
// elsewhere than the one before it ended.
std::string Jumps(const std::vector<ReplayRow>& trace) {
    std::string jumps;
    // Starts at the second row, since the first has no frame before it; where the first began is
    // FlightData's start.
    for (size_t i = 1; i < trace.size(); ++i)
        if (trace[i].xBefore != trace[i - 1].x || trace[i].yBefore != trace[i - 1].y)
            jumps += fmt::format("{}[{},{},{}]", jumps.empty() ? "" : ",", trace[i].frame, Float(trace[i].xBefore), Float(trace[i].yBefore));
    return "[" + jumps + "]";
}

// [frame, gx, gy] for the first frame and every frame the gravity changed.
std::string GravityChanges(const std::vector<ReplayRow>& trace) {
    std::string changes;
    for (size_t i = 0; i < trace.size(); ++i)
        if (i == 0 || trace[i].gx != trace[i - 1].gx || trace[i].gy != trace[i - 1].gy)
            changes += fmt::format("{}[{},{},{}]", changes.empty() ? "" : ",", trace[i].frame, Float(trace[i].gx), Float(trace[i].gy));
    return "[" + changes + "]";
}

std::string Operations(const PlottedRun& run) {
    std::string operations;
    for (const OperationEvent& event : OperationEvents(*run.script, *run.result))
        operations += fmt::format("{}[{},{}]", operations.empty() ? "" : ",", event.beforeFrame, ScriptSafeString(OperationLabel(event)));
    return "[" + operations + "]";
}

std::string FlightData(const PlottedRun& run) {
    const std::vector<ReplayRow>& trace = run.result->trace;
    auto integer = [](int32_t value) { return std::to_string(value); };
    // Without a frame to read it from, the start is the place the script gave the object.
    double startX = trace.empty() ? run.script->objectX : trace.front().xBefore;
    double startY = trace.empty() ? run.script->objectY : trace.front().yBefore;
    return fmt::format(
        "{{\"title\":{},\"start\":[{},{}],\n\"X\":{},\n\"Y\":{},\n\"direction\":{},\n\"speed\":{},\n\"x\":{},\n\"y\":{},\n"
        "\"vx\":{},\n\"vy\":{},\n\"thrust\":{},\n\"jumps\":{},\n\"gravity\":{},\n\"operations\":{}}}",
        ScriptSafeString(run.title), Float(startX), Float(startY),
        Column(trace, [&](const ReplayRow& r) { return integer(r.X); }), Column(trace, [&](const ReplayRow& r) { return integer(r.Y); }),
        Column(trace, [&](const ReplayRow& r) { return integer(r.direction); }),
        Column(trace, [&](const ReplayRow& r) { return integer(r.speed); }), Column(trace, [](const ReplayRow& r) { return Float(r.x); }),
        Column(trace, [](const ReplayRow& r) { return Float(r.y); }), Column(trace, [](const ReplayRow& r) { return Float(r.vx); }),
        Column(trace, [](const ReplayRow& r) { return Float(r.vy); }), ThrustSpans(trace), Jumps(trace), GravityChanges(trace),
        Operations(run));
}

}  // namespace

std::string PlotPageData(const std::vector<PlottedRun>& runs) {
    std::string flights;
    for (const PlottedRun& run : runs) flights += (flights.empty() ? "" : ",\n") + FlightData(run);
    return "{\"flights\":[\n" + flights + "]}";
}

std::string PlotPageHtml(const std::vector<PlottedRun>& runs) {
    // The template's markers, each replaced in turn; what replaces one is never searched again.
    const std::pair<std::string_view, std::string> kFills[] = {
        {"@TITLE@", Escaped(PlotTitle(runs))},
        {"@TITLE@", Escaped(PlotTitle(runs))},
        {"@FLIGHTS@", PlotPageData(runs)},
        {"@SCRIPT@", std::string(kPlotPageScript)},
    };
    std::string page;
    std::string_view rest = kPlotPageTemplate;
    // The fills must stand in the order of their markers in the template, as the search only moves
    // forward; the title has two entries because each fills one occurrence.
    for (const auto& [marker, fill] : kFills) {
        size_t at = rest.find(marker);
        // A marker that is not found ends the filling, and what is left of the template is
        // appended as it stands.
        if (at == std::string_view::npos) break;
        page.append(rest.substr(0, at)).append(fill);
        rest.remove_prefix(at + marker.size());
    }
    return page.append(rest);
}
