#pragma once

#include "Ghostscript.hpp"
#include "RunProgram.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// What the end-to-end tests share: finding CUPS's programs, a private
// ServerBin holding CUPS's stock filters and the built orvfilter, the sample
// jobs, and Ghostscript's reading of a printer-ready job.

bool runningAsRoot();
// Why the chain cannot run here ("" when it can); the tests skip with it.
std::string chainUnavailableReason(const std::vector<std::string>& programs);

std::string shippedPpd();
std::string samplePostScript();
// The sample job as PDF, made once with Ghostscript in the build tree.
std::string samplePdf();

// <dir>/serverbin with filter/ (stock filters linked, orvfilter copied,
// root-owned 0755), daemon/ and backend/ linked; <dir>/cups-files.conf for
// cupsfilter. `dir` must exist.
struct ServerBin {
    std::string root;
    std::string filterDir;
    std::string cupsFilesConf;
};
ServerBin makeServerBin(const std::string& dir);

struct CupsfilterRun {
    std::string input;
    std::vector<std::string> options; // one "name=value" per -o, as a shell would pass it
    std::string title = "Quarterly Report Q3";
    std::string contentType; // -i, when set
    std::string ppd;         // the queue's PPD; the shipped one when empty
};
// Runs cupsfilter with the queue's PPD (the shipped one unless the run names
// another) as the queue of an Orvanta Pell would filter a job; the
// printer-ready job is in out, the chain's log in err.
ProgramResult runCupsfilter(const ServerBin& serverBin, const CupsfilterRun& run);

// Which tray each shipped sheet came from, as Ghostscript sees it: a probe
// run in front of the job prints the page device's MediaPosition at every
// sheet end ("null" while none was selected).
struct SheetProbe {
    int exitStatus = -1;
    std::vector<std::string> media; // one per sheet
    std::string messages;           // the rest of what gs printed
    // An error report, also one that a job's own error handler printed while
    // Ghostscript still exits 0 ("%%[ Error handled by ...").
    bool errorReported = false;
};
SheetProbe probeSheets(const std::string& printerReadyJob);

// The lines of the job-language header in front of "%!PS-Adobe".
std::vector<std::string> jobLanguageLines(const std::string& printerReadyJob);

// A test of jobs through cupsfilter and Ghostscript: skips where the chain
// cannot run, and gives each test a scratch folder with a ServerBin of its own.
// `Base` is ::testing::Test or ::testing::TestWithParam<...>.
template <class Base = ::testing::Test> class ChainTest : public Base {
  protected:
    void SetUp() override {
        std::string why = chainUnavailableReason({"cupsfilter", "gs"});
        if (!why.empty()) GTEST_SKIP() << why;
        serverBin = makeServerBin(scratch.path());
    }
    // Keeps the printer-ready job as <scratch>/<name> and answers that path.
    std::string keep(const std::string& printerReadyJob, const std::string& name = "job.prn") {
        const std::string path = scratch.file(name);
        writeFile(path, printerReadyJob);
        return path;
    }
    ScratchDirectory scratch;
    ServerBin serverBin;
};
