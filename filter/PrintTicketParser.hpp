#pragma once

#include "dictionary.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// Reads the filter's options argument: name=value words separated by spaces,
// where a backslash makes the next byte part of the word. Works on bytes, so
// a stray non-UTF-8 byte in one value cannot cost the other options.
class PrintTicketParser {
  public:
    struct Range {
        std::size_t location = 0;
        std::size_t length = 0;
        bool operator==(const Range&) const = default;
    };

    // Records the first non-empty value of each known key. False only when
    // the argument or the dictionary is missing.
    static bool parseAndRecordInside(const char* argument, PrintTicketDictionary* dictionary);

    static Range nextTokenRangeFromStartingFromTheEndOf(std::string_view text, Range previous);
    static std::string_view variableNameFromToken(std::string_view token);
    static std::optional<std::string_view> variableValueFromToken(std::string_view token);
    // A word without a value: a PPD Boolean option's name stands for "True",
    // "no" and the name for "False"; any other word has no value.
    static std::pair<std::string_view, std::optional<std::string_view>>
    booleanWord(std::string_view word);
};

// The watermark text's clean-up: each backslash-space becomes one space.
std::string cleanUpPrintTicketString(std::string_view text);

} // namespace orv
