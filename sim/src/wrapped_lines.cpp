/*
 * Breaks text at spaces, measuring in code points rather than bytes.
 */
#include "sim/src/wrapped_lines.h"

size_t ShownWidth(const std::string& text) {
    size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted: ° is C2 B0 and counts once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

std::string WrappedLines(const std::string& first, const std::string& next, const std::string& text) {
    constexpr size_t kWidth = 100;
    std::string out = first, line;
    for (size_t start = 0; start < text.size();) {
        size_t space = text.find(' ', start);
        std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        start = space == std::string::npos ? text.size() : space + 1;
        // Words are never split: one longer than the limit gets a line to itself.
        if (!line.empty() && ShownWidth(next) + ShownWidth(line) + 1 + ShownWidth(word) > kWidth) {
            out += line + "\n" + next;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line + "\n";
}
