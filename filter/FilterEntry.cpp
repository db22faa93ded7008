#include "FilterEntry.hpp"

#include "DecimalText.hpp"
#include "FileHandle.hpp"
#include "FilterError.hpp"
#include "FilterVersion.hpp"
#include "GestaltWrapper.hpp"
#include "JobOptionSources.hpp"
#include "OptionListCheck.hpp"
#include "PostScriptText.hpp"
#include "PrintTicketParser.hpp"
#include "PrintableDataConverter.hpp"
#include "SignalCleanup.hpp"
#include "TemporaryFileManager.hpp"
#include "Utf8.hpp"
#include "WatermarkText.hpp"
#include "dictionary.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv {

VersionNumber versionNumber = kDefaultHostVersion;
int32_t totalPageNum = 0;

namespace {

// Large blocks: the spool copy is all system calls otherwise. Block borders
// do not show anywhere in the output.
constexpr std::size_t kSpoolBlock = 64 * 1024;

// One line in the CUPS filter-log convention; the spooler shows it with the job.
// The filter exits right after it. cupsd reads a filter's messages and reaps
// it in one loop, and a filter gone before its line was read leaves the job
// with "Filter failed" instead of the reason (5 of 135 stopped jobs in a
// private cupsd). Under a scheduler (DEVICE_URI set), a short pause lets it
// read the line first.
void reportError(const std::string& reason) {
    std::string line = "ERROR: " + reason + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    if (std::getenv("DEVICE_URI")) ::usleep(200 * 1000);
}

struct ClosedDescriptors {
    bool input = false;
    bool output = false;
};

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no
// file the filter opens later (the spool file) takes the place of one of them.
// Returns which of standard input and output were closed.
ClosedDescriptors openStandardDescriptors() {
    ClosedDescriptors closed;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == STDIN_FILENO) closed.input = true;
        if (fd == STDOUT_FILENO) closed.output = true;
        // The lower descriptors are open by now, so this one is the lowest free.
        int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    return closed;
}

// The named job file, or standard input when none is named or it cannot be
// opened; `openError` says why it could not (0 when it was, or none was named).
std::shared_ptr<ByteStream> openPrintableData(const char* path, int& openError) {
    int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    openError = path && fd < 0 ? errno : 0;
    return fd >= 0 ? std::make_shared<FileHandle>(fd, true, path) : FileHandle::standardInput();
}

int runJob(int argc, char** argv, bool inputClosed) {
    const char* jobFile = argc >= 7 ? argv[6] : nullptr;
    // A closed standard input is no job at all, not an empty one: printing
    // nothing and reporting success would lose the job without a word.
    if (!jobFile && inputClosed) {
        reportError("cannot read the job: standard input is closed and no job file is named");
        return 1;
    }
    TemporaryFileManager manager;
    std::shared_ptr<ByteStream> spool = manager.newTemporaryFile();
    if (!spool) {
        reportError(describeErrno(
            "cannot create a spool file in " + TemporaryFileManager::temporaryDirectory(), errno));
        return 1;
    }
    GestaltWrapper::getSystemVersion(&versionNumber);
    try {
        int jobFileOpenError = 0;
        std::shared_ptr<ByteStream> job = openPrintableData(jobFile, jobFileOpenError);
        convertJob({argv[3], argv[2], argv[5], jobFile, jobFileOpenError}, job, spool,
                   FileHandle::standardOutput());
    } catch (const FilterError& error) {
        reportError(error.what());
        return 1;
    }
    return 0;
}

} // namespace

void convertJob(const JobArguments& arguments, const std::shared_ptr<ByteStream>& job,
                const std::shared_ptr<ByteStream>& spool,
                const std::shared_ptr<ByteStream>& printer) {
    if (arguments.options)
        if (auto name = optionSwallowingTheRest(arguments.options))
            throw FilterError("the value of the job option " + dscCommentValue(*name) +
                              " opens a quote that it does not close, so CUPS's filters have "
                              "read the options after it as part of it (a private job would "
                              "print without its hold); a value cannot begin with a quote here");
    PrintTicketDictionary printTicketVariables;
    const bool parsed =
        PrintTicketParser::parseAndRecordInside(arguments.options, &printTicketVariables);

    SetupFeatureScan setup;
    const SpoolCopy spooled = dumpRawPrintableIntoTempFile(job, spool, &setup);
    totalPageNum = spooled.pageCount;
    // The job is empty because the named file could not be read: a fault to
    // report, not an empty job to print.
    if (spooled.size == 0 && arguments.jobFile && arguments.jobFileOpenError != 0)
        throw FilterError(
            describeErrno(std::string("cannot open the job file ") + arguments.jobFile,
                          arguments.jobFileOpenError));
    if (parsed) {
        // Before any output: a job whose settings fail their rules is stopped.
        resolveJobOptionSources(printTicketVariables, setup);
        refuseUndrawableWatermarkText(printTicketVariables);
        setJobAndUserNameIfNotSet(printTicketVariables, arguments.title, arguments.user);
    }
    if (spool && printer)
        PrintableDataConverter::converterWithPrintableAndSendTo(spool, printer)
            ->convertPrintable({&printTicketVariables, totalPageNum, versionNumber});
}

void setJobAndUserNameIfNotSet(PrintTicketDictionary& options, const char* title,
                               const char* user) {
    if (!title || !user) return;
    if (options.value(key::jobName).empty() && isValidUtf8(title))
        options.setValue(key::jobName, title);
    if (options.value(key::jobOwner).empty() && isValidUtf8(user))
        options.setValue(key::jobOwner, user);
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

SpoolCopy dumpRawPrintableIntoTempFile(const std::shared_ptr<ByteStream>& job,
                                       const std::shared_ptr<ByteStream>& spool,
                                       SetupFeatureScan* setup) {
    if (!spool || !job) return {};
    std::vector<char> block(kSpoolBlock);
    for (;;) {
        std::size_t got = job->read(block.data(), block.size());
        if (got == 0) break;
        if (setup) setup->feed(std::string_view(block.data(), got));
        spool->writeAll(block.data(), got);
    }
    const int64_t size = spool->position();
    if (size < 0) throw FilterError("cannot seek " + spool->name());
    // The window: 255 bytes from 256 before the end (the very last byte is left out).
    const int64_t from = size < 256 ? 0 : size - 256;
    char window[255];
    std::size_t got = spool->readAt(from, window, sizeof window);
    const int32_t pageCount = pageCountFromTail(std::string_view(window, got));
    spool->seek(0);
    return {size, pageCount};
}

int orvfilterMain(int argc, char** argv) {
    const ClosedDescriptors closed = openStandardDescriptors();
    const bool versionAsked = argc == 2 && std::strcmp(argv[1], "--version") == 0;
    if (closed.output && (versionAsked || argc >= 6)) {
        reportError("standard output is closed; there is no way to the printer");
        return 1;
    }
    if (versionAsked) {
        std::puts(kFilterVersion);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 6) return 255;
    installSignalHandlers();
    return runJob(argc, argv, closed.input);
}

} // namespace orv
