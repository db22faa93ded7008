#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

inline constexpr int kPdehostDone = 0;
inline constexpr int kPdehostRefused = 1; // the last save or print was refused by a panel
inline constexpr int kPdehostError = 2;   // usage, PPD, settings, deliverable or script error

// The whole of `pdehost` below its main: arguments without the program name.
int runPdehost(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err, const std::filesystem::path& executable);

} // namespace orv
