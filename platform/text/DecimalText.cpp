/*
 * Reads decimal digits into an unsigned magnitude that saturates instead of wrapping, then applies
 * the sign. The other readers build on readDecimalNumber: the leading ones ignore what follows the
 * digits, while wholeDecimalNumber refuses it.
 */
#include "DecimalText.hpp"

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// The range from tab to carriage return also covers newline, vertical tab and form feed.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

DecimalNumber readDecimalNumber(std::string_view text, bool skipSpace, bool allowSign) {
    // This is 2^63, the magnitude of the lowest 64-bit value and one more than the highest.
    constexpr std::uint64_t kMagnitudeLimit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    DecimalNumber number;
    std::size_t i = 0;
    if (skipSpace)
        while (i < text.size() && isSpace(text[i]))
            ++i;
    bool negative = false;
    // A sign without digits still yields 0, with hasDigits false and end 0.
    if (allowSign && i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number.hasDigits = true;
        number.end = i + 1;
        // Tests before multiplying, so nothing wraps. After 922337203685477580, a digit 8 gives
        // exactly the limit and passes; a 9 lowers the bound to 922337203685477579 and overflows.
        if (magnitude > (kMagnitudeLimit - static_cast<std::uint64_t>(text[i] - '0')) / 10) {
            number.overflowed = true;
            magnitude = kMagnitudeLimit; // keeps reading the digits, saturated
        } else {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
    }
    if (!negative && magnitude == kMagnitudeLimit) {
        number.overflowed = true;
        number.value = std::numeric_limits<std::int64_t>::max();
    } else if (negative) {
        // The limit itself has no positive 64-bit form to negate, so the minimum is given
        // directly.
        number.value = magnitude == kMagnitudeLimit ? std::numeric_limits<std::int64_t>::min()
                                                    : -static_cast<std::int64_t>(magnitude);
    } else {
        number.value = static_cast<std::int64_t>(magnitude);
    }
    return number;
}

std::int64_t leadingInteger(std::string_view text) {
    return readDecimalNumber(text).value;
}

// Clamps rather than cuts off bits: "3000000000" gives 2147483647.
std::int32_t leadingInteger32(std::string_view text) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(leadingInteger(text), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::int64_t> wholeDecimalNumber(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    DecimalNumber number = readDecimalNumber(negative ? text.substr(1) : text, false, false);
    // The stripped minus is counted back in: for "-42" end is 2, plus 1 makes the full size 3.
    // "42x" fails here because end stops at 2.
    if (!number.hasDigits || number.overflowed || number.end + negative != text.size())
        return std::nullopt;
    return negative ? -number.value : number.value;
}

} // namespace orv
