// How long a text is in the plots' font, so that labels, titles and legends can be
// placed and wrapped to fit: DejaVu Sans, the first font the plots ask for and the
// widest of those they name, so a viewer that falls back to a narrower one only
// gains room. Widths are the font's own advances; kerning only narrows a text.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GlyphWidth {
    char32_t code;
    float em;
};
// The table sorted by code point (sim/src/plot_font_widths.cpp, generated).
std::span<const GlyphWidth> GlyphWidths(bool bold);

// Above and below the baseline, in em: the tallest letters and the deepest descenders.
constexpr double kFontAscent = 0.76;
constexpr double kFontDescent = 0.24;

// Canvas width of a UTF-8 text at a font size; a character the table lacks counts
// as a full em, as wide as any.
double TextWidth(std::string_view text, double fontSize, bool bold = false);

// The text broken at spaces into lines no wider than `width`; a word longer than
// a line is cut, with an ellipsis, to fit. At most `mostLines` lines: the last one
// that would not fit ends in an ellipsis.
std::vector<std::string> WrapText(std::string_view text, double width, double fontSize, bool bold, size_t mostLines = 100);
