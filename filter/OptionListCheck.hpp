#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// CUPS's own filters, which run before this one (pstops), read the option
// list with cupsParseOptions: there a value that opens with a quote runs to
// the next quote of its kind, wherever it is. cupsd escapes quotes in the
// list, cupsfilter does not: a value that opens with an unescaped quote not
// closed within its own word has made them read the options after it as part
// of it, and lay the job out without them (a private job loses its hold).
//
// The name of the first such option in the options argument, or none.
std::optional<std::string> optionSwallowingTheRest(std::string_view argument);

} // namespace orv
