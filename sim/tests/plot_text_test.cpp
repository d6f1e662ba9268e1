// Nothing a plot writes is cut off or covered: every text element's box, measured
// in the plots' own font, lies inside the canvas and inside any clip region around
// it, and covers no other text. Checked on every example alone, on every picture
// the documents show, on the emulator's hostile scenarios, and on flights made to
// provoke the faults: a long title, a tiny flight, labels at the path's edge, runs
// that coincide.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>

#include "sim/src/plot_font.h"
#include "tools/json/json_input.h"
#include "sim/tests/run_torvane.h"
#include "sim/tests/temp_directory.h"
#include "sim/tests/well_formed_xml.h"

namespace {

namespace fs = std::filesystem;

// Reads the SVG of a plot as XML, works out the box each text would fill and reports the boxes
// that leave the canvas, cross a clip region or overlap. ClipRects gathers the clip rectangles
// first, because CollectTexts looks them up while it walks down the tree and hands the inherited
// style on; TextFaults then compares the boxes. ExpectNothingCut runs the plot command on scenario
// files and applies that check to the picture, and most tests differ in where their scenarios come
// from. One test feeds hand-made pictures to TextFaults to show that it does find faults.
struct Extent {
    // As in SVG, y grows downwards, so top is the smaller number of the two.
    double left, top, right, bottom;
    // The slack forgives a small overshoot: on a canvas 400 wide, a right edge at 400.4 is still
    // inside and one at 400.6 is not.
    bool Inside(const Extent& outer, double slack = 0.5) const {
        return left >= outer.left - slack && right <= outer.right + slack && top >= outer.top - slack && bottom <= outer.bottom + slack;
    }
    // Here the slack works the other way: the boxes must share more than half a unit in both
    // directions. A box that ends at 100 and one that starts at 99.7 only touch.
    bool Overlaps(const Extent& other, double slack = 0.5) const {
        return left < other.right - slack && other.left < right - slack && top < other.bottom - slack && other.top < bottom - slack;
    }
};

struct TextBox {
    std::string text;
    Extent extent;
    std::vector<std::pair<std::string, Extent>> clips;  // the clip regions around it, by id
};

// An absent attribute reads as an empty text, which the callers take as "not set". xmlGetProp
// returns a copy that belongs to the caller, so it is freed once the string holds the characters.
std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<char*>(value) : "";
    xmlFree(value);
    return text;
}

// The content includes that of nested elements, with entities already resolved, so what is
// measured are the characters a reader sees and not their escapes.
std::string Content(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = reinterpret_cast<char*>(content);
    xmlFree(content);
    return text;
}

// std::stod stops at the first character that is not part of the number, so "12px" reads as 12,
// but a text that starts with no number throws.
double Number(const std::string& text, double otherwise = 0) { return text.empty() ? otherwise : std::stod(text); }

// What a <text> inherits from the groups around it.
struct Style {
    // These defaults stand for a picture in which no element sets the property: regular 16 unit
    // letters that start at x and stand on y.
    double fontSize = 16;
    bool bold = false;
    std::string anchor = "start", baseline = "auto";
    // Unlike the properties above, which an inner element replaces, clip regions add up: a text
    // inside two of them must fit in both.
    std::vector<std::pair<std::string, Extent>> clips;
};

// The style is taken by value, so what a node sets reaches its own children and not its siblings.
// The properties are read from attributes of their own; one set through a style attribute or a
// style sheet would not be seen here.
Style Inherit(xmlNode* node, Style style, const std::map<std::string, Extent>& clipRects) {
    if (std::string size = Attribute(node, "font-size"); !size.empty()) style.fontSize = std::stod(size);
    if (std::string weight = Attribute(node, "font-weight"); !weight.empty()) style.bold = weight == "bold";
    if (std::string anchor = Attribute(node, "text-anchor"); !anchor.empty()) style.anchor = anchor;
    if (std::string baseline = Attribute(node, "dominant-baseline"); !baseline.empty()) style.baseline = baseline;
    std::smatch id;
    std::string clip = Attribute(node, "clip-path");
    // The whole value must match, and the group holds the bare id: "url(#box)" gives "box", the
    // key under which ClipRects stored the rectangle.
    if (std::regex_match(clip, id, std::regex(R"(url\(#(.+)\))"))) {
        auto rect = clipRects.find(id[1]);
        // EXPECT records the failure but goes on, so the test after it is needed to keep the end
        // iterator from being read.
        EXPECT_NE(rect, clipRects.end()) << "no clip path " << clip;
        if (rect != clipRects.end()) style.clips.push_back(*rect);
    }
    return style;
}

