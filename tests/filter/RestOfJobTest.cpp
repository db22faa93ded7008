#include "EngineFixture.hpp"
#include "FilterRun.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A text job as enscript writes it: short pages labelled "%%Page: (k) k",
// several of them in the block that follows the setup.
std::string enscriptJob(int pages, const ScratchDirectory& tmp) {
    std::string text;
    for (int i = 1; i <= pages * 4; ++i)
        text += "line " + std::to_string(i) + "\n";
    writeFile(tmp.file("text.txt"), text);
    ProgramRun run;
    run.arguments = {"/usr/bin/enscript", "-q", "-L", "4", "-p", tmp.file("text.ps"),
                     tmp.file("text.txt")};
    if (runProgram(run).exitStatus != 0) return "";
    return readFile(tmp.file("text.ps"));
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string afterSetup(const std::string& job) {
    std::size_t at = job.find("%%EndSetup");
    return at == std::string::npos ? "" : job.substr(job.find('\n', at) + 1);
}

struct BinaryCase {
    const char* name;
    const char* options;
    int sides;           // pages Ghostscript renders for the 6-page text job
    std::size_t inserts; // generated "save\ncurrentpagedevice" texts
};

const BinaryCase kBinaryCases[] = {
    {"BlankInterleaf", "OxTransparencyinterleavingValue=1", 12, 6},
    {"CopyInterleaf", "OxTransparencyinterleavingValue=2", 12, 6},
    {"PageInsertionMode0", "OxPageinsertState=On OxPageinsertValue=0 OxPageinsertNums=2,4,6,", 9,
     3},
    {"PageInsertionMode1", "OxPageinsertState=On OxPageinsertValue=1 OxPageinsertNums=3,", 6, 1},
    {"CoversWithoutCoverMediaBlockAreOff", "OxCoverModeValue=5 OxCovermodeRadioButtonState=2", 6,
     0},
};

// The built filter on an enscript job: every boundary is acted on although
// all of them lie in the block read with the setup, and the output is
// PostScript that Ghostscript prints with the implied number of sheet sides.
TEST(RestOfJob, EnscriptJobThroughTheFilter) {
    ScratchDirectory tmp;
    const std::string input = enscriptJob(6, tmp);
    if (input.empty()) GTEST_SKIP() << "enscript is not installed";
    ASSERT_EQ(count(input, "%%Page: ("), 6u);
    for (const auto& c : kBinaryCases) {
        SCOPED_TRACE(c.name);
        ProgramResult r = runFilter(job(input, c.options), tmp.path());
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(count(afterSetup(r.out), "save\ncurrentpagedevice"), c.inserts);
        GsResult gs = runGhostscript(r.out, tmp);
        EXPECT_EQ(gs.status, 0) << gs.out;
        EXPECT_EQ(gs.pages, c.sides);
    }
}

TEST(RestOfJob, WithoutFeaturesTheRestIsByteForByte) {
    ScratchDirectory tmp;
    TestJob j = TestJob::make(5, std::string(1500, ' ') + "\n");
    j.placeMarkerAt(4, 3 * 4096 - 3);
    std::string input = j.text();
    input.insert(input.find("%%Page: 3 3"), std::string("\xff\xfe\x00\xe2\n", 5));
    ProgramResult r = runFilter(job(input), tmp.path());
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_EQ(afterSetup(r.out), afterSetup(input));
}

// A failed write to the printer's stream fails the job instead of ending it
// as printed.
TEST(RestOfJob, WriteFailureFailsTheJob) {
    ScratchDirectory tmp;
    TestJob j = TestJob::make(40, std::string(400, ' ') + "\n");
    for (const char* options : {"", "OxTransparencyinterleavingValue=1"}) {
        SCOPED_TRACE(options);
        ProgramRun run;
        run.arguments = {ORVFILTER_PATH, "1", "alice", "job", "1", options};
        run.input = j.text();
        run.environment["TMPDIR"] = tmp.path();
        run.stdoutPath = "/dev/full";
        ProgramResult r = runProgram(run);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("ERROR: "), std::string::npos);
    }
}

} // namespace
