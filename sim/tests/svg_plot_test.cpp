// The plot must be well-formed XML a browser accepts, with one path point for the
// start and one per frame (plus one per jump between frames), and must show what
// the run did: speed against the cap, answers where they came, the settings in
// force at the end, still stretches, frame numbers that never cover each other.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "sim/src/plot_path.h"
#include "sim/src/plot_style.h"
#include "sim/src/plot_view.h"
#include "sim/src/scenario.h"
#include "sim/src/svg_plot.h"
#include "sim/tests/well_formed_xml.h"

namespace {

struct Plotted {
    std::string svg;
    int frames;
    ReplayResult result;
};

struct Ran {
    HostScript script;
    ReplayResult result;
};

Ran RunOf(const char* scenarioText) {
    HostScript script = LowerScenario(ScenarioFromJson(Json::parse(scenarioText), "."));
    ReplayResult result = Replay(script);
    return {script, result};
}

Plotted Plot(const char* scenarioText) {
    Ran ran = RunOf(scenarioText);
    std::string svg = PlotSvg({{&ran.script, &ran.result, "a <title> & \"quotes\"", "off"}});
    EXPECT_TRUE(WellFormedXml(svg));
    return {svg, static_cast<int>(ran.result.trace.size()), ran.result};
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument ParseStrictly(const std::string& text) {
    return XmlDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "plot.svg", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                       &xmlFreeDoc);
}

std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<char*>(value) : "";
    xmlFree(value);
    return text;
}

// Every element below `node` for which `match` holds.
template <typename Match>
void Collect(xmlNode* node, Match match, std::vector<xmlNode*>& found) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && match(node)) found.push_back(node);
        Collect(node->children, match, found);
    }
}

std::vector<xmlNode*> ElementsWith(xmlDoc* document, const char* attribute, const std::string& value) {
    std::vector<xmlNode*> found;
    Collect(xmlDocGetRootElement(document), [&](xmlNode* node) { return Attribute(node, attribute) == value; }, found);
    return found;
}

// The text inside an element, without the line breaks between its children.
std::string TextOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text;
    for (const char* c = reinterpret_cast<char*>(content); *c != '\0'; ++c)
        if (*c != '\n') text += *c;
    xmlFree(content);
    return text;
}

// The number of points in a path's d attribute (each M or L is one).
int PathPoints(const std::string& svg, const char* id) {
    XmlDocument document = ParseStrictly(svg);
    EXPECT_NE(document, nullptr) << "not well-formed XML";
    if (document == nullptr) return -1;
    std::vector<xmlNode*> paths = ElementsWith(document.get(), "id", id);
    EXPECT_EQ(paths.size(), 1u) << id;
    if (paths.size() != 1) return -1;
    std::string d = Attribute(paths[0], "d");
    std::regex point(R"([ML]-?[0-9.]+ -?[0-9.]+)");
    return static_cast<int>(std::distance(std::sregex_iterator(d.begin(), d.end(), point), std::sregex_iterator()));
}

TEST(SvgPlot, IsWellFormedWithOnePointPerFramePlusTheStart) {
    Plotted plot = Plot(R"({"frames": 137, "settings": {"thrustPower": 90},
        "inputs": [{"from": 1, "to": 60, "hold": ["up", "right"]}]})");
    EXPECT_EQ(PathPoints(plot.svg, "flight-path"), plot.frames + 1);
    // The charts have one point per frame too.
    EXPECT_EQ(PathPoints(plot.svg, "speed-host-1"), plot.frames);
    EXPECT_EQ(PathPoints(plot.svg, "speed-internal-1"), plot.frames);
}

TEST(SvgPlot, EachJumpBetweenFramesStartsANewPieceOfPath) {
    Plotted plot = Plot(R"({"frames": 50, "host": {"bounce": {"x": 10, "y": 10}},
        "operations": [{"frame": 20, "do": "PlaceAt", "args": [300, 40]},
                       {"frame": 30, "do": "BounceBack", "args": [1]},
                       {"frame": 40, "do": "ApplySpeed", "args": [40]}]})");
    // Two jumps (the speed change moves nothing by itself).
    EXPECT_EQ(PathPoints(plot.svg, "flight-path"), plot.frames + 1 + 2);
}

