/*
 * Wraps the libcups calls as plain functions that return C++ values; failures to fetch, submit or
 * query come back as error text. The memory libcups allocates is freed before each function
 * returns, so a caller is left with nothing to release except the file from fetchQueuePPD. The id
 * from submitJob is what queryJob takes later, together with the same queue name. No state is kept
 * here between calls.
 */
#include "CupsQueue.hpp"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace orv {

std::vector<Destination> listDestinations() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<Destination> list;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance) continue; // instances share their queue's PPD
        const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
        // The texts are copied into strings here, because cupsFreeDests below releases the
        // originals.
        list.push_back({dests[i].name, info ? info : "", dests[i].is_default != 0});
    }
    cupsFreeDests(count, dests);
    return list;
}

PPDCopy fetchQueuePPD(const std::string& queue) {
    char path[1024] = "";
    // Zero says that no earlier copy is held, so the PPD is fetched whatever its age. The empty
    // path makes libcups create a temporary file and write its name into the buffer.
    time_t modified = 0;
    http_status_t status =
        cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.c_str(), &modified, path, sizeof path);
    if (status != HTTP_STATUS_OK) {
        // A failed call may still have named a file. It is removed here because the caller gets an
        // empty path and could not do it.
        if (path[0]) unlink(path);
        return {"", "the PPD of \"" + queue + "\" could not be fetched: " +
                        (status == HTTP_STATUS_NOT_FOUND ? std::string("the queue has none")
                                                         : std::string(cupsLastErrorString()))};
    }
    return {path, ""};
}

Submission submitJob(const std::string& queue, const std::vector<std::string>& files,
                     const std::string& title, const JobOptionList& options) {
    cups_option_t* list = nullptr;
    int count = 0;
    // cupsAddOption may move the list and returns the new count, so both are carried through the
    // loop. A name given twice keeps its later value.
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    // Holds pointers into the strings of files, which have to stay unchanged until the print call
    // returns.
    std::vector<const char*> names;
    for (const auto& file : files)
        names.push_back(file.c_str());
    int id = cupsPrintFiles2(CUPS_HTTP_DEFAULT, queue.c_str(), static_cast<int>(names.size()),
                             names.data(), title.c_str(), count, list);
    cupsFreeOptions(count, list);
    // libcups keeps the last error per thread, so the text is read here before another request can
    // replace it.
    if (id <= 0) return {0, cupsLastErrorString()};
    return {id, ""};
}

std::string jobStateName(int state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
        return "pending";
    case IPP_JSTATE_HELD:
        return "held";
    case IPP_JSTATE_PROCESSING:
        return "processing";
    case IPP_JSTATE_STOPPED:
        return "stopped";
    case IPP_JSTATE_CANCELED:
        return "canceled";
    case IPP_JSTATE_ABORTED:
        return "aborted";
    case IPP_JSTATE_COMPLETED:
        return "completed";
    default:
        return "unknown";
    }
}

JobStatus queryJob(const std::string& queue, int jobId) {
    JobStatus status;
    status.id = jobId;
    char uri[1024];
    // Encodes characters of the queue name that a URI cannot hold, so a space goes out as %20.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const kWanted[] = {"job-state", "job-state-reasons",
                                          "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  kWanted);
    // cupsDoRequest frees the request itself, so only the response is left to delete on both ways
    // out.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // IPP's success codes used here run up to this one, so an answer that ignored some attributes
    // still counts. ippDelete accepts the null response of a failed connection.
    if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        status.error = cupsLastErrorString();
        ippDelete(response);
        return status;
    }
    // Stays 0 when the answer has no job-state, which gives the name "unknown" and an unfinished
    // job.
    int state = 0;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        state = ippGetInteger(a, 0);
    status.state = jobStateName(state);
    // IPP numbers canceled, aborted and completed last, as 7, 8 and 9, so one comparison covers
    // them; held (4) and stopped (6) remain unfinished.
    status.finished = state >= IPP_JSTATE_CANCELED;
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        status.message = ippGetString(a, 0, nullptr);
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            status.reasons += (i ? "," : "") + std::string(ippGetString(a, i, nullptr));
    // The strings from ippGetString belong to the response, so it is deleted only after they have
    // been copied.
    ippDelete(response);
    return status;
}

} // namespace orv
