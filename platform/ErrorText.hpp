#pragma once

#include <optional>
#include <string>

namespace orv {

// The one form in which the host and the dialog layer's services report a
// failure: none when all went well, else a message for the user that names
// what failed (a file, a line, a control) and why.
using ErrorText = std::optional<std::string>;

} // namespace orv