// The box of one <text>: its advance width in the font from its anchor, from the
// tallest letters to the deepest descenders around its baseline, turned by a
// rotate(angle cx cy) when it has one.
Extent BoxOf(xmlNode* text, const Style& style, const std::string& content) {
    double size = style.fontSize;
    double width = TextWidth(content, size, style.bold);
    double x = Number(Attribute(text, "x")), y = Number(Attribute(text, "y"));
    // With a width of 40 and x = 100, the box starts at 80 for "middle", at 60 for "end" and at
    // 100 otherwise.
    double left = style.anchor == "middle" ? x - width / 2 : style.anchor == "end" ? x - width : x;
    // "middle" centres the lower-case letters on y: the baseline half an x-height below.
    double baseline = style.baseline == "middle" ? y + 0.27 * size : y;
    Extent box{left, baseline - kFontAscent * size, left + width, baseline + kFontDescent * size};
    std::smatch rotation;
    std::string transform = Attribute(text, "transform");
    if (std::regex_match(transform, rotation, std::regex(R"(rotate\((-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)\))"))) {
        double angle = std::stod(rotation[1]) * M_PI / 180, cx = std::stod(rotation[2]), cy = std::stod(rotation[3]);
        // The box starts inside out, so the first corner sets all four sides and the later ones
        // can only widen it.
        Extent turned{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (double px : {box.left, box.right})
            for (double py : {box.top, box.bottom}) {
                // The usual rotation about (cx, cy). For rotate(-90 20 150) the cosine is 0 and
                // the sine -1, so the end of a baseline of width w, at (20 + w, 150), lands at
                // (20, 150 - w): the text runs upwards. At a slanted angle the upright box around
                // the corners is larger than the text itself.
                double tx = cx + (px - cx) * std::cos(angle) - (py - cy) * std::sin(angle);
                double ty = cy + (px - cx) * std::sin(angle) + (py - cy) * std::cos(angle);
                turned = {std::min(turned.left, tx), std::min(turned.top, ty), std::max(turned.right, tx), std::max(turned.bottom, ty)};
            }
        return turned;
    }
    // Any other transform fails the test, because the box returned below would be in the wrong
    // place.
    EXPECT_TRUE(transform.empty()) << "a text with a transform the test cannot follow: " << transform;
    return box;
}

// Walks the siblings in a loop and the children by recursion. Each sibling starts from the same
// outer style, and the boxes are appended in document order.
void CollectTexts(xmlNode* node, const Style& outer, const std::map<std::string, Extent>& clipRects, std::vector<TextBox>& boxes) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        std::string name = reinterpret_cast<const char*>(node->name);
        // What stands in defs is not drawn where it stands, so its texts and shapes have no place
        // on the canvas.
        if (name == "defs") continue;
        // A transform on a group would move the texts inside it, which the walk does not work out,
        // so it is reported. A <text> is let through because BoxOf handles its rotation, and a
        // <rect> because it holds no text to move.
        EXPECT_TRUE(name == "text" || Attribute(node, "transform").empty() || name == "rect")
            << "a transformed <" << name << "> the test cannot follow";
        Style style = Inherit(node, outer, clipRects);
        if (name == "text") {
            std::string content = Content(node);
            // An empty text draws nothing, so it neither counts as a label nor can cover one.
            if (!content.empty()) boxes.push_back({content, BoxOf(node, style, content), style.clips});
        } else {
            CollectTexts(node->children, style, clipRects, boxes);
        }
    }
}

// Searches all depths, since a clipPath may stand inside defs or a group. The result is keyed by
// id, as clip-path attributes refer to it.
std::map<std::string, Extent> ClipRects(xmlNode* node) {
    std::map<std::string, Extent> rects;
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == "clipPath") {
            for (xmlNode* child = node->children; child != nullptr; child = child->next)
                if (child->type == XML_ELEMENT_NODE) {
                    double x = Number(Attribute(child, "x")), y = Number(Attribute(child, "y"));
                    // Stores edges, not sizes: x 50 and width 100 become left 50 and right 150.
                    // This counts on a clipPath holding one rectangle; with several child elements
                    // the last would replace the others.
                    rects[Attribute(node, "id")] = {x, y, x + Number(Attribute(child, "width")), y + Number(Attribute(child, "height"))};
                }
        } else if (node->type == XML_ELEMENT_NODE) {
            // std::map::merge keeps the entry already there when an id comes twice, so the first
            // one found stands.
            rects.merge(ClipRects(node->children));
        }
    }
    return rects;
}

