#pragma once

#include "UsbServices.hpp"

#include <span>
#include <string_view>

namespace orv {

// The command-line front end: "--auto" or "--plain" runs the matching action
// over `usb`, prints the trace and then the alert as the last line.
// Exit status: 0 after the success alert, 1 after the failure alert, 2 for a
// missing or unknown argument (with the usage on standard error). Output that
// cannot be written (a full disk, a closed pipe) gives status 1 and a line on
// standard error.
int runEmulationSelector(std::span<const std::string_view> arguments, UsbServices& usb);

} // namespace orv