// One run: a band along the path and a strip under the direction chart, one
// key line for both. Compared runs: a strip each, in the run's colour, and a key
// line that says so.
TEST(SvgPlot, MarksThrustOnlyWhenThereWasThrust) {
    const char* thrusting = R"({"frames": 10, "inputs": [{"hold": ["up"]}]})";
    const char* coasting = R"({"frames": 10})";
    for (const char* id : {"thrust", "thrust-frames"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ElementsWith(ParseStrictly(Plot(thrusting).svg).get(), "id", id).size(), 1u);
        EXPECT_EQ(ElementsWith(ParseStrictly(Plot(coasting).svg).get(), "id", id).size(), 0u);
    }
    EXPECT_NE(Plot(thrusting).svg.find(">thrust in that frame<"), std::string::npos);

    Ran thrusts = RunOf(thrusting), coasts = RunOf(coasting);
    for (bool thrusterFirst : {true, false}) {
        SCOPED_TRACE(thrusterFirst ? "the thrusting run first" : "the thrusting run second");
        std::vector<PlottedRun> runs = {{&thrusts.script, &thrusts.result, "thrusts", "off"}, {&coasts.script, &coasts.result, "coasts", "off"}};
        if (!thrusterFirst) std::swap(runs[0], runs[1]);
        std::string svg = PlotSvg(runs);
        XmlDocument document = ParseStrictly(svg);
        const std::string thrusted = thrusterFirst ? "thrust-frames-1" : "thrust-frames-2";
        const std::string coasted = thrusterFirst ? "thrust-frames-2" : "thrust-frames-1";
        std::vector<xmlNode*> strips = ElementsWith(document.get(), "id", thrusted);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(Attribute(strips[0], "stroke"), RunColour(thrusterFirst ? 0 : 1));
        EXPECT_EQ(PathPoints(svg, thrusted.c_str()), 10);  // a piece a frame
        EXPECT_TRUE(ElementsWith(document.get(), "id", coasted).empty());
        EXPECT_TRUE(ElementsWith(document.get(), "id", "thrust").empty());
        std::vector<xmlNode*> key = ElementsWith(document.get(), "id", "key-thrust-frames");
        ASSERT_EQ(key.size(), 1u) << "the key explains the strips";
        std::vector<xmlNode*> lines;
        Collect(key[0]->children, [](xmlNode* node) { return std::string(reinterpret_cast<const char*>(node->name)) == "text"; }, lines);
        std::string text;
        for (xmlNode* line : lines) text += (text.empty() ? "" : " ") + TextOf(line);
        EXPECT_EQ(text, "thrust frames of each run, in its colour, under the direction chart");
    }
}

TEST(SvgPlot, ARunThatOverflowsStillGivesAValidPicture) {
    // A coefficient of 1e300 makes the thrust infinite and the position NaN.
    Plotted plot = Plot(R"({"frames": 30, "timeScaling": 1e300, "inputs": [{"from": 10, "hold": ["up"]}]})");
    EXPECT_NE(ParseStrictly(plot.svg), nullptr);
    // printf's spelling of a NaN or an infinity anywhere a number belongs.
    std::smatch found;
    EXPECT_FALSE(std::regex_search(plot.svg, found, std::regex(R"([\s"(>,M LH-](nan|inf)\b)"))) << found.str();
}

TEST(SvgPlot, TheCapLineShowsOnceTheSpeedGetsNearIt) {
    EXPECT_NE(Plot(R"({"frames": 10, "settings": {"initialSpeed": 240}})").svg.find("id=\"speed-cap\""), std::string::npos);
    EXPECT_EQ(Plot(R"({"frames": 10, "settings": {"initialSpeed": 20}})").svg.find("id=\"speed-cap\""), std::string::npos);
}

TEST(SvgPlot, TheSettingsBoxShowsTheValuesInForceAtTheEnd) {
    Plotted plot = Plot(R"({"frames": 20, "settings": {"thrustPower": 40, "gravityStrength": 20},
        "operations": [{"frame": 5, "do": "control", "code": "SetThrust", "value": 25},
                       {"frame": 6, "do": "control", "code": "SetGravityDirection", "value": 8},
                       {"frame": 7, "do": "Halt", "args": [0]}]})");
    XmlDocument document = ParseStrictly(plot.svg);
    std::vector<xmlNode*> boxes = ElementsWith(document.get(), "id", "settings");
    ASSERT_EQ(boxes.size(), 1u);
    std::string text = TextOf(boxes[0]);
    EXPECT_NE(text.find("thrustPower25 (was 40)"), std::string::npos) << text;
    EXPECT_NE(text.find("gravity direction8 (up) (was 24 (down))"), std::string::npos) << text;
    EXPECT_NE(text.find("haltedyes"), std::string::npos) << text;
    EXPECT_NE(text.find("gravityStrength20"), std::string::npos) << text;
}

TEST(SvgPlot, QueriesShowWhatTheyAnsweredWhereTheyCame) {
    Plotted plot = Plot(R"({"frames": 30, "settings": {"initialSpeed": 87},
        "operations": [{"frame": 12, "do": "QuerySpeed"}, {"frame": 20, "do": "control", "code": "GetThrust"}]})");
    int32_t speed = plot.result.trace[10].speed;  // after frame 11, when the host asked
    EXPECT_NE(plot.svg.find("12: QuerySpeed() = " + std::to_string(speed)), std::string::npos);
    EXPECT_NE(plot.svg.find("20: GetThrust(0) = 20"), std::string::npos);
}

