#include "PPDFile.hpp"

#include "FileReplace.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace orv {

void PPDCloser::operator()(ppd_file_t* ppd) const {
    ppdClose(ppd);
}

PPDFile openPPDFile(const std::string& path, std::string& error) {
    // Read within a limit first, so that an endless or huge file (/dev/zero)
    // is an error rather than a hang; libcups then parses the bytes read.
    std::string text;
    bool missing = false;
    if (ErrorText failure = readFileWithLimit(path, kPPDFileLimit, text, missing)) {
        error = *failure;
        return nullptr;
    }
    if (missing) {
        error = path + ": no such file";
        return nullptr;
    }
    int fd = ::memfd_create("ppd", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        if (fd >= 0) ::close(fd);
        error = path + ": cannot be read";
        return nullptr;
    }
    PPDFile ppd(ppdOpenFd(fd)); // libcups closes the descriptor
    if (!ppd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        error = path + ":" + std::to_string(line) + ": " + ppdErrorString(status);
    }
    return ppd;
}

} // namespace orv
