/*
 * Starts a program, looked up in PATH, with the caller's environment, and returns 0 or
 * posix_spawnp's error number; waiting for `pid` is left to the caller.
 */
#include "SpawnProcess.hpp"

#include <csignal>
#include <initializer_list>

extern char** environ;

namespace orv {

int spawnWithDefaultSignals(pid_t& pid, const char* file, char* const argv[],
                            const posix_spawn_file_actions_t* actions) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags posix_spawnp ignores the mask and the default set stored above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int result = posix_spawnp(&pid, file, actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return result;
}

} // namespace orv
