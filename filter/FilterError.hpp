#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// Raised when the job cannot be read or the printer's stream cannot be
// written. The entry turns it into one "ERROR: " line and exit status 1, so
// the spooler marks the job as failed instead of as printed.
class FilterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "what: reason" with the reason taken from errno.
std::string describeErrno(const std::string& what, int errnum);

} // namespace orv
