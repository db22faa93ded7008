// The built orvanta-printer-app on the loopback, TLS off, with a file:
// device: CUPS's own ipptool suites, the project's test files in ipp/ for
// the vendor attributes, the standard attributes and refused jobs, a CUPS
// 2.4 "everywhere" queue of a private cupsd in front of it, and its web
// interface in Debian's Chromium. What the device received is read with
// Ghostscript. One server serves the whole suite.
#include "PrinterAppServer.hpp"

#include "ChainHarness.hpp"
#include "PrivateCupsd.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAccessCode = "0426";

std::string ippTest(const std::string& name) {
    return std::string(IPP_TEST_DIR) + "/" + name;
}

ProgramResult run(std::vector<std::string> arguments) {
    ProgramRun program;
    arguments[0] = findProgram(arguments[0]);
    program.arguments = std::move(arguments);
    return runProgram(program);
}

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

class PrinterApp : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unavailable = chainUnavailableReason({"ipptool", "gs", "pdftops", "enscript"});
        if (!unavailable.empty()) return;
        scratch = new ScratchDirectory;
        server = new PrinterAppServer;
        // A small limit, so that the oversized document is quick to send.
        unavailable = server->start(scratch->path(), {"max-document-size=2000000"});
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override {
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    }

    // Runs one of the project's test files; fails the test when it fails.
    // ipptool exits 0 also when it stops at a line it cannot parse, so its
    // summary must say that every test ran and passed.
    static void runIppTest(const std::string& name, const std::vector<std::string>& defines,
                           const std::vector<std::string>& flags = {"-t"}) {
        ProgramResult r = server->ipptool(ippTest(name), defines, flags);
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("Summary: ([0-9]+) tests, \\1 passed")))
            << r.out << r.err;
    }

    static inline std::string unavailable;
    static inline ScratchDirectory* scratch = nullptr;
    static inline PrinterAppServer* server = nullptr;
};

struct SuiteCounts {
    int passed = 0, skipped = 0;
    std::vector<std::string> failed; // the test names, with what they expected
};

SuiteCounts countResults(const std::string& report) {
    SuiteCounts counts;
    std::istringstream lines(report);
    std::string line, failing;
    while (std::getline(lines, line)) {
        if (line.find("[PASS]") != std::string::npos) ++counts.passed;
        if (line.find("[SKIP]") != std::string::npos) ++counts.skipped;
        if (line.find("[FAIL]") != std::string::npos) counts.failed.push_back(line);
        if (!counts.failed.empty() && line.find("EXPECTED:") != std::string::npos)
            counts.failed.back() += " |" + line;
    }
    return counts;
}

// Every test of CUPS's IPP Everywhere suite that the printer's formats and
// resolution reach passes, but for one check that no application on PAPPL
// 1.3 can pass: "overrides-supported" (PAPPL has no per-page overrides).
TEST_F(PrinterApp, IppEverywhereSuitePasses) {
    const std::string samples = scratch->file("ipp-everywhere");
    fs::create_directories(samples);
    ASSERT_EQ(
        run({"bash", SOURCE_DIR "/tests/printer-app/make-raster-samples.sh", samples}).exitStatus,
        0);
    ProgramResult r = server->ipptool(samples + "/ipp-everywhere.test", {}, {"-I", "-t"});
    const SuiteCounts counts = countResults(r.out);
    std::cout << "ipp-everywhere.test: " << counts.passed << " passed, " << counts.skipped
              << " skipped, " << counts.failed.size() << " failed\n";
    RecordProperty("passed", counts.passed);
    RecordProperty("skipped", counts.skipped);
    // 300 dpi, sgray_8 and srgb_8, each plain, deflate and gzip.
    EXPECT_EQ(counts.passed, 33) << r.out;
    ASSERT_EQ(counts.failed.size(), 1u) << r.out;
    EXPECT_NE(counts.failed[0].find("Required Operations and Attributes"), std::string::npos);
    EXPECT_EQ(count(counts.failed[0], "EXPECTED:"), count(counts.failed[0], "overrides-supported"))
        << counts.failed[0];
}

