// torvane sim: scenario -> host script -> native replay -> trace, plot or summary.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "sim/src/commands.h"
#include "sim/src/output_files.h"
#include "sim/src/svg_plot.h"
#include "sim/src/trace_writer.h"

namespace {

std::string TimeScalingText(const Scenario& scenario) {
    const std::vector<double>& coefficients = scenario.timeCoefficients;
    if (coefficients.empty()) return "off";
    char text[128];
    if (!scenario.timeScalingPerFrame) {
        std::snprintf(text, sizeof text, "constant %g", coefficients.front());
        return text;
    }
    auto [low, high] = std::minmax_element(coefficients.begin(), coefficients.end());
    std::snprintf(text, sizeof text, "per frame, %g to %g", *low, *high);
    return text;
}

// Distance the object moved inside its frames; jumps between frames do not count.
double DistanceFlown(const ReplayResult& result) {
    double distance = 0;
    for (const ReplayRow& row : result.trace) distance += std::hypot(row.x - row.xBefore, row.y - row.yBefore);
    return distance;
}

std::string SummaryText(const ReplayResult& result) {
    if (result.trace.empty()) return "frames: 0\n";
    const ReplayRow& last = result.trace.back();
    char text[512];
    std::snprintf(text, sizeof text,
                  "frames: %zu\n"
                  "final position: X %d, Y %d (internal x %.3f, y %.3f)\n"
                  "direction: %d\n"
                  "speed: %d\n"
                  "distance flown: %.3f pixels\n",
                  result.trace.size(), last.X, last.Y, last.x, last.y, last.direction, last.speed, DistanceFlown(result));
    return text;
}

}  // namespace

void RunSimCommand(const SimOptions& options) {
    Scenario scenario = LoadScenario(options.scenarioPath);
    if (options.frames) scenario.frames = *options.frames;
    // Check the output names before running, so a typo costs nothing.
    TraceFormat traceFormat = TraceFormat::Csv;
    if (!options.tracePath.empty()) traceFormat = TraceFormatOf(options.tracePath);
    if (!options.plotPath.empty() && std::filesystem::path(options.plotPath).extension() != ".svg")
        throw InputError("--plot " + options.plotPath + ": expected a file name ending in .svg");

    HostScript script = LowerScenario(scenario);
    ReplayResult result;
    try {
        result = Replay(script);
    } catch (const InputError& error) {
        throw InputError(options.scenarioPath + ": " + error.what());
    }

    std::vector<PendingOutput> outputs;
    if (!options.tracePath.empty()) outputs.push_back({options.tracePath, TraceText(result, traceFormat)});
    if (!options.plotPath.empty()) {
        PlotLabels labels{scenario.title, TimeScalingText(scenario)};
        if (labels.title.empty()) labels.title = std::filesystem::path(options.scenarioPath).stem().string();
        outputs.push_back({options.plotPath, PlotSvg(script, result, labels)});
    }
    if (outputs.empty()) {
        std::fputs(SummaryText(result).c_str(), stdout);
        return;
    }
    WriteOutputs(outputs);
}
