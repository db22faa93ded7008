/*
 * Wraps the POSIX calls on one descriptor, repeating those a signal interrupts and turning other
 * failures into a FilterError that names the stream. Only position() reports failure by its
 * result.
 */
#include "FileHandle.hpp"

#include "FilterError.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orv {

std::string describeErrno(const std::string& what, int errnum) {
    return what + ": " + std::strerror(errnum);
}

FileHandle::FileHandle(int fd, bool owned, std::string name)
    : fd_(fd), owned_(owned), name_(std::move(name)) {}

FileHandle::~FileHandle() {
    // The standard streams are made with `owned` false, so descriptors 0 and 1 stay open after
    // their handles go.
    if (owned_ && fd_ >= 0) ::close(fd_);
}

std::shared_ptr<FileHandle> FileHandle::standardInput() {
    return std::make_shared<FileHandle>(STDIN_FILENO, false, "standard input");
}

std::shared_ptr<FileHandle> FileHandle::standardOutput() {
    return std::make_shared<FileHandle>(STDOUT_FILENO, false, "standard output");
}

std::size_t FileHandle::read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::read(fd_, buffer, size);
        // May be fewer bytes than asked for; 0 means the end of the input.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FilterError(describeErrno("cannot read " + name_, errno));
    }
}

std::size_t FileHandle::readAt(int64_t offset, char* buffer, std::size_t size) {
    for (;;) {
        // pread leaves the file position alone, so a look at the tail does not disturb sequential
        // reads. It needs a seekable descriptor.
        ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw FilterError(describeErrno("cannot read " + name_, errno));
    }
}

int64_t FileHandle::position() const {
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    // A pipe has no position and gives -1; the caller decides whether that is an error.
    return at < 0 ? -1 : static_cast<int64_t>(at);
}

void FileHandle::seek(int64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw FilterError(describeErrno("cannot seek " + name_, errno));
}

void FileHandle::writeAll(std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t put = ::write(fd_, next, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw FilterError(describeErrno("cannot write " + name_, errno));
        }
        // A short write moves on by what was taken: if 4 of 10 bytes went out, the next call
        // starts at byte 4 with 6 left.
        next += put;
        left -= static_cast<std::size_t>(put);
    }
}

} // namespace orv
