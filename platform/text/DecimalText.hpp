#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The one reader of decimal numbers in text, shared by the filter, the
// dialog layer, the panels and the host (see Utf8Text.hpp for how it is built).
namespace orv {

struct DecimalNumber {
    std::int64_t value = 0; // saturated at the 64-bit limits; 0 without digits
    std::size_t end = 0;    // offset just past the last digit read (0 without digits)
    bool hasDigits = false;
    bool overflowed = false; // the digits were beyond the 64-bit range
};

// Reads a number at the start of `text`: white space (the C locale's) when
// `skipSpace`, a '+' or '-' when `allowSign`, then the decimal digits up to
// the first other byte.
DecimalNumber readDecimalNumber(std::string_view text, bool skipSpace = true,
                                bool allowSign = true);

// The leading number as the C library's atoi family reads it (white space,
// sign, digits; 0 without digits), saturated to the type's range.
std::int64_t leadingInteger(std::string_view text);
std::int32_t leadingInteger32(std::string_view text);

// The text as a whole, when it is an optional '-' and decimal digits that fit
// 64 bits and nothing else.
std::optional<std::int64_t> wholeDecimalNumber(std::string_view text);

} // namespace orv
