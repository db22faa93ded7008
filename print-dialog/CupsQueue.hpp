#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orv {

// The print system as the dialog uses it, all through libcups (never a shell):
// the destinations, a queue's PPD, submitting a job and following it. The
// scheduler is libcups' default (CUPS_SERVER, client.conf, the local socket).
struct Destination {
    std::string name;
    std::string info; // the queue's description, may be empty
    bool isDefault = false;
};
std::vector<Destination> listDestinations();

// Copies the queue's PPD from the scheduler into a private temporary file.
struct PPDCopy {
    std::string path; // empty on failure; the caller removes the file
    std::string error;
};
PPDCopy fetchQueuePPD(const std::string& queue);

using JobOptionList = std::vector<std::pair<std::string, std::string>>;

struct Submission {
    int jobId = 0; // 0 when the scheduler refused
    std::string error;
};
Submission submitJob(const std::string& queue, const std::vector<std::string>& files,
                     const std::string& title, const JobOptionList& options);

// A job's state as the scheduler reports it.
struct JobStatus {
    int id = 0;
    std::string state;     // pending, held, processing, stopped, canceled, aborted, completed
    std::string message;   // the printer's message for the job (job-printer-state-message)
    std::string reasons;   // job-state-reasons, comma separated
    bool finished = false; // canceled, aborted or completed
    std::string error;     // the scheduler could not be asked
};
JobStatus queryJob(const std::string& queue, int jobId);
// The name of an IPP job state ("pending" ... "completed").
std::string jobStateName(int state);

} // namespace orv
