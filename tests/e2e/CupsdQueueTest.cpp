// The driver inside a real scheduler: a private cupsd from a scratch
// configuration on a free loopback port, a queue made from the shipped PPD
// the way an administrator makes it (lpadmin -m with the PPD's name, found
// by the scheduler's driver list), jobs sent with lp, and the file the queue's
// file: device receives read back and run through Ghostscript. The filter
// runs there as user lp, behind the stock filters, with the scheduler's
// TMPDIR. One scheduler serves the whole suite.
#include "ChainHarness.hpp"
#include "PrivateCupsd.hpp"
#include "ShippedQueue.hpp"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

class CupsdQueue : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unavailable =
            chainUnavailableReason({"cupsd", "lp", "lpadmin", "lpstat", "lpinfo", "cancel", "gs"});
        if (!unavailable.empty()) return;
        folders = new ShippedQueueScheduler;
        cupsd = &folders->cupsd;
        unavailable = folders->start();
        if (!unavailable.empty()) return;
        // The last queue is set up to print two-sided by default.
        for (const char* queue : {"pell", "pell-failing"})
            if (std::string why = folders->addQueue(queue); !why.empty()) unavailable = why;
        if (std::string why = folders->addQueue("pell-two-sided", {"Duplex=DuplexNoTumble"});
            !why.empty())
            unavailable = why;
    }
    static void TearDownTestSuite() {
        if (cupsd) {
            cupsd->run({"cancel", "-h", cupsd->host, "-a"});
            cupsd->stop();
        }
        delete folders;
        folders = nullptr;
        cupsd = nullptr;
    }
    void SetUp() override {
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    }

    // Prints a job on the queue and answers what the file: device received.
    std::string print(const std::string& file, const std::string& title,
                      const std::vector<std::string>& options, const std::string& queue = "pell") {
        int id = cupsd->submit(queue, file, title, options);
        EXPECT_GT(id, 0);
        JobOutcome outcome = cupsd->waitFor(queue, id);
        EXPECT_TRUE(outcome.finished) << "job " << id << " did not end within the timeout";
        EXPECT_EQ(outcome.state, IPP_JSTATE_COMPLETED) << outcome.message << "\n"
                                                       << cupsd->errorLogFor(id);
        return readFile(cupsd->dir + "/out/" + queue + ".prn");
    }

    void expectPrintable(const std::string& job, std::size_t pages) {
        const std::string prn = cupsd->dir + "/out/check.prn";
        writeFile(prn, job);
        GhostscriptReading gs = interpretWithGhostscript(prn);
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        EXPECT_EQ(gs.pages.size(), pages) << gs.messages;
    }

    static inline ShippedQueueScheduler* folders = nullptr;
    static inline PrivateCupsd* cupsd = nullptr;
    static inline std::string unavailable;
};

TEST_F(CupsdQueue, TheDriverListOffersTheShippedPpd) {
    ProgramResult r = cupsd->run({"lpinfo", "-h", cupsd->host, "-m"});
    EXPECT_NE(r.out.find(ShippedQueueScheduler::kPpdName + " Orvanta Pell PS"), std::string::npos)
        << r.out << r.err;
}

struct QueueJob {
    const char* name;
    bool pdf;
    std::vector<std::string> options;
    std::vector<std::string> expected;
    std::size_t pages;
};

TEST_F(CupsdQueue, PrintsWithTheProductsOptions) {
    const QueueJob jobs[] = {
        {"plain", false, {}, {"statusdict begin false setduplexmode false settumble end"}, 4},
        {"private print, accounting code, watermark",
         false,
         {"ZRCollate=PrivatePrint", "AccessCodeValue=4711", "OxManagment=MG00000000",
          "ManagementCodeValue=20261215", "OxWatermarkState=On", "WmText=Draft"},
         {"userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put",
          "(20261215) statusdict /setmanagementnumber get exec", "/WMTEXT (DRAFT) def",
          "/ep{pgsave restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse showpage }def"},
         4},
        {"custom box",
         false,
         {"ZRCollate=CustomBox", "BoxNumberValue=7", "BoxPasswordValue=1234"},
         {"@PJL SET HOLD=ZUSERBOX\n@PJL SET ZUSERBOXID=\"0007\"\n", "/Destination [0007]"},
         4},
        {"blank sheet before page 3",
         false,
         {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=3,",
          "PageMediaType=Tray1"},
         {"<</ManualFeed false /MediaPosition 1>> systemdict/setpagedevice get exec"},
         5},
        {"two-sided",
         false,
         {"sides=two-sided-long-edge"},
         {"true setduplexmode false settumble"},
         4},
        {"PDF with an accounting code",
         true,
         {"OxManagment=MG00000000", "ManagementCodeValue=77"},
         {"(77) statusdict /setmanagementnumber get exec"},
         4},
    };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.name);
        std::string job =
            print(j.pdf ? samplePdf() : samplePostScript(), "Quarterly Report Q3", j.options);
        EXPECT_EQ(job.rfind("\033%-12345X@PJL JOB NAME=\"Quarterly Report Q3\"\n", 0), 0u)
            << job.substr(0, 200);
        EXPECT_NE(job.find("@PJL USERNAME=\"root\"\n"), std::string::npos);
        for (const auto& text : j.expected)
            EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
        expectPrintable(job, j.pages);
    }
}

