#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

inline constexpr int kPrintPrinted = 0;
inline constexpr int kPrintNotPrinted = 1; // cancelled, closed or idle without printing
inline constexpr int kPrintError = 2;      // usage, printer, PPD, panels or server

// The whole of `orvanta-print` below its main: arguments without the program name.
int runOrvantaPrint(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& executable);

} // namespace orv
