#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// The integer value of a text as account IDs are sorted by it: leading white
// space skipped, an optional sign, then the decimal digits that follow; 0 when
// there are none; saturated to the signed 64-bit range.
std::int64_t longLongValueOfText(std::string_view text);

// Compares two texts by that integer value: -1, 0 or 1. So "7" and "007" sort
// as equal, and "9" before "10".
int compareAsInteger(std::string_view receiver, std::string_view other);

// Compares two texts ignoring the case of ASCII letters: -1, 0 or 1. Bytes
// beyond ASCII compare by their value.
int caseInsensitiveCompare(std::string_view receiver, std::string_view other);

} // namespace orv
