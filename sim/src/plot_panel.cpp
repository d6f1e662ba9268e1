/*
 * Writes the column to the right of the plot as SVG text appended to one string. Control runs from
 * DrawSidePanel down the column: each Draw function takes the y to start from and returns the y
 * where the next may begin, so wrapped text pushes everything below it down. A single run gets its
 * gravity, settings and host rows; otherwise the legend lists what Differences finds and the
 * groups of runs that share a path. The arrows refer to the markers gravity-head and arrow-head by
 * id, so the SVG that holds this text has to define them.
 */
#include "sim/src/plot_panel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "contract/host_contract.h"
#include "formats/author_units.h"
#include "sim/src/explain.h"
#include "sim/src/figures.h"
#include "sim/src/plot_font.h"
#include "sim/src/plot_path.h"
#include "sim/src/plot_style.h"
#include "sim/src/plot_view.h"
#include "sim/src/settings_fields.h"
#include "torvane/settings.h"

using torvane::ReadSettingsBlock;
using torvane::Settings;

namespace {

constexpr double kLeft = layout::kPanelLeft;
constexpr double kRight = layout::kWidth - layout::kMargin;
constexpr double kValueLeft = kLeft + 118;
constexpr double kLine = 17;
constexpr double kSize = 12;

// Rounds away the -0.00 that a component of about -1e-15 would print as.
double Tidy(double value) { return std::fabs(value) < 0.005 ? 0.0 : value; }

// Whole numbers are written in full, as {:g} keeps six digits and would turn 1234567 into
// 1.23457e+06. Infinity equals its own trunc, so the 1e15 limit is what sends it to {:g}; NaN
// fails the first test.
std::string Number(double value) { return value == std::trunc(value) && std::fabs(value) < 1e15 ? fmt::format("{:.0f}", value) : fmt::format("{:g}", value); }

std::string DirectionsText(uint32_t mask) {
    // Bit n of the mask stands for direction n: mask 5 (binary 101) gives "0 2", and a mask with
    // none of these bits set gives "none".
    std::string text;
    for (int32_t direction = 0; direction < kDirections; ++direction)
        if ((mask >> direction & 1u) != 0) text += (text.empty() ? "" : " ") + std::to_string(direction);
    return text.empty() ? "none" : text;
}

std::string ButtonText(int64_t button) {
    const char* name = ThrusterButtonName(button);
    return name != nullptr ? name : std::to_string(button);
}

struct Row {
    std::string name, value;
    bool heading = false;
};

// Lines of text one under the other from baseline y, wrapped to end by kRight;
// returns the baseline after the last.
double DrawLines(std::string& svg, double x, double y, const std::string& text, const char* fill, bool bold = false) {
    // The width left depends on x, so text that starts further right wraps sooner. The elements
    // carry no font size: the caller has to draw inside a group set to kSize, the size the
    // wrapping is measured at.
    for (const std::string& line : WrapText(text, kRight - x, kSize, bold)) {
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\"{} fill=\"{}\">{}</text>\n", x, y, bold ? " font-weight=\"bold\"" : "", fill,
                           Escaped(line));
        y += kLine;
    }
    return y;
}

double DrawRows(std::string& svg, const std::vector<Row>& rows, double top, const char* id) {
    svg += fmt::format("<g id=\"{}\" font-size=\"{:g}\">\n", id, kSize);
    double y = top;
    for (const Row& row : rows) {
        if (row.heading) {
            y = DrawLines(svg, kLeft, y + 8, row.name, colour::kText, true);
        } else {
            // The name leaves y alone, so the value starts on the same baseline; only the value's
            // lines move y on to the next row.
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"{}\">{}</text>", kLeft + 8, y, colour::kMuted, Escaped(row.name));
            y = DrawLines(svg, kValueLeft, y, row.value, colour::kText);
        }
    }
    svg += "</g>\n";
    return y;
}

// "20", or "20 (was 40)" when an operation changed it.
std::string Changed(const std::string& now, const std::string& then) { return now == then ? now : now + " (was " + then + ")"; }

