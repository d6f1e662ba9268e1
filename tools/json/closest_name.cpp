/*
 * Picks a suggestion for a misspelt name by folding both texts to lowercase code points and
 * measuring the edit distance between them. The allowance grows with the length of the written
 * text, and a tie yields no suggestion.
 */
#include "tools/json/closest_name.h"

#include <algorithm>

namespace {

// UTF-8 to code points, ASCII letters lowered; a stray byte stands for itself.
std::u32string Folded(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, so the loop below never
        // reads past it.
        if (i + length > text.size()) length = 1;
        // The mask strips the length bits from the lead: for C3 A9, C3 & 1F gives 3, and 3 << 6 |
        // 29 gives E9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(point >= 'A' && point <= 'Z' ? point - 'A' + 'a' : point);
        i += length;
    }
    return out;
}

// Edits from a to b, a swap of neighbours counting as one (optimal string alignment).
size_t Distance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Turns "ab" into "ba" for 1 instead of 2. The index tests come first because d[i -
            // 2][j - 2] needs two characters on both sides.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string ClosestName(std::string_view written, const std::vector<std::string_view>& names) {
    const std::u32string folded = Folded(written);
    // Long texts are no misspelt names; this also bounds the work.
    if (folded.size() > 64) return "";
    const size_t allowed = folded.size() >= 6 ? 2 : folded.size() >= 3 ? 1 : 0;
    // Starting one above the allowance means a name that far away can only set the tie flag, which
    // the next closer name clears.
    size_t best = allowed + 1;
    std::string_view closest;
    bool tied = false;
    for (std::string_view name : names) {
        size_t distance = Distance(folded, Folded(name));
        // Distances 2, 2, 1 end with the third name and no tie. A name listed twice ties with
        // itself.
        if (distance < best) best = distance, closest = name, tied = false;
        else if (distance == best) tied = true;
    }
    return best <= allowed && !tied ? std::string(closest) : "";
}
