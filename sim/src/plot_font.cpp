#include "sim/src/plot_font.h"

#include <algorithm>

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The code point starting at text[i], and where the next one starts. A malformed
// byte stands for itself, one byte long.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xE2 is 1110 0010, so three bytes. Zero
    // marks a byte that cannot lead, such as a continuation byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // For three bytes the mask is 0x7F >> 3 = 0x0F, so E2 80 A6 gives 2, then 0x80, then 0x2026.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

double EmOf(char32_t code, std::span<const GlyphWidth> table) {
    auto found = std::lower_bound(table.begin(), table.end(), code, [](const GlyphWidth& g, char32_t c) { return g.code < c; });
    // The search stops at the first code not below the wanted one, which may be a larger one,
    // hence the second test.
    return found != table.end() && found->code == code ? found->em : 1.0;
}

// The longest start of `text` that fits in `width` with an ellipsis after it
// (blanks before the ellipsis dropped). One pass: a start's width is the sum of
// its characters', so it grows with every character.
std::string CutToFit(std::string_view text, double width, double fontSize, bool bold) {
    if (TextWidth(text, fontSize, bold) <= width) return std::string(text);
    std::span<const GlyphWidth> table = GlyphWidths(bold);
    const double ellipsisEm = TextWidth(kEllipsis, 1, bold);
    double em = 0;
    size_t kept = 0;  // bytes of the longest start without trailing blanks that fits
    for (size_t i = 0; i < text.size();) {
        const bool blank = text[i] == ' ';
        em += EmOf(NextCodePoint(text, i), table);
        if (blank) continue;
        if ((em + ellipsisEm) * fontSize > width) break;
        kept = i;
    }
    return std::string(text.substr(0, kept)) + std::string(kEllipsis);
}

}  // namespace

double TextWidth(std::string_view text, double fontSize, bool bold) {
    std::span<const GlyphWidth> table = GlyphWidths(bold);
    double em = 0;
    for (size_t i = 0; i < text.size();) em += EmOf(NextCodePoint(text, i), table);
    return em * fontSize;
}

std::vector<std::string> WrapText(std::string_view text, double width, double fontSize, bool bold, size_t mostLines) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at <= text.size();) {
        // Without a further space the end is the text's size, and at = size + 1 then ends the
        // loop. Runs of spaces give no empty words.
        size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> lines;
    std::string current;
    size_t w = 0;
    while (w < words.size()) {
        std::string joined = current.empty() ? std::string(words[w]) : current + " " + std::string(words[w]);
        if (TextWidth(joined, fontSize, bold) <= width) {
            current = std::move(joined);
            ++w;
        } else if (!current.empty()) {
            lines.push_back(std::move(current));  // the word starts the next line
            current.clear();
        } else {
            lines.push_back(CutToFit(words[w++], width, fontSize, bold));
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    if (mostLines > 0 && lines.size() > mostLines) {
        // The surplus lines are joined back on, so that the cut keeps as much of them as the last
        // line can hold. A mostLines of 0 means no limit.
        std::string last = lines[mostLines - 1];
        for (size_t k = mostLines; k < lines.size(); ++k) last += " " + lines[k];
        lines.resize(mostLines);
        lines.back() = CutToFit(last, width, fontSize, bold);
    }
    return lines;
}