// A compass with the gravity vector of the first frame, and of the last when it changed.
double DrawGravity(std::string& svg, const ReplayResult& result, double top) {
    double cx = kLeft + 40, cy = top + 36, radius = 30;
    svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"#f5f3ff\" stroke=\"#ddd6fe\"/>\n", cx, cy, radius);
    auto arrow = [&](double gx, double gy, const char* dash) {
        double length = std::hypot(gx, gy);
        // The arrow shows direction only, so a zero length has nothing to point along and would
        // divide by zero; the negated test also turns NaN away.
        if (!(length > 0) || !std::isfinite(length)) return;
        // The vector is scaled to 24, 6 short of the circle, and y grows downward in SVG: gravity
        // (0, 0.5) gives a line from the centre to 24 below it.
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\" stroke-width=\"2.5\" "
                           "stroke-dasharray=\"{}\" marker-end=\"url(#gravity-head)\"/>\n",
                           cx, cy, cx + gx / length * (radius - 6), cy + gy / length * (radius - 6), colour::kGravity, dash);
    };
    // The first text stays when the trace is empty or its first frame has no gravity; the second
    // stays empty unless the gravity differs at the end.
    std::string text = "no gravity", later;
    if (!result.trace.empty()) {
        const ReplayRow& first = result.trace.front();
        const ReplayRow& last = result.trace.back();
        // Just the two ends are compared, so a gravity that changed and came back shows a single
        // arrow.
        bool changed = first.gx != last.gx || first.gy != last.gy;
        arrow(first.gx, first.gy, "none");
        if (changed) arrow(last.gx, last.gy, "4 3");
        double strength = std::hypot(first.gx, first.gy);
        if (strength > 0)
            text = fmt::format("gravity ({:.2f}, {:.2f}), {:.4g} px/s²", Tidy(first.gx), Tidy(first.gy), units::PxPerSecond2OfPower(strength));
        if (changed) later = fmt::format("at the end ({:.2f}, {:.2f}), dashed", Tidy(last.gx), Tidy(last.gy));
    }
    svg += fmt::format("<g font-size=\"{:g}\">\n", kSize);
    double y = DrawLines(svg, cx + radius + 10, cy - 4, text, colour::kGravity);
    if (!later.empty()) y = DrawLines(svg, cx + radius + 10, y + 1, later, colour::kGravity);
    svg += "</g>\n";
    // The section is at least as tall as the circle with its margin: one line of text ends at top
    // + 49, so top + 74 is returned, while four lines end at top + 100 and win.
    return std::max(top + 2 * radius + 14, y);
}

std::vector<Row> SettingsRows(const PlottedRun& run) {
    Settings start;
    ReadSettingsBlock(&start, run.script->settingsBlock, kSettingsBlockSize);
    // The block holds a set of gravity directions; the one the run starts with depends on the pick
    // policy and seed as well, so it comes from StartOf.
    StartValues initial = StartOf(run.script->settingsBlock, run.script->pickPolicy, run.script->pickSeed);
    const FinalValues& end = run.result->final;
    // Changed compares the printed texts, so a value counts as changed only when the difference
    // shows in its printed form.
    std::vector<Row> rows = {
        {"Settings at the end", "", true},
        {"thrustPower", Changed(Number(end.thrust), Number(start.thrustPower))},
        {"rotationSpeed", Changed(Number(end.rotationSpeed), Number(start.rotationSpeed))},
        {"deceleration", Changed(Number(end.deceleration), Number(start.deceleration))},
        {"gravityStrength", Changed(Number(end.gravityStrength), Number(start.gravityStrength))},
        {"gravity direction", Changed(DirectionLabel(end.gravityDirection), DirectionLabel(initial.gravityDirection))},
        {"thrusterButton", Changed(ButtonText(end.thrusterButton), ButtonText(start.thrusterButton))},
        {"player", Changed(Number(end.player), Number(start.player))},
    };
    if (end.halted != 0) rows.push_back({"halted", "yes"});
    rows.push_back({"At the start only", "", true});
    rows.push_back({"initialSpeed", Number(start.initialSpeed)});
    rows.push_back({"initialDirections", DirectionsText(start.initialDirections)});
    rows.push_back({"gravityDirections", DirectionsText(start.gravityDirections)});
    if (start.trailingValue != 0) rows.push_back({"trailingValue", Number(start.trailingValue)});
    return rows;
}

std::vector<Row> HostRows(const PlottedRun& run) {
    const HostScript& script = *run.script;
    return {
        {"Host", "", true},
        {"start", fmt::format("({}, {})", script.objectX, script.objectY)},
        {"pick", script.pickPolicy == PickPolicy::Random ? fmt::format("random, seed {}", script.pickSeed)
                                                         : std::string(PickPolicyName(script.pickPolicy))},
        {"bounce answer", fmt::format("({}, {})", script.bounceX, script.bounceY)},
        {"time scaling", run.timeScaling},
        {"frames", fmt::format("{} ({:.2f} s)", run.result->trace.size(), units::SecondsOfFrames(static_cast<double>(run.result->trace.size())))},
    };
}

