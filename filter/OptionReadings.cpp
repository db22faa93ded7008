/*
 * Turns option texts into numbers; the duplex mode comes from the first non-empty of three keys,
 * and a text that cannot be read gives 0 rather than an error.
 */
#include "OptionReadings.hpp"

#include <climits>

namespace orv {

int32_t integerReading(std::string_view value) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < value.size() && isSpace(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    int64_t magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        // Stopping here keeps a long run of digits from overflowing 64 bits, yet lets -2147483648
        // be read exactly: 99999999999 stops at 9999999999 and saturates.
        if (magnitude > int64_t{INT32_MAX} + 1) break;
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX) return INT32_MAX;
    if (result < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(result);
}

int32_t duplexNumberFromOptions(const PrintTicketDictionary& options) {
    const std::string& platform = options.value(key::duplexing);
    // A non-empty key decides even when it holds no number: abc reads as 0, unknown, and sides is
    // not consulted.
    if (!platform.empty()) return integerReading(platform);
    const std::string& sides = options.value(key::sides);
    if (!sides.empty()) {
        if (sides == "two-sided-long-edge") return duplexMode::longEdge;
        if (sides == "two-sided-short-edge") return duplexMode::shortEdge;
        return sides == "one-sided" ? duplexMode::oneSided : duplexMode::unknown;
    }
    return duplexNumberOfChoice(options.value(key::duplex));
}

int32_t duplexNumberOfChoice(std::string_view choice) {
    if (choice == "DuplexNoTumble") return duplexMode::longEdge;
    if (choice == "DuplexTumble") return duplexMode::shortEdge;
    // An empty choice gives unknown, not oneSided.
    return choice == "None" ? duplexMode::oneSided : duplexMode::unknown;
}

const PrintTicketDictionary& noOptions() {
    // Built once, on the first call, so the returned reference outlives the call.
    static const PrintTicketDictionary empty;
    return empty;
}

} // namespace orv
