#pragma once

#include "ErrorText.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace orv {

// Replaces `path` with `bytes` so that a reader sees either the old file or
// the whole new one, never a part: a fresh temporary file in the same folder
// (mkstemp, so no planted name or link is followed), given `mode`, written,
// synced, and renamed over `path`. A link at `path` is replaced, not written
// through. On failure the temporary file is removed and the error is answered.
ErrorText replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                mode_t mode);

// Reads a whole regular file of at most `limit` bytes; a longer one is an
// error, read no further than the limit. Anything but a regular file (a FIFO,
// /dev/zero, a link to either) is an error without a wait or a read.
// `missing` is set, with no error, when the file does not exist.
ErrorText readFileWithLimit(const std::filesystem::path& path, std::size_t limit, std::string& text,
                            bool& missing);

} // namespace orv