// A string is returned without the quotes dump would add; an array such as [0,4] becomes "0 4" and
// an empty one "none".
std::string ValueText(const OrderedJson& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_array()) return value.dump();
    std::string text;
    for (const OrderedJson& item : value) text += (text.empty() ? "" : " ") + item.dump();
    return text.empty() ? "none" : text;
}

// The runs' numbers in words: "1 and 2", "1, 2 and 3".
std::string NumbersInWords(const std::vector<size_t>& runs) {
    std::string words;
    for (size_t i = 0; i < runs.size(); ++i)
        words += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + std::to_string(runs[i] + 1);
    return words;
}

double DrawLegend(std::string& svg, const std::vector<PlottedRun>& runs, double top) {
    constexpr size_t kMostTitleLines = 4;
    svg += fmt::format("<g id=\"legend\" font-size=\"{:g}\">\n<text x=\"{:.1f}\" y=\"{:.1f}\" font-weight=\"bold\" fill=\"{}\">Runs</text>\n",
                       kSize, kLeft, top, colour::kText);
    std::vector<Difference> differences = Differences(runs);
    double y = top + 20;
    for (size_t i = 0; i < runs.size(); ++i) {
        svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"3\"/>\n", kLeft,
                           y - 4, kLeft + 20, y - 4, RunColour(i));
        // The number is the one the path's labels give the run, and RunColour(i) is the colour its
        // path is drawn in, so i must stay the run's place in the list.
        std::string title = fmt::format("{}. {}", i + 1, runs[i].title);
        for (const std::string& line : WrapText(title, kRight - kLeft - 26, kSize, true, kMostTitleLines)) {
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-weight=\"bold\" fill=\"{}\">{}</text>\n", kLeft + 26, y,
                               RunColour(i), Escaped(line));
            y += kLine;
        }
        for (const Difference& difference : differences)
            y = DrawLines(svg, kLeft + 26, y, difference.name + " " + difference.values[i], colour::kMuted);
        y += 6;
    }
    // SamePathGroups returns only groups of two or more, so nothing is written when every path is
    // its own.
    for (const std::vector<size_t>& group : SamePathGroups(runs))
        y = DrawLines(svg, kLeft, y, NumbersInWords(group) + " fly the same path, drawn in dashes of each colour in turn", colour::kText) + 6;
    svg += "</g>\n";
    return y;
}

// One entry of the key: a sample drawn by `sample` at (x, y), then the text,
// wrapped to the panel; with an id, both in a group of that id.
template <typename Sample>
double KeyLine(std::string& svg, double y, const std::string& text, Sample sample, const char* id = nullptr) {
    if (id != nullptr) svg += fmt::format("<g id=\"{}\">\n", id);
    // Text is placed by its baseline, so the sample is drawn 4 higher, near the middle of the
    // letters.
    svg += sample(kLeft + 8, y - 4);
    // The 38 is an indent of 8, a sample 22 wide and a gap of 8.
    std::vector<std::string> lines = WrapText(text, kRight - kLeft - 38, kSize, false);
    for (size_t i = 0; i < lines.size(); ++i)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"{}\">{}</text>\n", kLeft + 38,
                           y + kLine * static_cast<double>(i), colour::kMuted, Escaped(lines[i]));
    if (id != nullptr) svg += "</g>\n";
    // One line takes 18 and each further one 17 more. The text has to wrap to at least one line,
    // since size() is unsigned and 0 - 1 would become a huge number.
    return y + 18 + kLine * static_cast<double>(lines.size() - 1);
}

std::string Line(double x, double y, const std::string& colourText, const char* extra) {
    return fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" {}/>\n", x, y, x + 22, y, colourText, extra);
}

