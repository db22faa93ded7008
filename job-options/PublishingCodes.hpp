#pragma once

#include <cstdint>

// The publishing panel's codes that the filter reads, besides the cover mode
// bits (CoverMode.hpp): the values of "OxCovermodeRadioButtonState",
// "OxTransparencyinterleavingValue" and "OxPageinsertValue". Header only.
namespace orv {

// Which covers the user chose: the panel's two radio cells, or neither.
namespace coverChoice {
inline constexpr int32_t none = 0;
inline constexpr int32_t frontOnly = 1;
inline constexpr int32_t frontAndBack = 2;
} // namespace coverChoice

// What goes behind each body page; any other non-zero value is a blank one.
namespace interleaveMode {
inline constexpr int32_t off = 0;
inline constexpr int32_t blank = 1;
inline constexpr int32_t copy = 2;
} // namespace interleaveMode

// What an inserted sheet carries; the filter inserts nothing for another value.
namespace insertMode {
inline constexpr int32_t blankSheet = 0;
inline constexpr int32_t pageOnFront = 1;
inline constexpr int32_t pageOnBack = 2;
inline constexpr int32_t pagePair = 3; // the listed page and the one after it
} // namespace insertMode

} // namespace orv
