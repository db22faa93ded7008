/*
 * Replaces a file in one step by renaming a synced temporary over it, and reads a regular file
 * whole up to a size limit. System call failures become text built from errno, so each message is
 * composed before cleanup calls that could change errno. Reads and writes interrupted by a signal
 * are retried.
 */
#include "FileReplace.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace fs = std::filesystem;

namespace {

std::string systemError(const fs::path& path, std::string_view doing) {
    return path.string() + ": " + std::string(doing) + ": " + std::strerror(errno);
}

// A write may take only part of the bytes, so the rest is offered again until none is left. On
// false, errno holds the reason.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero-byte write sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

ErrorText replaceFileAtomically(const fs::path& path, std::string_view bytes, mode_t mode) {
    // The temporary must share the target's folder, since rename cannot cross file systems. A bare
    // "settings" gives "./.settings.XXXXXX".
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return systemError(folder, "cannot hold a new file");
    auto fail = [&](std::string message) -> ErrorText {
        ::close(fd);
        ::unlink(temporary.c_str());
        return message;
    };
    // Unlike a mode given at creation, fchmod is not narrowed by the umask.
    if (::fchmod(fd, mode) != 0) return fail(systemError(temporary, "cannot set its mode"));
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(systemError(path, "cannot be written"));
    if (::close(fd) != 0) {
        fd = -1;
        ::unlink(temporary.c_str());
        return systemError(path, "cannot be written");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string message = systemError(path, "cannot be replaced");
        ::unlink(temporary.c_str());
        return message;
    }
    // The rename itself reaches the disk with the folder.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened or synced is not
    // reported.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

ErrorText readFileWithLimit(const fs::path& path, std::size_t limit, std::string& text,
                            bool& missing) {
    missing = false;
    text.clear();
    // Non-blocking, so that opening a FIFO does not wait for a writer; only a
    // regular file is read, so that a FIFO or a device (/dev/zero, a
    // terminal) is an error at once rather than a hang or an endless read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOENT also covers a missing parent folder and a dangling link.
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        return systemError(path, "cannot be read");
    }
    struct stat st {};
    // Checking the open descriptor, not the path, ensures that the file tested is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return path.string() + ": is not a regular file";
    }
    char block[16384];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string message = systemError(path, "cannot be read");
            ::close(fd);
            return message;
        }
        if (n == 0) break;
        // Checked before appending, so text never exceeds the limit: with a limit of 10, ten bytes
        // pass and an eleventh fails.
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return path.string() + ": is larger than " + std::to_string(limit) + " bytes";
        }
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace orv
