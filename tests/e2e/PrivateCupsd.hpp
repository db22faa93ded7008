#pragma once

#include "RunProgram.hpp"

#include <chrono>
#include <cups/ipp.h>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A scheduler of our own: cupsd from a scratch configuration on a free
// loopback port, its spool, logs and state in one folder that user lp can
// traverse (the filters run as lp). What it runs and reads is the caller's
// choice: a scratch ServerBin and DataDir, or the system's own.

// A TCP port on 127.0.0.1 that nothing listens on right now; -1 when none.
int freeLoopbackPort();

struct CupsdSetup {
    std::string serverBin; // ServerBin: filter/, daemon/ (cups-exec, cups-driverd), backend/
    std::string dataDir;   // DataDir: its model/ and drv/ folders feed the driver list
    // The <Policy> blocks of cupsd.conf; the first is the default policy.
    std::string policies = permissivePolicy();

    // One policy that lets anyone administer the scheduler (lpadmin needs
    // that without authentication) and hides no job attribute.
    static std::string permissivePolicy();
};

struct JobOutcome {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::string message; // job-printer-state-message
    bool finished = false;
};

class PrivateCupsd {
  public:
    ~PrivateCupsd() { stop(); }

    // Starts cupsd with its state in `folder` (which must exist); "" when it
    // answers, else why not.
    std::string start(const std::string& folder, const CupsdSetup& setup);
    void stop();

    // Runs a CUPS program (found on PATH or in sbin) to completion.
    ProgramResult run(std::vector<std::string> arguments) const;

    // Submits with lp, as `user` when given; answers the job id, 0 when lp refused.
    int submit(const std::string& queue, const std::string& file, const std::string& title,
               const std::vector<std::string>& options, const std::string& user = "") const;

    // The highest job id on the queue, of any state and user; 0 when none.
    int newestJobId(const std::string& queue) const;

    // Waits until the job has ended (completed, stopped, cancelled or aborted).
    JobOutcome waitFor(const std::string& queue, int id,
                       std::chrono::seconds timeout = std::chrono::seconds(60)) const;

    // Every attribute of the job that the scheduler shows to `user` (IPP
    // Get-Job-Attributes with requested-attributes "all"), each value as text.
    std::map<std::string, std::string> jobAttributes(const std::string& queue, int id,
                                                     const std::string& user) const;

    // The scheduler's error lines ("E ...") about one job.
    std::string errorLogFor(int id) const;

    std::string dir, host;
    int port = -1;
    pid_t pid = -1;

  private:
    std::string startOnce(const std::string& folder, const CupsdSetup& setup);
};
