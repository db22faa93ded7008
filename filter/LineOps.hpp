#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// A line as the reader hands it out: its bytes with their terminator (LF, CR
// or CR LF), followed by one added zero byte that is counted in its length.
using Line = std::string;

// The line as a zero-terminated C string.
inline const char* cstring(const Line& line) {
    return line.c_str();
}

// True when the line's first bytes are `prefix`; false for no prefix or one
// longer than the line (zero byte included).
bool hasPrefix(std::string_view line, const char* prefix);

// The first decimal number in the line, negative with a '-' right before its
// first digit. 2147483647 (or -2147483648 for a negative overflow) when there
// is none, it overflows, or its digits run to the end of the bytes.
int32_t firstDecimalNumber(std::string_view line);

inline constexpr int32_t kNoNumber = 2147483647;
inline constexpr int32_t kNoNegativeNumber = -2147483647 - 1;

} // namespace orv