TEST_F(PrinterApp, GetPrinterAttributesSuitePasses) {
    ProgramResult r =
        server->ipptool("/usr/share/cups/ipptool/get-printer-attributes.test", {}, {"-t"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

// The printer-ready job of a Print-Job with the vendor attributes is held
// under the code, carries the account ID and the red watermark, and has its
// covers from Tray 1 and the inserted sheet from Tray 4 in front of page 2;
// no other user sees the code, and the log does not hold it.
TEST_F(PrinterApp, VendorAttributesReachThePrinterReadyJob) {
    runIppTest("vendor-print-job.test",
               {"document=" + samplePostScript(), std::string("code=") + kAccessCode});
    const std::string job = server->output("vendor-job");
    ASSERT_FALSE(job.empty()) << server->log();
    EXPECT_NE(job.find("/HoldKey (" + std::string(kAccessCode) + ")"), std::string::npos);
    EXPECT_NE(job.find("/OrvHoldMode /PrivatePrint put"), std::string::npos);
    EXPECT_NE(job.find("(4711) statusdict /setmanagementnumber get exec"), std::string::npos);
    EXPECT_NE(job.find("/WMTEXT (ORVANTA TEST) def"), std::string::npos);

    SheetProbe sheets = probeSheets(server->outputPath("vendor-job"));
    EXPECT_FALSE(sheets.errorReported) << sheets.messages;
    EXPECT_EQ(sheets.media, (std::vector<std::string>{"1", "2", "4", "2", "2", "2", "1"}));
    Rendering pages = renderPages(server->outputPath("vendor-job"), scratch->file("vendor"), 20, 2);
    ASSERT_GE(pages.pages.size(), 2u) << pages.messages;
    EXPECT_GT(pages.pages[1].redPixels(), 200);
    EXPECT_NE(server->log().find("Completed"), std::string::npos);
    EXPECT_EQ(server->log().find(kAccessCode), std::string::npos);
}

TEST_F(PrinterApp, StandardAttributesGiveCoverSheetAndAccount) {
    runIppTest("pwg-sheets.test", {"document=" + samplePostScript()});
    const std::string job = server->output("pwg-job");
    EXPECT_NE(job.find("(5150) statusdict /setmanagementnumber get exec"), std::string::npos);
    // A front cover from Tray 1, page 1, the sheet from Tray 4, pages 2 to 4.
    SheetProbe sheets = probeSheets(server->outputPath("pwg-job"));
    EXPECT_FALSE(sheets.errorReported) << sheets.messages;
    EXPECT_EQ(sheets.media, (std::vector<std::string>{"1", "2", "4", "2", "2", "2"}));
}

struct DocumentCase {
    const char* name;
    const char* format;
    std::string (*document)(const std::string& scratch);
    int pages;
    const char* shows; // a text the printer-ready job holds ("" for none)
};

std::string pdf(const std::string&) {
    return samplePdf();
}
std::string text(const std::string& folder) {
    writeFile(folder + "/notes.txt", "Meeting notes\n\nOne line.\nAnother line, caf\xC3\xA9.\n");
    return folder + "/notes.txt";
}
std::string unstructured(const std::string& folder) {
    writeFile(folder + "/plain.ps", "%!\n/Helvetica findfont 20 scalefont setfont\n72 720 moveto "
                                    "(no comments) show showpage\n");
    return folder + "/plain.ps";
}

const DocumentCase kDocuments[] = {
    {"pdf-job", "application/pdf", pdf, 4, ""},
    // UTF-8 text reaches enscript in Latin 1 ("é" is octal 351 in its strings).
    {"text-job", "text/plain", text, 1, "caf\\351"},
    {"unstructured-job", "application/postscript", unstructured, 1, "(no comments)"},
};

class PrinterAppDocuments : public PrinterApp,
                            public ::testing::WithParamInterface<DocumentCase> {};

// Each format is converted with Debian's tools and reaches the printer as
// the filter's job: the job-language header in front of DSC PostScript.
TEST_P(PrinterAppDocuments, ArePrintedAsTheFiltersPostScript) {
    const DocumentCase& c = GetParam();
    runIppTest("plain-print-job.test",
               {"document=" + c.document(scratch->path()), std::string("name=") + c.name,
                std::string("format=") + c.format});
    EXPECT_FALSE(jobLanguageLines(server->outputPath(c.name)).empty());
    EXPECT_NE(server->output(c.name).find(c.shows), std::string::npos);
    GhostscriptReading reading = interpretWithGhostscript(server->outputPath(c.name));
    EXPECT_EQ(reading.pages.size(), std::size_t(c.pages)) << reading.messages;
}

INSTANTIATE_TEST_SUITE_P(Formats, PrinterAppDocuments, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) {
                             return std::regex_replace(info.param.name, std::regex("-"), "_");
                         });

struct RefusedCase {
    const char* name;
    const char* keyword; // orvanta-cover-sheets
    const char* code;    // orvanta-access-code
    bool oversized;
};

const RefusedCase kRefused[] = {
    {"unknown-keyword", "sideways", "1234", false},
    {"code-not-four-digits", "none", "12a4", false},
    {"oversized", "none", "1234", true},
};

class RefusedJobs : public PrinterApp, public ::testing::WithParamInterface<RefusedCase> {};

// The job is stopped with a reason over IPP (job-state aborted, a
// job-state-message), nothing reaches the device, and the code is in no log.
TEST_P(RefusedJobs, AreStoppedAndNothingIsPrinted) {
    const RefusedCase& c = GetParam();
    std::string document = samplePostScript();
    if (c.oversized) {
        document = scratch->file("large.ps");
        std::string body = readFile(samplePostScript());
        // A comment of 3 MB after the header: the document stays valid.
        body.insert(body.find("%%EndComments"), "%" + std::string(3'000'000, 'x') + "\n");
        writeFile(document, body);
    }
    ProgramResult r =
        server->ipptool(ippTest("refused-job.test"),
                        {"document=" + document, std::string("name=") + c.name,
                         std::string("keyword=") + c.keyword, std::string("code=") + c.code},
                        {"-t", "-v"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(server->output(c.name), "");
    EXPECT_EQ(server->log().find("12a4"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedJobs, ::testing::ValuesIn(kRefused), [](const auto& info) {
    return std::regex_replace(info.param.name, std::regex("-"), "_");
});

// Asked for the debug level, at which PAPPL logs every request's
// attributes, the server logs at info and says so: the access code of a
// job stays out of the log.
TEST_F(PrinterApp, DebugLogLevelIsRefusedSoNoCodeIsLogged) {
    ScratchDirectory folder;
    PrinterAppServer debug;
    ASSERT_EQ(debug.start(folder.path(), {"log-level=debug"}), "");
    ProgramResult r = debug.ipptool(ippTest("vendor-print-job.test"),
                                    {"document=" + samplePostScript(), "code=8642"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    debug.stop();
    const std::string log = debug.log();
    EXPECT_NE(log.find("Log level debug is not offered"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nD ["), std::string::npos);
    EXPECT_NE(log.find("Completed"), std::string::npos) << log;
    EXPECT_EQ(log.find("8642"), std::string::npos);
}

// A CUPS 2.4 queue made with "lpadmin -m everywhere" from the application's
// own attributes prints a PDF: the scheduler sends PDF, which the
// application advertises, and the device gets the filter's job.
TEST_F(PrinterApp, EverywhereQueuePrintsAPdf) {
    std::string why = chainUnavailableReason({"cupsd", "lp", "lpadmin", "lpstat"});
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDirectory cupsdFolder;
    // The scheduler's filters run as lp.
    ::chmod(cupsdFolder.path().c_str(), 0755);
    PrivateCupsd cupsd;
    CupsdSetup setup;
    ProgramResult serverBin = run({"cups-config", "--serverbin"});
    ProgramResult dataDir = run({"cups-config", "--datadir"});
    setup.serverBin = serverBin.out.substr(0, serverBin.out.find('\n'));
    setup.dataDir = dataDir.out.substr(0, dataDir.out.find('\n'));
    ASSERT_EQ(cupsd.start(cupsdFolder.path(), setup), "");
    ProgramResult added = cupsd.run({"lpadmin", "-h", cupsd.host, "-p", "everywhere", "-E", "-v",
                                     server->printerUri(), "-m", "everywhere"});
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    // The scheduler makes the queue's PPD from the application's attributes
    // after lpadmin returns.
    const std::string ppd = cupsd.dir + "/etc/ppd/everywhere.ppd";
    for (int i = 0; i < 200 && !fs::exists(ppd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(ppd)) << readFile(cupsd.dir + "/log/error_log");
    const int id = cupsd.submit("everywhere", samplePdf(), "everywhere-job", {});
    ASSERT_GT(id, 0);
    JobOutcome outcome = cupsd.waitFor("everywhere", id);
    EXPECT_EQ(outcome.state, IPP_JSTATE_COMPLETED) << outcome.message << cupsd.errorLogFor(id);
    cupsd.stop();
    EXPECT_FALSE(jobLanguageLines(server->outputPath("everywhere-job")).empty()) << server->log();
    GhostscriptReading reading = interpretWithGhostscript(server->outputPath("everywhere-job"));
    EXPECT_EQ(reading.pages.size(), 4u) << reading.messages;
}

// The web interface sets a default watermark (on, red, a text of its own)
// and the next job, which names no vendor attribute, has it. The tests that
// run after it assert nothing that the watermark changes.
TEST_F(PrinterApp, WebInterfaceDefaultReachesTheNextJob) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server->port) + "/pell/printing";
    ProgramResult browser =
        run({"node", BROWSER_TEST_DIR "/printer-app.mjs", url, "WEB DEFAULT", SCREENSHOT_PATH});
    if (browser.exitStatus == 77) GTEST_SKIP() << "no browser: " << browser.err;
    ASSERT_EQ(browser.exitStatus, 0) << browser.err << browser.out;
    runIppTest("plain-print-job.test",
               {"document=" + samplePostScript(), "name=web-job", "format=application/postscript"});
    const std::string job = server->output("web-job");
    EXPECT_NE(job.find("/WMTEXT (WEB DEFAULT) def"), std::string::npos);
    Rendering pages = renderPages(server->outputPath("web-job"), scratch->file("web"), 20, 1);
    ASSERT_GE(pages.pages.size(), 1u) << pages.messages;
    EXPECT_GT(pages.pages[0].redPixels(), 200);
}

} // namespace
