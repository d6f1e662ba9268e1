// "Did you mean ...?" for names typed on the command line: the known name nearest
// to a mistyped one, when it is near enough to be the one meant.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name nearest to `typed`, ignoring case and leading dashes, by edit distance
// (a letter added, dropped, changed, or two swapped). Near enough: a third of the
// letters at most; a word of one or two letters only when it differs in case alone
// ("-v" -> "-V"). Ties go to the earlier name.
std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names);
