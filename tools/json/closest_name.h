// The name an author most likely meant by a misspelt one, for "did you mean X?".
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The one known name closest to `written`: equal but for case, or within a small
// number of edits (a character inserted, deleted, replaced, or two neighbours
// swapped: at most 1 for names of 3 to 5 characters, 2 from 6 on, none below 3),
// compared without case, in Unicode characters. Empty when no name is that close,
// or when two are equally close.
std::string ClosestName(std::string_view written, const std::vector<std::string_view>& names);
