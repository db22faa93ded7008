#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Finding page boundaries in the job's bytes. Comparisons ignore the letter
// case of ASCII letters; every other byte is compared as it is.

// Position of the first `needle` in `haystack` at or after `from`, or npos.
std::size_t findIgnoringCase(std::string_view haystack, std::string_view needle,
                             std::size_t from = 0);

// "%%Page: n n".
std::string pageMarker(int64_t ordinal);

// True when the text that follows "%%Page: " (at most its first 11 bytes are
// looked at) names the wanted ordinal: its second token, read as a decimal
// integer the way strtol reads it. "ii 2\n" and "2 2\r\n" match 2; "2 20" does not.
bool matchPage(std::string_view candidate, int64_t wanted);

// What to look for: an exact marker text and, for page markers, the ordinal
// that the fallback scan compares ("%%Tr" for the trailer has none).
struct MarkerTarget {
    std::string text;
    std::optional<int64_t> ordinal;
};

// The chunk being handled followed by the first bytes of the next one. A
// marker counts for this chunk only when it begins inside the chunk or at the
// first byte of the next (position <= chunkLength): a later one is left for
// the next pass, whose chunk begins with it.
struct SearchWindow {
    std::string_view text;
    std::size_t chunkLength = 0;
};

// First position at or after `from` where the target begins and that this
// chunk may act on: the exact text, else a "%%Page: " whose ordinal matches.
std::optional<std::size_t> locateMarker(const SearchWindow& window, const MarkerTarget& target,
                                        std::size_t from = 0);

} // namespace orv
