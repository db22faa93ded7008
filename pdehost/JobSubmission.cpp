/*
 * Checks a file before it is submitted, sends it to a CUPS queue and turns a failure into a
 * message. When sending fails, submitJob asks the scheduler a second question to tell an unknown
 * queue from other causes.
 */
#include "JobSubmission.hpp"

#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// CUPS tells a queue the scheduler does not have only as "No such file or
// directory"; asked directly, a scheduler that answers says what lp says.
bool schedulerLacksQueue(const std::string& queue) {
    // Connecting blocks for at most 5000 milliseconds.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http) return false;
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
    // A missing destination alone could also mean a failed request, so the status must say not
    // found as well.
    bool lacking = !dest && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    if (dest) cupsFreeDests(1, dest);
    httpClose(http);
    return lacking;
}

} // namespace

ErrorText submitJob(const std::string& queue, const std::string& file,
                    const std::string& optionList, std::string& jobId) {
    cups_option_t* options = nullptr;
    int count = cupsParseOptions(optionList.c_str(), 0, &options);
    std::string title = std::filesystem::path(file).filename().string();
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(), count,
                             options);
    cupsFreeOptions(count, options);
    if (job == 0) {
        // Copied before schedulerLacksQueue makes further CUPS calls, which can replace the last
        // error.
        std::string reason = cupsLastErrorString();
        if (schedulerLacksQueue(queue))
            return "there is no queue \"" + queue + "\" (lpstat -p lists the queues)";
        return "the job could not be sent to \"" + queue + "\": " + reason;
    }
    jobId = queue + "-" + std::to_string(job);
    return std::nullopt;
}

ErrorText checkFileToSubmit(const std::string& file) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return file + ": cannot be read";
    struct stat st {};
    // Asking the open descriptor judges the very file that was opened; a directory can be opened
    // for reading too and is turned away here.
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return file + ": is not a regular file";
    return std::nullopt;
}

} // namespace orv
