#pragma once

#include <cstdint>

// The bits of the cover mode ("OxCoverModeValue"), which the publishing panel
// writes and the filter reads: which cover sides are printed and which blank
// covers are added. Header only, shared by both.
namespace coverMode {
inline constexpr int32_t frontOutside = 1;
inline constexpr int32_t frontInside = 2;
inline constexpr int32_t backOutside = 4;
inline constexpr int32_t backInside = 8;
inline constexpr int32_t blankFront = 16;
inline constexpr int32_t blankFrontAndBack = 32;

inline constexpr int32_t frontPrinted = frontOutside | frontInside;           // 3
inline constexpr int32_t backPrinted = backOutside | backInside;              // 12
inline constexpr int32_t printedSides = frontPrinted | backPrinted;           // 15
inline constexpr int32_t all = printedSides | blankFront | blankFrontAndBack; // 63
} // namespace coverMode

// The job spooling number of "ZRCollate=CustomBox": the job is kept in a box.
inline constexpr int32_t kCustomBoxSpooling = 7;
