#pragma once

#include <string_view>
#include <vector>

// Positions of `texts` in ascending or descending order of their case-folded forms (see
// CompareIgnoringCase); equal texts keep their positions' order either way.
std::vector<int> OrderIgnoringCase(const std::vector<std::string_view>& texts, bool descending);
