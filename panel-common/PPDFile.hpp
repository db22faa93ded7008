#pragma once

#include <cups/ppd.h>
#include <memory>
#include <string>

namespace orv {

// Owns a parsed PPD (libcups) and closes it when it goes: the one holder the
// host, the panels' tests and the support library share.
struct PPDCloser {
    void operator()(ppd_file_t* ppd) const;
};
using PPDFile = std::unique_ptr<ppd_file_t, PPDCloser>;

// Opens and parses a PPD file. On failure answers none and sets `error` to
// "<path>:<line>: <libcups's message>".
PPDFile openPPDFile(const std::string& path, std::string& error);

} // namespace orv
