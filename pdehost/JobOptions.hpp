#pragma once

#include "ErrorText.hpp"
#include "PPDView.hpp"
#include "PrintSettings.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// Escapes a word of a settings file: a backslash goes before white space,
// backslash and both quotes (splitOptionWords reads it back).
std::string escapeOptionWord(std::string_view text);

// Escapes a value of an option list for CUPS's option parser (what `lp -o`,
// `cupsfilter -o` and cupsParseOptions read): a backslash goes before every
// byte that the parser gives a meaning to — white space (space, tab, line
// feed, carriage return, vertical tab, form feed), backslash, both quotes and
// both braces (a value starting with `{` would be read as a collection that
// swallows every later option). Any other byte, non-UTF-8 ones included,
// passes as it is.
std::string escapeOptionValue(std::string_view value);

// Why a setting's name cannot be a name of an option list (the parser takes
// names as they are, up to white space or '='), or none.
ErrorText unwritableOptionName(std::string_view name);

// The job options as name and value: every print setting, then each PPD
// choice that is marked, differs from the PPD's default and has no setting of
// its own. A setting that cannot be passed to CUPS (see checkJobOptions) is
// left out.
using JobOption = std::pair<std::string, std::string>;
std::vector<JobOption> collectJobOptions(const PrintSettings& settings, const PPDView& ppd);
// The first setting that cannot be passed to CUPS: a name unwritableOptionName
// refuses, or a value holding a zero byte.
ErrorText checkJobOptions(const PrintSettings& settings);
// The job options as one option list, name=escaped value, separated by one space.
std::string flattenJobOptions(const PrintSettings& settings, const PPDView& ppd);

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
