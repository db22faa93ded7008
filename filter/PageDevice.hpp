#pragma once

#include <string>
#include <string_view>

namespace orv {

// Generated page-device changes (the cover, inserted-sheet and interleaf
// media, and the restoring of the body's page device) must take effect in
// every job. CUPS's pstops turns the user-level setpagedevice off in N-up
// jobs, so that a page cannot disturb the sheet it is placed on; the filter's
// selections come between sheets and call the system's operator instead.

inline constexpr std::string_view kSystemSetPageDevice = "systemdict/setpagedevice get exec";

// `text` with every executed "setpagedevice" (a name token, not the literal
// "/setpagedevice") replaced by kSystemSetPageDevice. Applying it twice
// changes nothing more.
std::string withSystemSetPageDevice(std::string_view text);

} // namespace orv
