#pragma once

#include "ErrorText.hpp"
#include "PrintSettings.hpp"

#include <optional>
#include <string>

namespace orv {

// The print settings as a file: one name=value word per line, escaped as in
// an option list (so `name=two\ words`); lines starting with '#' are comments.
// A missing file reads as no settings. Answers an error text with the line.
ErrorText readSettingsFile(const std::string& path, PrintSettings& settings);
ErrorText writeSettingsFile(const std::string& path, const PrintSettings& settings);

} // namespace orv
