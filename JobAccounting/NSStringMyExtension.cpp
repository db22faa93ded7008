/*
 * Compares texts either by the number they start with or by their letters without regard to ASCII
 * case. Both comparisons answer -1, 0 or 1 through threeWay.
 */
#include "NSStringMyExtension.hpp"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

bool isWhiteSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

unsigned char lowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

template <class T> int threeWay(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// Reading stops at the first character that is no digit, so "12ab" gives 12 and a text without
// leading digits gives 0.
std::int64_t longLongValueOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate towards the sign so that the most negative value fits too.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (negative) {
            if (value < (kMin + digit) / 10) return kMin;
            value = value * 10 - digit;
        } else {
            // Testing before multiplying avoids signed overflow: 9223372036854775807 still fits,
            // while a last digit of 8 returns kMax.
            if (value > (kMax - digit) / 10) return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}

// Leading zeros do not count, so "007" and "7" compare as equal.
int compareAsInteger(std::string_view receiver, std::string_view other) {
    return threeWay(longLongValueOfText(receiver), longLongValueOfText(other));
}

int caseInsensitiveCompare(std::string_view receiver, std::string_view other) {
    std::size_t n = std::min(receiver.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a = lowerAscii(static_cast<unsigned char>(receiver[i]));
        unsigned char b = lowerAscii(static_cast<unsigned char>(other[i]));
        if (a != b) return threeWay(a, b);
    }
    // When one text is the start of the other, the shorter comes first: "ab" precedes "ABC".
    return threeWay(receiver.size(), other.size());
}

} // namespace orv
