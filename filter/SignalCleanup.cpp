#include "SignalCleanup.hpp"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace orv {

namespace {

// The handler may only touch async-signal-safe state: a fixed buffer.
char gSpoolPath[PATH_MAX];
volatile sig_atomic_t gSpoolPathSet = 0;

void removeSpoolAndExit(int sig) {
    if (gSpoolPathSet) ::unlink(gSpoolPath);
    // End the way an uncaught signal would, so the spooler sees the cause.
    ::signal(sig, SIG_DFL);
    // The signal stays blocked while its handler runs; unblocking it lets raise take effect here.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

} // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = removeSpoolAndExit;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&action.sa_mask, sig);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Past a file size limit (ulimit -f) the write fails with EFBIG instead,
    // which is reported and leaves no spool file behind.
    ::signal(SIGXFSZ, SIG_IGN);
}

void rememberFileToRemoveOnSignal(const std::string& path) {
    if (path.size() >= sizeof gSpoolPath) return;
    // The flag is down during the copy, so the handler cannot unlink a half-written path.
    gSpoolPathSet = 0;
    std::memcpy(gSpoolPath, path.c_str(), path.size() + 1);
    gSpoolPathSet = 1;
}

void forgetFileToRemoveOnSignal(const std::string& path) {
    if (gSpoolPathSet && path == gSpoolPath) gSpoolPathSet = 0;
}

TerminationSignalsBlocked::TerminationSignalsBlocked() {
    sigset_t block;
    sigemptyset(&block);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &previous_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() {
    // Restoring the saved mask, rather than unblocking, lets guards nest.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace orv
