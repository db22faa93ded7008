#include "FilterEntry.hpp"

#include "DecimalText.hpp"
#include "FilterError.hpp"
#include "GestaltWrapper.hpp"
#include "PrintTicketParser.hpp"
#include "PrintableDataConverter.hpp"
#include "SignalCleanup.hpp"
#include "TemporaryFileManager.hpp"
#include "Utf8.hpp"
#include "dictionary.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

std::shared_ptr<FileHandle> glPrintableData;
std::shared_ptr<FileHandle> glToPrinter;
int32_t totalPageNum = 0;

namespace {

constexpr const char* kVersionLine = "Filter Version 2.1.1816\n";
// Large blocks: the spool copy is all system calls otherwise. Block borders
// do not show anywhere in the output.
constexpr std::size_t kSpoolBlock = 64 * 1024;

// One line in the CUPS filter-log convention; the spooler shows it with the job.
void reportError(const std::string& reason) {
    std::string line = "ERROR: " + reason + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

int runJob(int argc, char** argv) {
    TemporaryFileManager manager;
    std::shared_ptr<FileHandle> spool = manager.newTemporaryFile();
    if (!spool) {
        reportError(describeErrno(
            "cannot create a spool file in " + TemporaryFileManager::temporaryDirectory(), errno));
        return 1;
    }
    GestaltWrapper::getSystemVersion(&versionNumber);
    glPrintableData.reset();
    glToPrinter.reset();

    BuildAllDictionaries();
    struct DictionaryGuard {
        ~DictionaryGuard() { DestroyAllDictionaries(); }
    } dictionaryGuard;
    if (PrintTicketParser::parseAndRecordInside(argv[5], printTicketVariables))
        setJobAndUserNameIfNotSet(argv[3], argv[2]);

    try {
        setPrintableData(argc >= 7 ? argv[6] : nullptr);
        dumpRawPrintableIntoTempFile(spool);
        glPrintableData = spool;
        setToPrinter(nullptr);
        if (glPrintableData && glToPrinter)
            PrintableDataConverter::converterWithPrintableAndSendTo(glPrintableData, glToPrinter)
                ->convertPrintable();
    } catch (const FilterError& error) {
        glPrintableData.reset();
        glToPrinter.reset();
        reportError(error.what());
        return 1;
    }
    glPrintableData.reset();
    glToPrinter.reset();
    return 0;
}

} // namespace

void setJobAndUserNameIfNotSet(const char* title, const char* user) {
    if (!title || !user || !printTicketVariables) return;
    if (printTicketVariables->value(key::jobName).empty() && isValidUtf8(title))
        printTicketVariables->setValue(key::jobName, title);
    if (printTicketVariables->value(key::jobOwner).empty() && isValidUtf8(user))
        printTicketVariables->setValue(key::jobOwner, user);
}

void setPrintableData(const char* path) {
    int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    glPrintableData =
        fd >= 0 ? std::make_shared<FileHandle>(fd, true, path) : FileHandle::standardInput();
}

void setToPrinter(const char* path) {
    int fd = path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    glToPrinter =
        fd >= 0 ? std::make_shared<FileHandle>(fd, true, path) : FileHandle::standardOutput();
}

int32_t pageCountFromTail(std::string_view window) {
    constexpr std::string_view kMarker = "%%Pages: ";
    std::size_t at = window.find(kMarker);
    if (at == std::string_view::npos) return 0;
    // The second space-separated piece from the marker on is the count text.
    std::string_view rest = window.substr(at);
    std::size_t space = rest.find(' ');
    std::string_view count = rest.substr(space + 1);
    count = count.substr(0, count.find(' '));
    return orv::leadingInteger32(count.substr(0, 5));
}

void dumpRawPrintableIntoTempFile(const std::shared_ptr<FileHandle>& spool) {
    if (!spool) return;
    std::vector<char> block(kSpoolBlock);
    for (;;) {
        std::size_t got = glPrintableData->read(block.data(), block.size());
        if (got == 0) break;
        spool->writeAll(block.data(), got);
    }
    off_t size = ::lseek(spool->fd(), 0, SEEK_CUR);
    if (size < 0) throw FilterError(describeErrno("cannot seek " + spool->name(), errno));
    // The window: 255 bytes from 256 before the end (the very last byte is left out).
    off_t from = size < 256 ? 0 : size - 256;
    char window[255];
    ssize_t got;
    do {
        got = ::pread(spool->fd(), window, sizeof window, from);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw FilterError(describeErrno("cannot read " + spool->name(), errno));
    totalPageNum = pageCountFromTail(std::string_view(window, static_cast<std::size_t>(got)));
    if (::lseek(spool->fd(), 0, SEEK_SET) < 0)
        throw FilterError(describeErrno("cannot seek " + spool->name(), errno));
}

int orvfilterMain(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(kVersionLine, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 6) return 255;
    installSignalHandlers();
    return runJob(argc, argv);
}