// Every way a text is cut off or covered, one line each; empty when none is.
std::vector<std::string> TextFaults(const std::string& svg) {
    using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
    // The parser may not reach for the network, and it stays silent about errors because the null
    // result below reports them. The unique_ptr frees the whole tree on either way out, so no node
    // may be used after this function returns.
    Document document(xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "plot.svg", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR),
                      &xmlFreeDoc);
    if (document == nullptr) return {"not well-formed XML"};
    xmlNode* root = xmlDocGetRootElement(document.get());
    // Width and height are compared directly with text coordinates, so both must be in the same
    // units, with no scaling between them.
    Extent canvas{0, 0, Number(Attribute(root, "width")), Number(Attribute(root, "height"))};
    std::vector<TextBox> boxes;
    Style style;
    // The root's own attributes start the inheritance: a font-size on <svg> applies to all texts
    // that do not set another. It gets an empty map of clip regions, so a clip-path on the root
    // itself would be reported as unknown.
    CollectTexts(root->children, Inherit(root, style, {}), ClipRects(root->children), boxes);
    std::vector<std::string> faults;
    auto where = [](const TextBox& box) {
        return "\"" + box.text + "\" at (" + std::to_string(std::lround(box.extent.left)) + ", " +
               std::to_string(std::lround(box.extent.top)) + ")-(" + std::to_string(std::lround(box.extent.right)) + ", " +
               std::to_string(std::lround(box.extent.bottom)) + ")";
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].extent.Inside(canvas)) faults.push_back(where(boxes[i]) + " leaves the canvas");
        for (const auto& [id, clip] : boxes[i].clips)
            if (!boxes[i].extent.Inside(clip)) faults.push_back(where(boxes[i]) + " is cut by the clip region " + id);
        // Starting at i + 1 compares each pair once and never a text with itself. Which of the two
        // is drawn later does not matter, as either way they are hard to read.
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].extent.Overlaps(boxes[j].extent)) faults.push_back(where(boxes[i]) + " covers " + where(boxes[j]));
    }
    // Without this floor, a picture with no texts at all would pass as free of faults.
    if (boxes.size() < 20) faults.push_back("only " + std::to_string(boxes.size()) + " texts: the picture lost its labels");
    return faults;
}

std::string Source(const std::string& relative) { return std::string(TORVANE_SOURCE_DIR) + "/" + relative; }

// A file that cannot be opened reads as an empty text. For a scenario, Json::parse then throws; a
// document adds no pictures to the count its test checks.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The plot `torvane sim SCENARIOS --plot` writes, or the command's complaint.
std::string PlotOf(const std::vector<std::string>& scenarios, const TempDirectory& temp) {
    std::vector<std::string> args = {"sim"};
    // All the scenarios go into one command, so several of them are compared in a single picture.
    args.insert(args.end(), scenarios.begin(), scenarios.end());
    args.insert(args.end(), {"--plot", temp / "plot.svg"});
    Ran ran = Torvane(args);
    EXPECT_EQ(ran.status, 0) << ran.err;
    std::string svg = TempDirectory::Read(temp / "plot.svg");
    EXPECT_TRUE(WellFormedXml(svg));
    return svg;
}

