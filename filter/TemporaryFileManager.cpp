/*
 * Creates spool files and deletes them on destruction, keeping each path beside its shared handle.
 * Signals are blocked around creation and deletion, so the path remembered for the signal handler
 * stays in step with the disk.
 */
#include "TemporaryFileManager.hpp"

#include "SignalCleanup.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace orv {

std::string TemporaryFileManager::temporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (dir && *dir) ? dir : "/tmp";
    if (path.back() != '/') path.push_back('/');
    return path;
}

std::shared_ptr<FileHandle> TemporaryFileManager::newTemporaryFile() {
    std::string path = temporaryDirectory() + kSpoolFileTemplate;
    // mkstemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    TerminationSignalsBlocked untilRemembered;
    int fd = ::mkstemp(name.data()); // O_EXCL, mode 0600
    if (fd < 0) return nullptr;
    path.assign(name.data());
    auto handle = std::make_shared<FileHandle>(fd, true, "the spool file " + path);
    fileList_.push_back({path, handle});
    rememberFileToRemoveOnSignal(path);
    return handle;
}

TemporaryFileManager::~TemporaryFileManager() {
    while (!fileList_.empty()) {
        auto& entry = fileList_.back();
        // Drops only the list's share of the handle; another holder keeps it alive past the
        // unlink.
        entry.two.reset();
        TerminationSignalsBlocked untilForgotten;
        if (!entry.one.empty()) ::unlink(entry.one.c_str());
        forgetFileToRemoveOnSignal(entry.one);
        fileList_.pop_back();
    }
}

} // namespace orv