// The samples repeat by hand strokes that plot_path.cpp gives its marks, such as the thrust band's
// width and the jump's dashes, so a change there needs the same change here. Heading arrows and
// the thrust band are listed for a single run, since DrawPathPanel draws them in that case only.
double DrawKey(std::string& svg, bool single, double top) {
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" font-weight=\"bold\" fill=\"{}\">Key</text>\n", kLeft, top + 8,
                       colour::kText);
    double y = top + 26;
    if (single) {
        // Four pieces of 5.5 fill the 22 a sample takes, at ramp values 0, 1/3, 2/3 and 1, so that
        // both ends of the ramp show.
        y = KeyLine(svg, y, "path, coloured from first frame to last", [](double x, double at) {
            std::string s;
            for (int i = 0; i < 4; ++i)
                s += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" stroke-width=\"3\"/>\n",
                                 x + i * 5.5, at, x + (i + 1) * 5.5, at, TimeRamp(i / 3.0));
            return s;
        });
        y = KeyLine(svg, y, "heading", [](double x, double at) {
            return Line(x, at, colour::kHeading, "stroke-width=\"1.4\" marker-end=\"url(#arrow-head)\"");
        });
        y = KeyLine(svg, y, "thrust in that frame", [](double x, double at) {
            return Line(x, at, colour::kThrust, "stroke-opacity=\"0.4\" stroke-width=\"10\" stroke-linecap=\"round\"");
        });
        y = KeyLine(svg, y, "stood still (within half a pixel)", [](double x, double at) {
            return fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"6\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\" "
                               "stroke-dasharray=\"3 2\"/>\n",
                               x + 11, at, colour::kStill);
        });
    } else {
        y = KeyLine(svg, y, "path of each run, in its colour", [](double x, double at) { return Line(x, at, RunColour(0), "stroke-width=\"2.2\""); });
        // The direction chart's strips, one under the other as they lie there.
        y = KeyLine(
            svg, y, "thrust frames of each run, in its colour, under the direction chart",
            [](double x, double at) {
                // The strips lie 5 apart and are 4 wide, which leaves a gap of 1 between them.
                return Line(x, at - 2.5, RunColour(0), "stroke-width=\"4\" stroke-opacity=\"0.7\"") +
                       Line(x, at + 2.5, RunColour(1), "stroke-width=\"4\" stroke-opacity=\"0.7\"");
            },
            "key-thrust-frames");
    }
    // From here on the entries serve both kinds of plot. A round sample sits at x + 11, the middle
    // of the 22 a line takes.
    y = KeyLine(svg, y, "frame number every few frames", [](double x, double at) {
        return fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\" stroke=\"white\"/>\n", x + 11, at, colour::kMuted);
    });
    y = KeyLine(svg, y, "jump (placed, bounced, loaded)", [](double x, double at) {
        return Line(x, at, colour::kJump, "stroke-width=\"1.5\" stroke-dasharray=\"5 4\"");
    });
    y = KeyLine(svg, y, "operation before that frame = answer", [](double x, double at) {
        return fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4.5\" fill=\"white\" stroke=\"{}\" stroke-width=\"2\"/>\n", x + 11, at,
                           colour::kOperation);
    });
    return y;
}

}  // namespace

std::vector<Difference> Differences(const std::vector<PlottedRun>& runs) {
    std::vector<OrderedJson> settings;
    for (const PlottedRun& run : runs) {
        Settings loaded;
        ReadSettingsBlock(&loaded, run.script->settingsBlock, kSettingsBlockSize);
        settings.push_back(SettingsToJson(loaded));
    }
    std::vector<Difference> differences;
    auto add = [&](const std::string& name, auto text) {
        Difference difference{name, {}};
        for (size_t i = 0; i < runs.size(); ++i) difference.values.push_back(text(i));
        // Comparing with the first value is enough: if none differs from it, all are equal. So
        // "20", "20", "40" is kept with all three values, and a single run never yields a
        // difference.
        if (std::any_of(difference.values.begin(), difference.values.end(), [&](const std::string& v) { return v != difference.values[0]; }))
            differences.push_back(std::move(difference));
    };
    // Has to come before settings[0], which needs at least one run.
    if (runs.empty()) return differences;
    for (const auto& item : settings[0].items()) {
        const std::string& name = item.key();
        add(name, [&](size_t i) { return ValueText(settings[i][name]); });
    }
    add("start", [&](size_t i) { return fmt::format("({}, {})", runs[i].script->objectX, runs[i].script->objectY); });
    add("time scaling", [&](size_t i) { return runs[i].timeScaling; });
    add("frames", [&](size_t i) { return std::to_string(runs[i].result->trace.size()); });
    return differences;
}

double DrawSidePanel(std::string& svg, const std::vector<PlottedRun>& runs, double top) {
    double y = top;
    // The gravity, settings and host sections read exactly one run, so an empty list goes to the
    // legend as well, which then writes its heading alone.
    if (runs.size() == 1) {
        y = DrawGravity(svg, *runs[0].result, y);
        y = DrawRows(svg, SettingsRows(runs[0]), y + 4, "settings");
        y = DrawRows(svg, HostRows(runs[0]), y, "host");
    } else {
        y = DrawLegend(svg, runs, y + 10);
    }
    return DrawKey(svg, runs.size() == 1, y + 4);
}