// Every text of the picture, one after the other, with single spaces between words.
std::string AllText(const std::string& svg) {
    std::string all;
    // Matches texts that hold plain characters and no inner elements. A title wrapped over several
    // <text> elements comes out as one run of words, so it can be searched for whole.
    std::regex text(R"(<text[^>]*>([^<]*)</text>)");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), text); m != std::sregex_iterator(); ++m) all += " " + (*m)[1].str();
    // The ampersand must come last: "&amp;lt;" stands for the characters "&lt;", and resolving
    // &amp; first would turn it into "<".
    for (auto [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        all = std::regex_replace(all, std::regex(entity), character);
    return std::regex_replace(all, std::regex(R"(\s+)"), " ");
}

void ExpectNothingCut(const std::vector<std::string>& scenarios, const std::string& name) {
    TempDirectory temp;
    std::string svg = PlotOf(scenarios, temp);
    // Each run is named whole: in the title, or in the legend when compared.
    for (const std::string& scenario : scenarios) {
        Json json = Json::parse(ReadText(scenario));
        // White space is collapsed as in AllText, or a title with a line break or a double space
        // would never be found.
        std::string title = std::regex_replace(json.value("title", std::string()), std::regex(R"(\s+)"), " ");
        // A title of 200 bytes or more is not searched for, which leaves room for cutting it
        // short; its lines are still checked for their boxes. The long title among the
        // provocations is such a case.
        if (!title.empty() && title.size() < 200) EXPECT_NE(AllText(svg).find(title), std::string::npos) << name << ": \"" << title << "\" is not shown whole";
    }
    std::vector<std::string> faults = TextFaults(svg);
    std::string listed;
    // The message lists the first 12 faults at most, while the count before them is the full
    // number.
    for (size_t i = 0; i < faults.size() && i < 12; ++i) listed += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << name << ": " << faults.size() << " texts cut off or covered:" << listed;
}

// Every .json file but the schemas, settings files and goals files that stand
// beside the scenarios (formats/example_files.py tells them apart the same way).
std::vector<std::string> ScenariosIn(const std::string& folder) {
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(Source(folder))) {
        std::string name = entry.path().filename().string();
        // The extension of "a.schema.json" is ".json" as well, so these files can be told apart by
        // their longer endings alone.
        bool beside = name.ends_with(".schema.json") || name.ends_with(".settings.json") || name.ends_with(".goals.json");
        if (entry.path().extension() == ".json" && !beside)
            paths.push_back(entry.path().string());
    }
    // A directory is read in no fixed order; sorting makes the cases, and so the failures, come in
    // the same order each time.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(PlotText, EveryExampleAloneShowsEveryTextWhole) {
    for (const std::string& scenario : ScenariosIn("examples")) ExpectNothingCut({scenario}, fs::path(scenario).filename().string());
}

TEST(PlotText, TheHostileScenariosShowEveryTextWhole) {
    for (const std::string& scenario : ScenariosIn("emu/scenarios")) ExpectNothingCut({scenario}, fs::path(scenario).filename().string());
}

// Every picture README.md and the guide show: <!-- plot: OUT from A.json B.json -->.
TEST(PlotText, ThePicturesOfTheDocumentsShowEveryTextWhole) {
    // Counted so that the test fails when the marker's form changes and the expression below no
    // longer finds any.
    int pictures = 0;
    for (const char* document : {"README.md", "docs/authors.md"}) {
        std::string text = ReadText(Source(document));
        std::regex marker(R"(<!-- plot: (\S+) from ([^>]+?) -->)");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), marker); m != std::sregex_iterator(); ++m) {
            std::vector<std::string> scenarios;
            // The list needs a variable of its own: the iterators below point into the string, so
            // it must outlive the loop.
            std::string list = (*m)[2];
            std::regex word(R"(\S+)");
            for (auto w = std::sregex_iterator(list.begin(), list.end(), word); w != std::sregex_iterator(); ++w)
                scenarios.push_back(Source(w->str()));
            // The name after "plot:" only labels failures. The picture is drawn anew from the
            // scenarios, and the stored one is not read.
            ExpectNothingCut(scenarios, (*m)[1]);
            ++pictures;
        }
    }
    EXPECT_GE(pictures, 4);
}

// Flights made to provoke each fault once seen.
struct Provocation {
    const char* name;
    std::vector<std::string> scenarios;  // JSON texts; several are compared
};

