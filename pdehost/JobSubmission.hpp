#pragma once

#include "ErrorText.hpp"

#include <string>

namespace orv {

// Sends a file to a CUPS queue through libcups, with an option list as
// `lp -o LIST` would read it (cupsParseOptions), titled with the file's name.
// On success sets `jobId` to "<queue>-<number>", as lp and lpstat name jobs.
ErrorText submitJob(const std::string& queue, const std::string& file,
                    const std::string& optionList, std::string& jobId);
// An error unless `file` is a regular file that can be read; checked without
// waiting (opening a FIFO would wait for a writer).
ErrorText checkFileToSubmit(const std::string& file);

} // namespace orv
