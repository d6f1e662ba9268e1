#include "sim/src/table_columns.h"

#include <algorithm>

#include "sim/src/wrapped_lines.h"

namespace {

// "up, down, left": the names as the help shows them.
std::string ShownNames(const char* names) {
    std::string shown;
    for (const char* c = names; *c != '\0'; ++c) shown += *c == ',' ? std::string(", ") : std::string(1, *c);
    return shown;
}

// Names wider than this get a line of their own, with what they hold under them.
constexpr size_t kWidestAligned = 16;

}  // namespace

std::string HeaderLine(std::span<const TableColumns> columns) {
    std::string line;
    for (const TableColumns& column : columns) line += (line.empty() ? "" : ",") + std::string(column.names);
    return line;
}

std::string ColumnsHelp(const std::string& title, std::span<const TableColumns> columns) {
    size_t width = 0;
    for (const TableColumns& column : columns)
        if (ShownWidth(ShownNames(column.names)) <= kWidestAligned) width = std::max(width, ShownWidth(ShownNames(column.names)));
    const std::string indent(2 + width + 2, ' ');
    std::string text = title + "\n";
    for (const TableColumns& column : columns) {
        std::string names = ShownNames(column.names);
        if (ShownWidth(names) > width) {
            text += "  " + names + "\n" + WrappedLines(indent, indent, column.holds);
            continue;
        }
        text += WrappedLines("  " + names + std::string(width - ShownWidth(names) + 2, ' '), indent, column.holds);
    }
    return text;
}
