/*
 * Finds page comments and other markers in a window of PostScript text, ignoring ASCII case. A
 * search first looks for the marker's full text; if that is absent and the target has an ordinal,
 * it walks the page comments and compares the second token of each with that ordinal. Offsets
 * returned count from the start of the window, not from `from`.
 */
#include "PageMarkers.hpp"

#include <cstring>

namespace orv {

namespace {

constexpr std::string_view kPagePrefix = "%%Page: ";
constexpr std::size_t kCandidateLength = 11;

unsigned char lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Reads b.size() bytes at `a` without a bound of its own, so the caller must ensure that many
// remain.
bool equalIgnoringCase(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isCSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::size_t findIgnoringCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    // Testing `from` first keeps the unsigned subtraction from wrapping, and passing both tests
    // means at least one start fits.
    if (from >= haystack.size() || haystack.size() - from < needle.size())
        return std::string_view::npos;
    const char* base = haystack.data();
    const char* last = base + haystack.size() - needle.size(); // last possible start
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    // A first byte that is not a letter has only one form, so an exact byte search misses nothing;
    // a letter needs the slower loop below.
    if (!isLetter(first)) {
        // Every marker starts with '%': let memchr skip the page text.
        const char* at = base + from;
        while (at <= last) {
            const void* hit = std::memchr(at, first, static_cast<std::size_t>(last - at) + 1);
            if (!hit) break;
            at = static_cast<const char*>(hit);
            if (equalIgnoringCase(at + 1, needle.substr(1)))
                return static_cast<std::size_t>(at - base);
            ++at;
        }
        return std::string_view::npos;
    }
    for (const char* at = base + from; at <= last; ++at)
        if (equalIgnoringCase(at, needle)) return static_cast<std::size_t>(at - base);
    return std::string_view::npos;
}

// Label and ordinal are both the given number: 3 gives "%%Page: 3 3".
std::string pageMarker(int64_t ordinal) {
    std::string number = std::to_string(ordinal);
    return std::string(kPagePrefix) + number + " " + number;
}

// Takes the text behind the page prefix and compares its second token with `wanted`: in "(3) 3"
// the label "(3)" is passed over and 3 is compared. Without a second token there is no match.
bool matchPage(std::string_view candidate, int64_t wanted) {
    candidate = candidate.substr(0, kCandidateLength);
    // Tokens as strtok finds them: the first ends at a space, the second at a
    // space or a line feed.
    std::size_t i = 0;
    while (i < candidate.size() && candidate[i] == ' ')
        ++i;
    if (i == candidate.size()) return false;
    while (i < candidate.size() && candidate[i] != ' ')
        ++i;
    while (i < candidate.size() && (candidate[i] == ' ' || candidate[i] == '\n'))
        ++i;
    if (i == candidate.size()) return false;
    std::size_t end = i;
    while (end < candidate.size() && candidate[end] != ' ' && candidate[end] != '\n')
        ++end;
    std::string_view token = candidate.substr(i, end - i);

    // The number is read as white space, an optional sign, then digits; whatever follows is
    // ignored, so "3\r" still gives 3. A token without digits counts as 0.
    std::size_t k = 0;
    while (k < token.size() && isCSpace(static_cast<unsigned char>(token[k])))
        ++k;
    bool negative = false;
    if (k < token.size() && (token[k] == '+' || token[k] == '-')) negative = token[k++] == '-';
    int64_t value = 0;
    for (; k < token.size() && token[k] >= '0' && token[k] <= '9'; ++k) {
        value = value * 10 + (token[k] - '0');
        // Checked after every digit, so the next multiplication by ten cannot overflow.
        if (value > (int64_t{1} << 40)) return false; // far beyond any page number
    }
    return (negative ? -value : value) == wanted;
}

std::optional<std::size_t> locateMarker(const SearchWindow& window, const MarkerTarget& target,
                                        std::size_t from) {
    std::size_t at = findIgnoringCase(window.text, target.text, from);
    if (at == std::string_view::npos && target.ordinal) {
        // Labels that differ from the ordinal ("%%Page: (3) 3", "%%Page: iii 3").
        for (std::size_t scan = findIgnoringCase(window.text, kPagePrefix, from);
             scan != std::string_view::npos && scan <= window.chunkLength;
             scan = findIgnoringCase(window.text, kPagePrefix, scan + 1)) {
            if (matchPage(window.text.substr(scan + kPagePrefix.size()), *target.ordinal)) {
                at = scan;
                break;
            }
        }
    }
    // A marker may start exactly at chunkLength; one that starts later is not reported, even
    // though the window's text contains it.
    if (at == std::string_view::npos || at > window.chunkLength) return std::nullopt;
    return at;
}

} // namespace orv
