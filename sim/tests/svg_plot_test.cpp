// The plot must be well-formed XML a browser accepts, with one path point for the
// start and one per frame (plus one per jump between frames).
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <regex>

#include "sim/src/scenario.h"
#include "sim/src/svg_plot.h"

namespace {

struct Plotted {
    std::string svg;
    int frames;
};

Plotted Plot(const char* scenarioText) {
    Scenario scenario = ScenarioFromJson(Json::parse(scenarioText), ".");
    HostScript script = LowerScenario(scenario);
    ReplayResult result = Replay(script);
    return {PlotSvg(script, result, {"a <title> & \"quotes\"", "off"}), scenario.frames};
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

XmlDocument ParseStrictly(const std::string& text) {
    return XmlDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "plot.svg", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                       &xmlFreeDoc);
}

xmlNode* FindById(xmlNode* node, const char* id) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
            bool found = value != nullptr && std::string(reinterpret_cast<char*>(value)) == id;
            xmlFree(value);
            if (found) return node;
        }
        if (xmlNode* inside = FindById(node->children, id)) return inside;
    }
    return nullptr;
}

// The number of points in the flight path's d attribute (each M or L is one).
int PathPoints(const std::string& svg) {
    XmlDocument document = ParseStrictly(svg);
    EXPECT_NE(document, nullptr) << "not well-formed XML";
    if (document == nullptr) return -1;
    xmlNode* root = xmlDocGetRootElement(document.get());
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    xmlNode* path = FindById(root, "flight-path");
    EXPECT_NE(path, nullptr);
    if (path == nullptr) return -1;
    xmlChar* d = xmlGetProp(path, reinterpret_cast<const xmlChar*>("d"));
    std::string text(reinterpret_cast<char*>(d));
    xmlFree(d);
    std::regex point(R"([ML]-?[0-9.]+ -?[0-9.]+)");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), point), std::sregex_iterator()));
}

TEST(SvgPlot, IsWellFormedWithOnePointPerFramePlusTheStart) {
    Plotted plot = Plot(R"({"frames": 137, "settings": {"thrustPower": 90},
        "inputs": [{"from": 1, "to": 60, "hold": ["up", "right"]}]})");
    EXPECT_EQ(PathPoints(plot.svg), plot.frames + 1);
}

TEST(SvgPlot, EachJumpBetweenFramesStartsANewPieceOfPath) {
    Plotted plot = Plot(R"({"frames": 50, "host": {"bounce": {"x": 10, "y": 10}},
        "operations": [{"frame": 20, "do": "PlaceAt", "args": [300, 40]},
                       {"frame": 30, "do": "BounceBack", "args": [1]},
                       {"frame": 40, "do": "ApplySpeed", "args": [40]}]})");
    // Two jumps (the speed change moves nothing by itself).
    EXPECT_EQ(PathPoints(plot.svg), plot.frames + 1 + 2);
}

TEST(SvgPlot, MarksThrustOnlyWhenThereWasThrust) {
    EXPECT_NE(Plot(R"({"frames": 10, "inputs": [{"hold": ["up"]}]})").svg.find("id=\"thrust\""), std::string::npos);
    EXPECT_EQ(Plot(R"({"frames": 10})").svg.find("id=\"thrust\""), std::string::npos);
}

TEST(SvgPlot, ARunThatOverflowsStillGivesAValidPicture) {
    // A coefficient of 1e300 makes the thrust infinite and the position NaN.
    Plotted plot = Plot(R"({"frames": 30, "timeScaling": 1e300, "inputs": [{"from": 10, "hold": ["up"]}]})");
    EXPECT_NE(ParseStrictly(plot.svg), nullptr);
    // printf's spelling of a NaN or an infinity anywhere a number belongs.
    std::smatch found;
    EXPECT_FALSE(std::regex_search(plot.svg, found, std::regex(R"([\s"(>,M L-](nan|inf)\b)"))) << found.str();
}

}  // namespace
