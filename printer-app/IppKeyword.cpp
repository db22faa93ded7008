/*
 * Turns a PPD keyword into hyphenated lower case in one pass, placing each hyphen by comparing the
 * kinds of neighbouring characters.
 */
#include "IppKeyword.hpp"

#include <cctype>

namespace orv {

std::string ippKeywordFor(std::string_view ppdKeyword) {
    std::string keyword;
    auto kind = [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return std::isdigit(u) ? 'd' : std::isupper(u) ? 'u' : std::islower(u) ? 'l' : 'o';
    };
    for (std::size_t i = 0; i < ppdKeyword.size(); ++i) {
        const char c = ppdKeyword[i];
        if (kind(c) == 'o') {
            // A run of separators gives one hyphen, and a leading run gives none.
            if (!keyword.empty() && keyword.back() != '-') keyword += '-';
            continue;
        }
        if (i > 0 && !keyword.empty() && keyword.back() != '-') {
            const char before = kind(ppdKeyword[i - 1]);
            const char now = kind(c);
            const bool wordStart = now == 'u' && before == 'l';
            // Digits split from letters on both sides: "A4Small" becomes "a-4-small".
            const bool numberEdge = (now == 'd') != (before == 'd') && before != 'o';
            // "ABCd": the last capital begins the next word.
            const bool acronymEnd = now == 'u' && before == 'u' && i + 1 < ppdKeyword.size() &&
                                    kind(ppdKeyword[i + 1]) == 'l';
            if (wordStart || numberEdge || acronymEnd) keyword += '-';
        }
        keyword += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A closing separator has left a hyphen with no word after it: "Tray (1)" reaches here as
    // "tray-1-" and ends as "tray-1".
    while (!keyword.empty() && keyword.back() == '-')
        keyword.pop_back();
    return keyword;
}

} // namespace orv
