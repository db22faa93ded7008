#pragma once

#include "PrintSettings.hpp"

#include <cups/ppd.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Escapes a word of an option list: a backslash goes before space, tab,
// newline, backslash and both quotes, as the spooler escapes what `lp -o`
// gives and as the filter's option parser reads.
std::string escapeOptionWord(std::string_view text);

// The job options: every print setting as name=value, then each PPD choice
// that is marked, differs from the PPD's default and has no setting of its
// own; words separated by one space.
std::string flattenJobOptions(const PrintSettings& settings, ppd_file_t* ppd);

// Splits text into words at unescaped white space; a backslash makes the next
// byte part of the word. A word that starts a line with '#' begins a comment
// that runs to the end of the line.
struct OptionWord {
    std::string text; // escapes removed
    std::string name; // before the first unescaped '='
    std::optional<std::string> value;
    int line = 0;
};
std::vector<OptionWord> splitOptionWords(std::string_view text);

} // namespace orv
