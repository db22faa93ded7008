#include "JobSubmission.hpp"

#include <cups/cups.h>
#include <filesystem>

namespace orv {

namespace {

// CUPS tells a queue the scheduler does not have only as "No such file or
// directory"; asked directly, a scheduler that answers says what lp says.
bool schedulerLacksQueue(const std::string& queue) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http) return false;
    cups_dest_t* dest = cupsGetNamedDest(http, queue.c_str(), nullptr);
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
        std::string reason = cupsLastErrorString();
        if (schedulerLacksQueue(queue))
            return "there is no queue \"" + queue + "\" (lpstat -p lists the queues)";
        return "the job could not be sent to \"" + queue + "\": " + reason;
    }
    jobId = queue + "-" + std::to_string(job);
    return std::nullopt;
}

} // namespace orv