TEST(SvgPlot, MarksWhereTheObjectStoodStill) {
    // Thrust 20 against gravity 20 from frame 41 holds the object in place.
    Plotted plot = Plot(R"({"frames": 120, "settings": {"thrustPower": 40, "deceleration": 5},
        "inputs": [{"hold": ["up"]}],
        "operations": [{"frame": 41, "do": "control", "code": "SetThrust", "value": 20}, {"frame": 41, "do": "ApplySpeed", "args": [0]}]})");
    std::vector<StillSpan> spans = StillSpans(plot.result);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].firstFrame, 41);
    EXPECT_EQ(spans[0].lastFrame, 120);
    EXPECT_NE(plot.svg.find("still, frames 41\u2013120 (1.33 s)"), std::string::npos);
    // A steady flight has no still stretch.
    EXPECT_TRUE(StillSpans(Plot(R"({"frames": 60, "settings": {"initialSpeed": 10, "gravityStrength": 0}})").result).empty());
}

TEST(SvgPlot, ASmallFlightIsZoomedInATinyOneOnlySoFar) {
    Box box = LayoutBelowTitle(1).path;
    // 20 pixels of movement, as a hover, span more than half the box.
    View small = FitView({{160, 200}, {180, 195}}, box);
    EXPECT_GT(20 * small.scale, 0.6 * box.width);
    // Half a pixel is not blown up: the box still shows 31 pixels across.
    View tiny = FitView({{100, 100}, {100.5, 100}}, box);
    EXPECT_DOUBLE_EQ(tiny.scale, kMostScale);
    EXPECT_GE(tiny.maxX() - tiny.minX, 31.0);
    // A long one fits the box, clear of its edges.
    View wide = FitView({{0, 0}, {5000, 300}}, box);
    EXPECT_LE(wide.minX, 0 - kFitInset / wide.scale + 1e-9);
    EXPECT_GE(wide.maxX(), 5000 + kFitInset / wide.scale - 1e-9);
}

TEST(SvgPlot, ComparesRunsWithALegendThatTellsThemApart) {
    Ran slow = RunOf(R"({"frames": 90, "settings": {"thrustPower": 20}, "inputs": [{"hold": ["up"]}]})");
    Ran fast = RunOf(R"({"frames": 90, "settings": {"thrustPower": 30}, "inputs": [{"hold": ["up"]}]})");
    std::string svg = PlotSvg({{&slow.script, &slow.result, "thrust 20", "off"}, {&fast.script, &fast.result, "thrust 30", "off"}});
    EXPECT_EQ(PathPoints(svg, "flight-path-1"), 91);
    EXPECT_EQ(PathPoints(svg, "flight-path-2"), 91);
    EXPECT_EQ(PathPoints(svg, "speed-host-2"), 90);
    XmlDocument document = ParseStrictly(svg);
    std::vector<xmlNode*> legends = ElementsWith(document.get(), "id", "legend");
    ASSERT_EQ(legends.size(), 1u);
    std::string legend = TextOf(legends[0]);
    EXPECT_NE(legend.find("1. thrust 20thrustPower 20"), std::string::npos) << legend;
    EXPECT_NE(legend.find("2. thrust 30thrustPower 30"), std::string::npos) << legend;
    // What the runs share is not repeated.
    EXPECT_EQ(legend.find("gravityStrength"), std::string::npos) << legend;
    // The title says what is compared.
    std::vector<xmlNode*> title = ElementsWith(document.get(), "class", "title");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(TextOf(title[0]), "Compared: thrustPower 20 / 30");
}

