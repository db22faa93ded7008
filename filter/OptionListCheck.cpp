/*
 * Splits the option list into words at unescaped spaces and stops at the first one whose value
 * opens with a quote that the same word does not close.
 */
#include "OptionListCheck.hpp"

namespace orv {

std::optional<std::string> optionSwallowingTheRest(std::string_view argument) {
    std::size_t i = 0;
    while (i < argument.size()) {
        // One word: up to the next unescaped space.
        const std::size_t start = i;
        std::size_t equals = std::string_view::npos;
        while (i < argument.size() && argument[i] != ' ') {
            if (argument[i] == '\\') {
                i += 2;
                continue;
            }
            if (argument[i] == '=' && equals == std::string_view::npos) equals = i;
            ++i;
        }
        // A backslash as the last byte takes i one past the size, so the end is clamped.
        const std::size_t end = std::min(i, argument.size());
        ++i;
        if (equals == std::string_view::npos || equals + 1 >= end) continue;
        const char quote = argument[equals + 1];
        if (quote != '\'' && quote != '"') continue;
        bool closed = false;
        for (std::size_t k = equals + 2; k < end && !closed; ++k) {
            if (argument[k] == '\\')
                ++k;
            else
                closed = argument[k] == quote;
        }
        // With a='b c=d the first word ends at 4, equals is 1 and no second quote follows, so a is
        // returned.
        if (!closed) return std::string(argument.substr(start, equals - start));
    }
    return std::nullopt;
}

} // namespace orv
