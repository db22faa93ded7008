/*
 * Steps over whole characters, a lead byte with its continuation bytes, and stops before either
 * limit would be passed.
 */
#include "Utf8.hpp"

namespace orv {

std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxCharacters,
                                        std::size_t maxBytes) {
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < maxCharacters) {
        std::size_t next = end + 1;
        while (next < text.size() && isUtf8Continuation(text[next]))
            ++next;
        // With maxBytes 4, characters of 1, 2 and 3 bytes end at 3.
        if (next > maxBytes) break;
        end = next;
        ++characters;
    }
    return text.substr(0, end);
}

} // namespace orv