// Runs that fly the same path would hide under each other: the legend names them
// together, their line is drawn in dashes of each colour in turn, and what they
// share on the path (their start, their end) is labelled once for all of them.
TEST(SvgPlot, RunsOnTheSamePathAreNamedTogether) {
    Ran hover = RunOf(R"({"frames": 90, "settings": {"thrustPower": 20}, "inputs": [{"hold": ["up"]}]})");
    Ran stuck = RunOf(R"({"frames": 90, "settings": {"thrustPower": 25, "deceleration": 10}, "inputs": [{"hold": ["up"]}]})");
    Ran climb = RunOf(R"({"frames": 90, "settings": {"thrustPower": 30}, "inputs": [{"hold": ["up"]}]})");
    std::string svg = PlotSvg({{&hover.script, &hover.result, "hovers", "off"},
                               {&stuck.script, &stuck.result, "stays", "off"},
                               {&climb.script, &climb.result, "climbs", "off"}});
    XmlDocument document = ParseStrictly(svg);
    std::string legend = TextOf(ElementsWith(document.get(), "id", "legend").at(0));
    EXPECT_NE(legend.find("1 and 2 fly the same path"), std::string::npos) << legend;
    EXPECT_NE(Attribute(ElementsWith(document.get(), "id", "flight-path-1").at(0), "stroke-dasharray"), "");
    EXPECT_NE(Attribute(ElementsWith(document.get(), "id", "flight-path-2").at(0), "stroke-dasharray"), "");
    EXPECT_EQ(Attribute(ElementsWith(document.get(), "id", "flight-path-3").at(0), "stroke-dasharray"), "");
    std::vector<std::string> ends;
    for (xmlNode* label : ElementsWith(document.get(), "class", "end-label")) ends.push_back(TextOf(label));
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"1, 2, 3: start", "1, 2: end (frame 90)", "3: end (frame 90)"}));
}

// Whatever a title or a save's name holds, the picture stays well-formed XML:
// bytes that are not UTF-8, control characters (DEL and U+0080 to U+009F too) and
// the non-characters (U+FDD0 to U+FDEF, and U+FFFE and U+FFFF of every plane) are
// drawn as U+FFFD.
TEST(SvgPlot, TextsThatXmlCannotHoldAreReplaced) {
    std::vector<std::string> hostile = {"\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
                                        "\x7F", "\xC2\x80", "\xC2\x9F", "\xEF\xB7\x90", "\xEF\xB7\xAF", "\xF0\x9F\xBF\xBE",
                                        "\xF0\x9F\xBF\xBF", "\xF4\x8F\xBF\xBE", "\xF4\x8F\xBF\xBF"};
    for (char c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r') hostile.push_back(std::string(1, c));
    for (const std::string& text : hostile) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Json scenario = {{"frames", 5}, {"operations", Json::array({{{"frame", 2}, {"do", "save"}, {"file", "s" + text + "t"}}})}};
        HostScript script = LowerScenario(ScenarioFromJson(scenario, "."));
        ReplayResult result = Replay(script);
        std::string svg = PlotSvg({{&script, &result, "ship " + text + " one", "off"}});
        EXPECT_TRUE(WellFormedXml(svg));
        // One replacement for each byte of a sequence that is not UTF-8.
        EXPECT_NE(svg.find("ship \uFFFD"), std::string::npos);
        EXPECT_NE(svg.find("\uFFFD one"), std::string::npos);
        EXPECT_NE(svg.find("\uFFFDt"), std::string::npos);
        EXPECT_EQ(svg.find("s" + text + "t"), std::string::npos);
    }
    // Their neighbours are drawn as they are.
    for (const char* kept : {"\xC2\xA0", "\xEF\xB7\x8F", "\xEF\xB7\xB0", "\xEF\xBF\xBD", "\xF0\x9F\xBF\xBD", "\xF4\x8F\xBF\xBD"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(kept)));
        Ran ran = RunOf(R"({"frames": 5})");
        EXPECT_NE(PlotSvg({{&ran.script, &ran.result, std::string("ship ") + kept + " one", "off"}}).find(std::string("ship ") + kept + " one"),
                  std::string::npos);
    }
}

// The layout of a text is linear in its length: a title of 200,000 characters,
// which once took every one of its starts in turn, is drawn cut to its place.
TEST(SvgPlot, AVeryLongTitleIsCutToFit) {
    Ran ran = RunOf(R"({"frames": 5})");
    std::string title = std::string(100000, 'w') + " " + std::string(100000, 'i');
    std::string svg = PlotSvg({{&ran.script, &ran.result, title, "off"}});
    EXPECT_TRUE(WellFormedXml(svg));
    EXPECT_LT(svg.size(), 100000u);
    EXPECT_NE(svg.find("\u2026"), std::string::npos);
}

}  // namespace
