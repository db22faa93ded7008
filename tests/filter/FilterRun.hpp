#pragma once

#include "RunProgram.hpp"

#include <string>

// Runs the built orvfilter as CUPS would: job id, user, title, copies and the
// option list, the job on standard input, TMPDIR set to a private directory.
struct FilterJob {
    std::string options;
    std::string input;
    std::string title = "job";
    std::string user = "alice";
    std::map<std::string, std::string> environment;
};

inline FilterJob job(std::string input, std::string options = "") {
    FilterJob j;
    j.input = std::move(input);
    j.options = std::move(options);
    return j;
}

inline ProgramResult runFilter(const FilterJob& job, const std::string& tmpdir) {
    ProgramRun run;
    run.arguments = {ORVFILTER_PATH, "1", job.user, job.title, "1", job.options};
    run.input = job.input;
    run.environment = job.environment;
    run.environment["TMPDIR"] = tmpdir;
    return runProgram(run);
}

inline std::string fixture(const std::string& name) {
    return readFile(std::string(FIXTURES_DIR) + "/" + name);
}
