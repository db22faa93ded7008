#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace orv {

// posix_spawnp, with the child's signal mask emptied and the signals the
// dialog takes itself set back to their default: the dialog blocks them in
// its own threads, and a child must still end on them.
int spawnWithDefaultSignals(pid_t& pid, const char* file, char* const argv[],
                            const posix_spawn_file_actions_t* actions = nullptr);

} // namespace orv
