// Text for a terminal: paragraphs wrapped to lines of at most 100 characters.
#pragma once
#include <stddef.h>

#include <string>

// Characters as a terminal shows them: UTF-8 sequences (², °) count as one.
size_t ShownWidth(const std::string& text);

// The text wrapped at spaces to lines of at most 100 characters, the first
// after `first`, the others after `next`; it ends with a line break.
std::string WrappedLines(const std::string& first, const std::string& next, const std::string& text);
