/*
 * Writes a forwarding page to a new temporary file, has xdg-open open it, and waits for xdg-open
 * to exit. Errors come back as text in the returned BrowserLaunch, which owns the file from the
 * moment it exists and unlinks it when destroyed, on the failure paths too.
 */
#include "BrowserLauncher.hpp"

#include "SpawnProcess.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace orv {

// Emptying the source's path leaves one owner; otherwise the moved-from object's destructor would
// unlink a page still in use.
BrowserLaunch::BrowserLaunch(BrowserLaunch&& other) noexcept
    : error(std::move(other.error)), launcherFile(std::exchange(other.launcherFile, {})) {}

BrowserLaunch::~BrowserLaunch() {
    if (!launcherFile.empty()) unlink(launcherFile.c_str());
}

BrowserLaunch openInBrowser(const std::string& address) {
    BrowserLaunch launch;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path =
        std::string(runtime && *runtime ? runtime : "/tmp") + "/orvanta-print-XXXXXX.html";
    // The 5 is the length of ".html"; mkstemps fills in the X's before it, inside path itself.
    int fd = mkstemps(path.data(), 5); // mode 0600
    if (fd < 0) {
        launch.error = "no launcher page could be written";
        return launch;
    }
    launch.launcherFile = path;
    // The address holds only [0-9a-z:/.?=] characters: nothing to escape.
    std::string page = "<!DOCTYPE html><meta charset=\"utf-8\"><title>Print</title>"
                       "<meta http-equiv=\"refresh\" content=\"0;url=" +
                       address + "\"><a href=\"" + address + "\">Open the print dialog</a>\n";
    bool written = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
    close(fd);
    if (!written) {
        launch.error = "the launcher page could not be written";
        return launch;
    }
    std::string url = "file://" + path;
    char* argv[] = {const_cast<char*>("xdg-open"), url.data(), nullptr};
    pid_t pid = 0;
    if (spawnWithDefaultSignals(pid, "xdg-open", argv) != 0) {
        launch.error = "xdg-open could not be started";
        return launch;
    }
    // xdg-open hands over to the browser and returns; reap it.
    int status = 0;
    waitpid(pid, &status, 0);
    // A non-zero exit or death by signal sets error too, although the program did start.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) launch.error = "xdg-open failed";
    return launch;
}

} // namespace orv