TEST_F(CupsdQueue, HostileTitleAndValuesStayInTheirStrings) {
    std::string job =
        print(samplePostScript(), "Q3 \"final\" (draft)\nquit",
              {"ZRCollate=CustomBox", "BoxNumberValue=3", "BoxPasswordValue=1\")quit(\\\\",
               "OxManagment=MG00000000", "ManagementCodeValue=1)quit("});
    for (const auto& line : jobLanguageLines(job)) {
        std::string l = line.rfind("\033%-12345X", 0) == 0 ? line.substr(9) : line;
        EXPECT_EQ(l.rfind("@PJL", 0), 0u) << line;
        auto quotes = std::count(l.begin(), l.end(), '"');
        EXPECT_TRUE(quotes == 0 || (quotes == 2 && l.back() == '"')) << line;
    }
    EXPECT_EQ(job.find("\nquit"), std::string::npos);
    expectPrintable(job, 4);
}

// A queue set up to print two-sided: jobs that name no duplex mode (a plain
// `lp`) print two-sided, and the layout follows. A front cover printed on its
// outside gets a blank inside, so the body starts on a sheet of its own.
TEST_F(CupsdQueue, AQueueSetUpForTwoSidedPrintsJobsTwoSided) {
    const std::vector<std::string> frontCover = {
        "OxCoverModeValue=1", "OxCovermodeRadioButtonState=1", "CoverMediaType=Tray3"};
    std::string job = print(samplePostScript(), "two-sided", {}, "pell-two-sided");
    EXPECT_NE(job.find("%%BeginFeature: *Duplex DuplexNoTumble\n"
                       "statusdict begin true setduplexmode false settumble end\n"),
              std::string::npos);
    expectPrintable(job, 4);

    expectPrintable(print(samplePostScript(), "one-sided cover", frontCover), 4);
    job = print(samplePostScript(), "two-sided cover", frontCover, "pell-two-sided");
    EXPECT_NE(job.find("statusdict begin true setduplexmode false settumble end"),
              std::string::npos);
    expectPrintable(job, 5);
}

// A filter that cannot do its work must fail the job with its reason, never
// let it pass as printed. Here the filter cannot create its spool file: the
// scheduler's TMPDIR is made unwritable for lp during this one job.
TEST_F(CupsdQueue, AFailingFilterFailsTheJobWithItsReason) {
    const std::string tmp = cupsd->dir + "/spool/tmp";
    struct stat before {};
    stat(tmp.c_str(), &before);
    chmod(tmp.c_str(), 0755);
    int id = cupsd->submit("pell-failing", samplePostScript(), "doomed", {});
    JobOutcome outcome = cupsd->waitFor("pell-failing", id, 30s);
    chmod(tmp.c_str(), before.st_mode & 07777);

    ASSERT_GT(id, 0);
    EXPECT_TRUE(outcome.finished) << "job " << id << " did not end within the timeout";
    EXPECT_NE(outcome.state, IPP_JSTATE_COMPLETED);
    std::string log = cupsd->errorLogFor(id);
    EXPECT_NE(log.find("cannot create a spool file in " + tmp), std::string::npos) << log;
    // The job's message is the filter's reason, or the scheduler's own
    // "Filter failed" when it saw the filter end before it read that line.
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_TRUE(outcome.message == "Filter failed" ||
                log.find(outcome.message) != std::string::npos)
        << "message: " << outcome.message << "\nlog:\n"
        << log;
    cupsd->run({"cancel", "-h", cupsd->host, "-a", "pell-failing"});
}

} // namespace
