#include "sim/src/plot_labels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "sim/src/plot_font.h"

namespace {

constexpr double kLabelSize = 12;
constexpr double kGap = 10;       // between a mark and its label
constexpr int kFartherRings = 40; // how far out a label that must show is looked for
constexpr double kMostLabelWidth = 280;  // longer labels wrap
constexpr size_t kMostLabelLines = 6;

bool Intersect(const Box& a, const Box& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The lines inside their box: the box is each line's advance plus its white halo,
// from the tallest letters to the deepest descenders, line under line.
std::string TextElements(const Box& box, double fontSize, const std::string& colour, const char* className, bool bold,
                         const std::vector<std::string>& lines) {
    std::string elements;
    double lineHeight = box.height / static_cast<double>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        elements += fmt::format("<text class=\"{}\" x=\"{:.2f}\" y=\"{:.2f}\" font-size=\"{:g}\"{} fill=\"{}\" stroke=\"white\" "
                                "stroke-width=\"3\" paint-order=\"stroke\">{}</text>\n",
                                className, box.left + 1, box.top + lineHeight * static_cast<double>(i + 1) - 1.5 - kFontDescent * fontSize,
                                fontSize, bold ? " font-weight=\"bold\"" : "", colour, Escaped(lines[i]));
    return elements;
}

// The point of the box nearest to p.
Point Nearest(const Box& box, Point p) { return {std::clamp(p.x, box.left, box.right()), std::clamp(p.y, box.top, box.bottom())}; }

}  // namespace

bool LabelPlacer::Free(const Box& box) const {
    if (box.left < area_.left || box.right() > area_.right() || box.top < area_.top || box.bottom() > area_.bottom()) return false;
    return std::none_of(placed_.begin(), placed_.end(), [&](const Box& other) { return Intersect(box, other); });
}

std::optional<Box> LabelPlacer::NearBox(Point at, double width, double height) const {
    // Right, left, above, below the mark, then a little higher and lower on each side.
    const Point offsets[] = {{kGap, -height / 2},        {-kGap - width, -height / 2}, {-width / 2, -kGap - height},
                             {-width / 2, kGap},         {kGap, -height * 1.6},        {kGap, height * 0.6},
                             {-kGap - width, -height * 1.6}, {-kGap - width, height * 0.6}};
    for (Point offset : offsets) {
        Box box{at.x + offset.x, at.y + offset.y, width, height};
        if (Free(box)) return box;
    }
    return std::nullopt;
}

std::optional<Box> LabelPlacer::FartherBox(Point at, double width, double height) const {
    // Rings around the mark, one line higher or lower and a little to the side per ring.
    for (int ring = 1; ring <= kFartherRings; ++ring) {
        double dy = ring * (height + 2), dx = ring * 12.0;
        const Point offsets[] = {{kGap, -height / 2 - dy},           {kGap, -height / 2 + dy},
                                 {-kGap - width, -height / 2 - dy},  {-kGap - width, -height / 2 + dy},
                                 {kGap + dx, -height / 2},           {-kGap - width - dx, -height / 2},
                                 {kGap + dx, -height / 2 - dy},      {kGap + dx, -height / 2 + dy},
                                 {-kGap - width - dx, -height / 2 - dy}, {-kGap - width - dx, -height / 2 + dy}};
        for (Point offset : offsets) {
            Box box{at.x + offset.x, at.y + offset.y, width, height};
            if (Free(box)) return box;
        }
    }
    return std::nullopt;
}

std::string LabelPlacer::Place(Point at, const std::string& text, const std::string& colour, const char* className) {
    std::vector<std::string> lines = WrapText(text, kMostLabelWidth, kLabelSize, true, kMostLabelLines);
    double width = 0;
    for (const std::string& line : lines) width = std::max(width, TextWidth(line, kLabelSize, true) + 2);
    double height = (kLabelSize + 3) * static_cast<double>(lines.size());
    std::optional<Box> box = NearBox(at, width, height);
    std::string leader;
    if (!box && (box = FartherBox(at, width, height))) {
        Point end = Nearest(*box, at);
        leader = fmt::format("<line class=\"leader\" x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\" "
                             "stroke-width=\"1\" stroke-opacity=\"0.7\"/>\n",
                             at.x, at.y, end.x, end.y, colour);
    }
    // Nowhere free at all (a box crowded with labels): inside the box all the same.
    Box chosen = box ? *box
                     : Box{std::clamp(at.x + kGap, area_.left, std::max(area_.left, area_.right() - width)),
                           std::clamp(at.y - height / 2, area_.top, std::max(area_.top, area_.bottom() - height)), width, height};
    placed_.push_back(chosen);
    return leader + TextElements(chosen, kLabelSize, colour, className, true, lines);
}

std::optional<std::string> LabelPlacer::TryPlace(Point at, const std::string& text, const std::string& colour, const char* className,
                                                 double fontSize) {
    std::optional<Box> box = NearBox(at, TextWidth(text, fontSize) + 2, fontSize + 2);
    if (!box) return std::nullopt;
    placed_.push_back(*box);
    return TextElements(*box, fontSize, colour, className, false, {text});
}

void LabelPlacer::Reserve(Point at, double radius) { placed_.push_back({at.x - radius, at.y - radius, 2 * radius, 2 * radius}); }