// The numbers matter to what each entry provokes. In "Still, then away" there is no gravity and no
// thrust before frame 27, so the object stands still for 26 frames, and operations on frames 1 and
// 200 put labels at both ends of the path. Among the runs that coincide, the first and third have
// the same settings and differ in title alone. The last entry gives each run its own frame count,
// thrust, rotation speed and deceleration, which fills the legend.
const Provocation kProvocations[] = {
    {"a title far longer than the canvas is wide, with a word longer than a line",
     {R"({"title": "A title that goes on and on about the tuning of this ship, thrust against gravity, the turn rate, the deceleration and whatever else an author may want to say in a heading, far more than fits on a line Supercalifragilisticexpialidociously-unbroken-words-that-no-line-can-hold-whole-at-all-in-any-way", "frames": 120,
          "settings": {"thrustPower": 60}, "inputs": [{"hold": ["up", "left"]}]})"}},
    {"a flight of 20 pixels with operations and a stretch standing still",
     {R"({"title": "Hover", "frames": 260, "settings": {"thrustPower": 40, "deceleration": 5, "gravityDirections": [24]},
          "start": {"x": 160, "y": 200}, "inputs": [{"hold": ["up"]}, {"from": 101, "to": 120, "hold": ["right"]}],
          "operations": [{"frame": 41, "do": "control", "code": "SetThrust", "value": 20}, {"frame": 41, "do": "ApplySpeed", "args": [0]},
                         {"frame": 60, "do": "QuerySpeed"}, {"frame": 61, "do": "QueryThrust"}, {"frame": 62, "do": "QuerySpeed"}]})"}},
    {"standing still at the start, then off to the far corner, with labels at both edges",
     {R"({"title": "Still, then away", "frames": 200, "settings": {"thrustPower": 150, "gravityStrength": 0, "initialDirections": [4]},
          "inputs": [{"from": 27, "hold": ["up"]}],
          "operations": [{"frame": 1, "do": "QuerySpeed"}, {"frame": 200, "do": "QueryThrust"}, {"frame": 199, "do": "QuerySpeed"}]})"}},
    {"runs that coincide, and one that only shares their start",
     {R"({"title": "Thrust 20 against gravity 20 (the defaults): hovers, cannot climb", "frames": 180,
          "settings": {"thrustPower": 20}, "start": {"x": 100, "y": 300}, "inputs": [{"hold": ["up"]}]})",
      R"({"title": "Thrust 25 against gravity 20 with deceleration 10: stays where it is", "frames": 180,
          "settings": {"thrustPower": 25, "deceleration": 10}, "start": {"x": 100, "y": 300}, "inputs": [{"hold": ["up"]}]})",
      R"({"title": "The very same as the first, written again", "frames": 180,
          "settings": {"thrustPower": 20}, "start": {"x": 100, "y": 300}, "inputs": [{"hold": ["up"]}]})",
      R"({"title": "Thrust 30 against gravity 20: climbs", "frames": 180,
          "settings": {"thrustPower": 30}, "start": {"x": 100, "y": 300}, "inputs": [{"hold": ["up"]}]})"}},
    {"a path that crosses itself many times, with operations on it",
     {R"({"frames": 900, "settings": {"thrustPower": 150, "rotationSpeed": 60, "deceleration": 150, "gravityStrength": 0},
          "inputs": [{"hold": ["up", "left"]}], "operations": [{"frame": 100, "do": "QuerySpeed"}, {"frame": 400, "do": "QueryThrust"}]})"}},
    {"eight runs with long titles that differ in every setting",
     {R"({"title": "One of many runs with a long title that the legend must wrap", "frames": 90, "settings": {"thrustPower": 31, "rotationSpeed": 11, "deceleration": 1, "initialDirections": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Two of many runs with a long title that the legend must wrap", "frames": 91, "settings": {"thrustPower": 32, "rotationSpeed": 12, "deceleration": 2}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Three of many runs with a long title that the legend must wrap", "frames": 92, "settings": {"thrustPower": 33, "rotationSpeed": 13, "deceleration": 3}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Four of many runs with a long title that the legend must wrap", "frames": 93, "settings": {"thrustPower": 34, "rotationSpeed": 14, "deceleration": 4}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Five of many runs with a long title that the legend must wrap", "frames": 94, "settings": {"thrustPower": 35, "rotationSpeed": 15, "deceleration": 5}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Six of many runs with a long title that the legend must wrap", "frames": 95, "settings": {"thrustPower": 36, "rotationSpeed": 16, "deceleration": 6}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Seven of many runs with a long title that the legend must wrap", "frames": 96, "settings": {"thrustPower": 37, "rotationSpeed": 17, "deceleration": 7}, "inputs": [{"hold": ["up", "left"]}]})",
      R"({"title": "Eight of many runs with a long title that the legend must wrap", "frames": 97, "settings": {"thrustPower": 38, "rotationSpeed": 18, "deceleration": 8}, "start": {"x": 5, "y": 5}, "timeScaling": [0.5, 1.5], "inputs": [{"hold": ["up", "left"]}]})"}},
};

TEST(PlotText, FlightsMadeToProvokeTheFaultsShowEveryTextWhole) {
    for (const Provocation& provocation : kProvocations) {
        // Each provocation has a directory of its own, so a run-2.json of an earlier one cannot
        // stray into the next. It must live until ExpectNothingCut has read the files.
        TempDirectory temp;
        std::vector<std::string> paths;
        for (size_t i = 0; i < provocation.scenarios.size(); ++i)
            paths.push_back(temp.Write("run-" + std::to_string(i + 1) + ".json", provocation.scenarios[i]));
        ExpectNothingCut(paths, provocation.name);
    }
}

