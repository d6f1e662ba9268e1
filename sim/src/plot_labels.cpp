#include "sim/src/plot_labels.h"

#include <fmt/format.h>

namespace {

bool Intersect(const Box& a, const Box& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

std::string TextElement(const Box& box, double fontSize, const char* colour, const char* className, bool bold,
                        const std::string& text) {
    return fmt::format("<text class=\"{}\" x=\"{:.2f}\" y=\"{:.2f}\" font-size=\"{:g}\"{} fill=\"{}\" stroke=\"white\" "
                       "stroke-width=\"3\" paint-order=\"stroke\">{}</text>\n",
                       className, box.left, box.bottom() - fontSize * 0.25, fontSize, bold ? " font-weight=\"bold\"" : "",
                       colour, Escaped(text));
}

}  // namespace

double LabelPlacer::TextWidth(const std::string& text, double fontSize) {
    // Sans-serif digits and lower-case letters average a little under 0.6 em.
    return 0.6 * fontSize * static_cast<double>(text.size());
}

bool LabelPlacer::Overlaps(const Box& box) const {
    for (const Box& other : placed_)
        if (Intersect(box, other)) return true;
    return box.left < area_.left || box.right() > area_.right() || box.top < area_.top || box.bottom() > area_.bottom();
}

std::optional<Box> LabelPlacer::FreeBox(Point at, double width, double height, int attempts) const {
    // Right, left, above, below the mark, then further out up and down.
    const Point offsets[] = {{10, -height / 2}, {-10 - width, -height / 2}, {-width / 2, -10 - height}, {-width / 2, 10},
                             {10, -height * 1.6}, {10, height * 0.6}, {-10 - width, -height * 1.6}, {-10 - width, height * 0.6}};
    for (int i = 0; i < attempts && i < 8; ++i) {
        Box box{at.x + offsets[i].x, at.y + offsets[i].y, width, height};
        if (!Overlaps(box)) return box;
    }
    for (int step = 2; step < attempts; ++step) {
        double shift = height * step * (step % 2 == 0 ? 1 : -1) / 2;
        Box box{at.x + 10, at.y - height / 2 + shift, width, height};
        if (!Overlaps(box)) return box;
    }
    return std::nullopt;
}

std::string LabelPlacer::Place(Point at, const std::string& text, const char* colour, const char* className) {
    constexpr double kSize = 12;
    double width = TextWidth(text, kSize) * 1.08;  // bold
    std::optional<Box> box = FreeBox(at, width, kSize + 3, 24);
    Box chosen = box ? *box : Box{at.x + 10, at.y - (kSize + 3) / 2, width, kSize + 3};
    placed_.push_back(chosen);
    return TextElement(chosen, kSize, colour, className, true, text);
}

std::optional<std::string> LabelPlacer::TryPlace(Point at, const std::string& text, const char* colour, const char* className,
                                                 double fontSize) {
    std::optional<Box> box = FreeBox(at, TextWidth(text, fontSize), fontSize + 2, 8);
    if (!box) return std::nullopt;
    placed_.push_back(*box);
    return TextElement(*box, fontSize, colour, className, false, text);
}

void LabelPlacer::Reserve(Point at, double radius) { placed_.push_back({at.x - radius, at.y - radius, 2 * radius, 2 * radius}); }
