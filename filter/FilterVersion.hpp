#pragma once

namespace orv {

// The filter's version, from the project version in the build.
inline constexpr const char* kFilterVersion = "Filter Version " ORVFILTER_VERSION;

} // namespace orv