// The check itself finds what it is there to find.
TEST(PlotText, TheCheckFindsTextsCutOffOrCovered) {
    // A canvas of 400 by 300 with a clip region from 50 to 150 in both directions, and a font size
    // on the root that the bodies inherit.
    auto svg = [](const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\" font-size=\"12\"><defs><clipPath id=\"box\">"
               "<rect x=\"50\" y=\"50\" width=\"100\" height=\"100\"/></clipPath></defs>" +
               body + "</svg>";
    };
    std::string filler;
    // Twenty small texts down the right side, at y from 60 to 250, reach the least number of
    // labels TextFaults asks for; 10 units apart at size 8, they do not overlap.
    for (int i = 0; i < 20; ++i) filler += "<text x=\"380\" y=\"" + std::to_string(60 + 10 * i) + "\" font-size=\"8\">f</text>";
    // The filler alone must be free of faults, so that a fault found below comes from the case's
    // own body.
    EXPECT_TRUE(TextFaults(svg(filler)).empty());
    const struct {
        const char* body;
        const char* fault;
    } kCases[] = {
        {"<text x=\"350\" y=\"20\">far too long for what is left of the line</text>", "leaves the canvas"},
        {"<text x=\"5\" y=\"150\" text-anchor=\"end\">hangs off the left</text>", "leaves the canvas"},
        {"<text x=\"20\" y=\"150\" transform=\"rotate(-90 20 150)\">a vertical axis title far taller than the canvas is high</text>",
         "leaves the canvas"},
        {"<g clip-path=\"url(#box)\"><text x=\"140\" y=\"100\">still, frames 1–26</text></g>", "is cut by the clip region box"},
        {"<text x=\"10\" y=\"20\">first</text><text x=\"30\" y=\"24\" font-weight=\"bold\">second</text>", "covers"},
        {"<g text-anchor=\"middle\"><text x=\"100\" y=\"280\">centred</text></g><text x=\"95\" y=\"282\">here</text>", "covers"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> faults = TextFaults(svg(filler + c.body));
        // Exactly one fault is asked for, so a body must not, for instance, both cover a text and
        // leave the canvas. ASSERT also guards the access to faults[0].
        ASSERT_EQ(faults.size(), 1u) << c.body;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

// The font's widths are its own: DejaVu Sans is wide, its bold wider, and a text
// the table does not know counts as wide as any.
TEST(PlotText, WidthsAndWrapping) {
    EXPECT_NEAR(TextWidth("0123456789", 10), 10 * 6.3623, 0.01);
    EXPECT_GT(TextWidth("frame", 12, true), TextWidth("frame", 12));
    // The character is not in the table, so it counts as one full font size: 12 units at size 12.
    EXPECT_DOUBLE_EQ(TextWidth("\u4e2d", 12), 12);
    // The limit is the exact width of the first three words, so a line that just fills it must
    // still fit.
    std::vector<std::string> lines = WrapText("one two three four five six seven", TextWidth("one two three", 10), 10, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two three", "four five six", "seven"}));
    // The last argument allows two lines; what does not fit is dropped and the second line ends in
    // "…".
    std::vector<std::string> cut = WrapText("one two three four five six seven", TextWidth("one two three", 10), 10, false, 2);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], "one two three");
    // The "…" takes three bytes in UTF-8, hence the last three are compared.
    EXPECT_EQ(cut[1].substr(cut[1].size() - 3), "\u2026");
    EXPECT_LE(TextWidth(cut[1], 10), TextWidth("one two three", 10));
    // The first word alone is wider than 60, so it has to be broken inside for its lines to fit.
    for (const std::string& line : WrapText("Supercalifragilisticexpialidocious is long", 60, 10, true))
        EXPECT_LE(TextWidth(line, 10, true), 60) << line;
}

// A title taken from a file name that is not UTF-8 (any bytes on Linux) is drawn
// with replacement characters, in a picture that stays well-formed.
TEST(PlotText, AFileNameThatIsNotUtf8IsShownWithReplacementCharacters) {
    TempDirectory temp;
    // The byte FF cannot occur in UTF-8, and 01 is valid UTF-8 but a character XML 1.0 does not
    // allow, so each becomes a replacement character. The scenario has no title, which is why the
    // file name is shown.
    std::string svg = PlotOf({temp.Write("ship\xFF\x01.json", R"({"frames": 5})")}, temp);
    EXPECT_NE(svg.find("ship\uFFFD\uFFFD"), std::string::npos);
}

}  // namespace
