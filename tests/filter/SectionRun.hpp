#pragma once

#include "FilterRun.hpp"
#include "FilterVersion.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace orv;

// Helpers for the tests of the filter's rewriting sections: they run the
// built filter on a small job and compare whole outputs.

// The two lines the filter always opens a job with.
inline std::string jobStart(const std::string& name = "job") {
    return "\033%-12345X@PJL JOB NAME=\"" + name + "\"\n@PJL COMMENT " + kFilterVersion + "\n";
}

// The job-language lines written in front of "%!PS-Adobe" for a plain job.
inline std::string languageLines(const std::string& name = "job",
                                 const std::string& user = "alice") {
    return "@PJL JOBNAME=\"" + name + "\"\n@PJL USERNAME=\"" + user +
           "\"\n@PJL ENTER LANGUAGE=POSTSCRIPT\n";
}

// A job with the given prolog body and setup body (each a run of whole lines).
inline std::string
structuredJob(const std::string& prolog, const std::string& setup,
              const std::string& pages = "%%Page: 1 1\nshowpage\n%%Trailer\n%%EOF\n") {
    return "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginProlog\n" + prolog +
           "%%EndProlog\n%%BeginSetup\n" + setup + "%%EndSetup\n" + pages;
}

inline std::string runJob(const std::string& input, const std::string& options,
                          const std::map<std::string, std::string>& environment = {}) {
    ScratchDirectory tmp;
    FilterJob j = job(input, options);
    j.environment = environment;
    ProgramResult r = runFilter(j, tmp.path());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    return r.out;
}

// The output's setup section, "%%BeginSetup" through "%%EndSetup\n".
inline std::string setupOf(const std::string& out) {
    std::size_t from = out.find("%%BeginSetup");
    std::size_t to = out.find("%%EndSetup\n");
    if (from == std::string::npos || to == std::string::npos) return "(no setup)";
    return out.substr(from, to + 11 - from);
}

// What follows the "%%EndSetup" line.
inline std::string afterSetup(const std::string& out) {
    std::size_t to = out.find("%%EndSetup\n");
    return to == std::string::npos ? "(no setup)" : out.substr(to + 11);
}
