/*
 * Hands one file and its parsed option list to a CUPS queue and turns the job number that comes
 * back into a printable job id.
 */
#include "JobSubmission.hpp"

#include <cups/cups.h>
#include <filesystem>

namespace orv {

ErrorText submitJob(const std::string& queue, const std::string& file,
                    const std::string& optionList, std::string& jobId) {
    cups_option_t* options = nullptr;
    int count = cupsParseOptions(optionList.c_str(), 0, &options);
    std::string title = std::filesystem::path(file).filename().string();
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(), count,
                             options);
    cupsFreeOptions(count, options);
    // CUPS answers 0 when no job was made; `jobId` then stays as the caller left it.
    if (job == 0) return "the job could not be sent to \"" + queue + "\": " + cupsLastErrorString();
    jobId = queue + "-" + std::to_string(job);
    return std::nullopt;
}

} // namespace orv
