#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

inline constexpr int kPdehostDone = 0;    // accepted: the option list (or job id) is on stdout
inline constexpr int kPdehostRefused = 1; // a panel refused the last save or print
inline constexpr int kPdehostError = 2;   // any other error; nothing on stdout

// The whole of `pdehost` below its main: arguments without the program name.
// Standard output carries only the result of an accepted dialog; the
// commands' reports, the alerts and the errors go to `err`.
int runPdehost(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err, const std::filesystem::path& executable);
// The --help text, with the command language generated from its table.
std::string pdehostUsage();

} // namespace orv
