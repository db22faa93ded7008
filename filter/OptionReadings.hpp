#pragma once

#include "dictionary.hpp"

#include <cstdint>
#include <string_view>

namespace orv {

// The "integer" reading of an option value: leading white space, an optional
// sign, then digits up to the first non-digit; 0 without a number, saturated
// to 2147483647 or -2147483648 when it does not fit.
int32_t integerReading(std::string_view value);

// True when the reading saturated: the value stands for no usable number.
inline bool isSaturated(int32_t reading) {
    return reading == INT32_MAX || reading == INT32_MIN;
}

// The duplex modes, as the platform's duplex key numbers them.
namespace duplexMode {
inline constexpr int32_t unknown = 0;
inline constexpr int32_t oneSided = 1;
inline constexpr int32_t longEdge = 2;
inline constexpr int32_t shortEdge = 3;
} // namespace duplexMode

// The modes that get two-sided code; any other prints one-sided.
inline bool printsTwoSided(int32_t mode) {
    return mode == duplexMode::longEdge || mode == duplexMode::shortEdge;
}

// The duplex mode of a job (duplexMode; a number the key carries otherwise).
// The platform's duplex key first; when it is empty, CUPS's "sides", else the
// PPD's "Duplex", so that a job from `lp -o sides=...` keeps its setting.
int32_t duplexNumberFromOptions(const PrintTicketDictionary& options);

// The duplex mode a choice of the PPD's "Duplex" option stands for, 0 for a
// choice it does not know.
int32_t duplexNumberOfChoice(std::string_view choice);

// An option set with every key empty, for a converter run without options.
const PrintTicketDictionary& noOptions();

} // namespace orv
