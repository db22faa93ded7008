#pragma once

#include <string_view>

namespace orv {

// The job option that carries the list.
inline constexpr std::string_view kPageRangesOption = "page-ranges";

// A page range list as CUPS's `page-ranges` option takes it: ranges "N",
// "N-M" (N <= M) or "N-" (to the end), pages from 1, separated by commas,
// with no spaces. Anything else is refused before it reaches the queue,
// where a bad list would print every page or none.
bool isValidPageRanges(std::string_view ranges);

} // namespace orv
