#pragma once

#include "ErrorText.hpp"
#include "PrintSettings.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace orv {

// The print settings as a file: one name=value word per line, escaped as in
// an option list (so `name=two\ words`); lines starting with '#' are comments.
// A missing file reads as no settings; a file larger than kSettingsFileLimit
// is refused. Answers an error text with the line.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;
ErrorText readSettingsFile(const std::string& path, PrintSettings& settings);
// Replaces the file atomically (never through a link or a fixed temporary
// name), owner-only: it may hold access codes.
ErrorText writeSettingsFile(const std::string& path, const PrintSettings& settings);
// An error when the file exists and is read-only (its owner's write bit is
// off, or this user may not write it): the settings file is then never
// replaced. A missing file is no error.
ErrorText checkSettingsFileWritable(const std::string& path);

} // namespace orv
