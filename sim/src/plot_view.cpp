#include "sim/src/plot_view.h"

#include <algorithm>
#include <cmath>
#include <string_view>

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PlotLayout LayoutBelowTitle(size_t titleLines) {
    // The max comes before the subtraction because the count is unsigned: 0 and 1 lines both give
    // no drop, 3 lines give 46.
    double drop = layout::kTitleLine * static_cast<double>(std::max<size_t>(titleLines, 1) - 1);
    return {drop, {70, 56 + drop, 620, 520}, {70, 648 + drop, 620, 150}, {70, 850 + drop, 620, 84}};
}

View FitView(const std::vector<Point>& points, Box box) {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (Point p : points) {
        if (!Finite(p)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // With no finite point the extremes never moved, so the view centres on the origin.
    if (minX > maxX) minX = maxX = minY = maxY = 0;
    double spanX = maxX - minX, spanY = maxY - minY;
    // A zero span divides to infinity, which kMostScale caps, so a single point gets scale 20.
    double scale = std::min({(box.width - 2 * kFitInset) / spanX, (box.height - 2 * kFitInset) / spanY, kMostScale});
    // Spans beyond the doubles' range: anything finite and positive draws something.
    if (!(scale > 0) || !std::isfinite(scale)) scale = std::isfinite(spanX + spanY) ? kMostScale : 1e-300;
    // Halving before adding keeps the sum of two huge coordinates from overflowing.
    double centreX = minX / 2 + maxX / 2, centreY = minY / 2 + maxY / 2;
    return {box, centreX - box.width / scale / 2, centreY - box.height / scale / 2, scale};
}

double NiceStep(double span, int lines, double smallest) {
    double rough = span / lines;
    if (!(rough > 0) || !std::isfinite(rough)) return smallest;
    // Span 730 over 5 lines: rough is 146, power 100, and factor 2 is the first to reach it,
    // giving 200.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return std::max(smallest, factor * power);
    return std::max(smallest, 10 * power);
}

std::vector<double> Ticks(double min, double max, double step) {
    constexpr int kMostTicks = 200;
    std::vector<double> ticks;
    if (!std::isfinite(min) || !std::isfinite(max) || !(step > 0)) return ticks;
    double first = std::ceil(min / step);
    for (int i = 0; i < kMostTicks; ++i) {
        double tick = (first + i) * step;
        if (!(tick <= max) || (i > 0 && tick == ticks.back())) break;
        ticks.push_back(tick + 0.0);  // + 0.0 turns -0 into 0 for the labels
    }
    return ticks;
}

namespace {

constexpr std::string_view kReplacement = "\uFFFD";

// The length of the well-formed UTF-8 sequence at text[i] (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0, and its code point.
size_t WellFormedAt(const std::string& text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return code = lead, 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(k) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// Characters a drawn text does not hold: control characters other than tab and
// line ends (those XML refuses, and DEL and U+0080 to U+009F, which it only
// discourages), and the non-characters, U+FDD0 to U+FDEF and the last two of
// every plane (U+FFFE, U+1FFFF, ...).
bool AllowedInXml(char32_t code) {
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0x7F && code <= 0x9F) return false;
    if (code >= 0xFDD0 && code <= 0xFDEF) return false;
    return (code & 0xFFFE) != 0xFFFE;
}

}  // namespace

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = WellFormedAt(text, i, code);
        if (length == 0 || !AllowedInXml(code)) {
            escaped += kReplacement;  // a file name that is not UTF-8, a control character
            i += length == 0 ? 1 : length;
            continue;
        }
        switch (code) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped.append(text, i, length);
        }
        i += length;
    }
    return escaped;
}
