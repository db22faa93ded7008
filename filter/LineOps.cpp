/*
 * Answers two questions about one line of the job: whether it starts with a given text, and what
 * its first decimal number is.
 */
#include "LineOps.hpp"

#include "DecimalText.hpp"

#include <cstring>

namespace orv {

bool hasPrefix(std::string_view line, const char* prefix) {
    if (!prefix) return false;
    std::size_t n = std::strlen(prefix);
    return n <= line.size() && std::memcmp(line.data(), prefix, n) == 0;
}

int32_t firstDecimalNumber(std::string_view line) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < line.size() && !isDigit(line[i]))
        ++i;
    if (i == line.size()) return kNoNumber;
    // Only the byte directly before the digits counts as a sign: "a -12 b" gives -12, but "- 12 b"
    // gives 12.
    bool negative = i > 0 && line[i - 1] == '-';
    orv::DecimalNumber number = orv::readDecimalNumber(line.substr(i), false, false);
    if (number.value > kNoNumber) return negative ? kNoNegativeNumber : kNoNumber;
    // number.end counts from the first digit, so i is added to compare it with the line's length.
    if (i + number.end == line.size()) return kNoNumber;
    return static_cast<int32_t>(negative ? -number.value : number.value);
}

} // namespace orv
