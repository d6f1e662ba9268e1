/*
 * Finds the known name nearest to a mistyped one: both sides are folded to bare lower case, a
 * table of edit distances is filled for each candidate, and the smallest distance within the
 * allowance wins.
 */
#include "sim/src/closest_name.h"

#include <algorithm>

namespace {

std::string Folded(std::string_view name) {
    // A name of dashes alone finds no other character; the minimum then strips it whole, leaving
    // an empty word.
    name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
    std::string folded(name);
    for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return folded;
}

// Optimal string alignment distance: insertions, deletions, substitutions and
// swaps of two neighbours each count 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names) {
    const std::string word = Folded(typed);
    // Command lines are short; a long argument is no mistyped name.
    if (word.empty() || word.size() > 64) return std::nullopt;
    // Integer division: 3 to 5 letters allow one edit, 6 to 8 allow two.
    const size_t allowed = word.size() < 3 ? 0 : std::max<size_t>(1, word.size() / 3);
    std::optional<std::string> best;
    size_t bestDistance = allowed + 1;
    for (const std::string& name : names) {
        size_t distance = EditDistance(word, Folded(name));
        // Strictly less, so a tie keeps the earlier name, returned in its own spelling, dashes
        // included.
        if (distance < bestDistance) best = name, bestDistance = distance;
    }
    return best;
}
