#pragma once

#include <csignal>
#include <string>

namespace orv {

// CUPS cancels a job with SIGTERM. These handlers remove the spool file and
// end the filter at once; SIGPIPE and SIGXFSZ are ignored so that a closed
// back end or a file size limit shows up as a write error instead of killing
// the filter silently.
void installSignalHandlers();
void rememberFileToRemoveOnSignal(const std::string& path);
void forgetFileToRemoveOnSignal(const std::string& path);

// Holds SIGTERM, SIGINT and SIGHUP back while a spool file is created and
// remembered, so a cancel in between cannot leave the file behind.
class TerminationSignalsBlocked {
  public:
    TerminationSignalsBlocked();
    ~TerminationSignalsBlocked();
    TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
    TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

} // namespace orv
