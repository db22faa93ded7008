#pragma once

namespace orv {

// The cover-mode value the panel stores in "OxCoverModeValue" and the filter
// reads: the printed sides of the covers, or one of the blank-cover values
// when no side is printed.
inline constexpr int kCoverFrontOutside = 1;
inline constexpr int kCoverFrontInside = 2;
inline constexpr int kCoverBackOutside = 4;
inline constexpr int kCoverBackInside = 8;
inline constexpr int kCoverBlankFront = 16;
inline constexpr int kCoverBlankFrontAndBack = 32;

} // namespace orv
