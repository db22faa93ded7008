// From the dialog to paper: pdehost drives the built publishing panel on the
// shipped PPD, the option list it prints goes through cupsfilter (pstops,
// then the built orvfilter) as a queue for an Orvanta Pell runs it, and
// Ghostscript renders the printer-ready job. A trace around setpagedevice and
// showpage tells, for every rendered page, which job page it carries and from
// which media it is taken.
#include "ChainHarness.hpp"
#include "PdehostRun.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Page i of the job fills a 50 pt wide bar of height 10·i at (100, 100), so
// Ghostscript's box of a rendered page names the job page it carries.
std::string numberedJob(int pages) {
    std::ostringstream job;
    job << "%!PS-Adobe-3.0\n%%Creator: publishing test\n%%Pages: " << pages
        << "\n%%DocumentMedia: A4 595 842 0 () ()\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
           "%%BeginSetup\n%%EndSetup\n";
    for (int i = 1; i <= pages; ++i)
        job << "%%Page: " << i << ' ' << i << "\nnewpath 100 100 moveto 50 0 rlineto 0 " << 10 * i
            << " rlineto -50 0 rlineto closepath fill\nshowpage\n";
    job << "%%Trailer\n%%EOF\n";
    return job.str();
}

// Runs before the job: every page leaves one line on standard output with the
// media of the page device it is printed on.
constexpr const char* kMediaTrace = R"trace(
/orvRealShowpage /showpage load def
/orvPrint { dup type /stringtype eq { print } { pop (-) print } ifelse } bind def
/showpage {
  (page MediaType=) print currentpagedevice /MediaType get orvPrint
  ( MediaPosition=) print
  currentpagedevice /MediaPosition get dup type /integertype eq { 10 string cvs } if orvPrint
  (\n) print flush
  orvRealShowpage
} bind def
)trace";

struct RenderedPage {
    int jobPage = 0; // 0: blank
    std::string media;
    bool operator==(const RenderedPage&) const = default;
};

void PrintTo(const RenderedPage& page, std::ostream* os) {
    *os << (page.jobPage ? "page " + std::to_string(page.jobPage) : std::string("blank")) << " on "
        << page.media;
}

class PublishingToPaper : public ChainTest<> {
  protected:
    void SetUp() override {
        ChainTest::SetUp();
        if (IsSkipped()) return;
        writeFile(scratch.file("job.ps"), numberedJob(kJobPages));
        writeFile(scratch.file("trace.ps"), kMediaTrace);
    }

    // The dialog: pdehost with the publishing panel on the queue's PPD.
    std::vector<std::string> dialogOptions(const std::string& settings, const std::string& script) {
        writeFile(scratch.file("settings"), settings);
        auto r = orv::test::runPdehost({.deliverables = {"OXPublishing"},
                                        .ppd = ppd,
                                        .settingsFile = scratch.file("settings"),
                                        .script = script});
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        return r.optionWords();
    }

    // The printer-ready job as Ghostscript renders it.
    std::vector<RenderedPage> print(const std::vector<std::string>& options) {
        CupsfilterRun run;
        run.input = scratch.file("job.ps");
        run.options = options;
        run.ppd = ppd;
        ProgramResult filtered = runCupsfilter(serverBin, run);
        EXPECT_EQ(filtered.exitStatus, 0) << filtered.err;
        printerReady = filtered.out;
        GhostscriptReading gs =
            interpretWithGhostscript({scratch.file("trace.ps"), keep(printerReady)});
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        std::vector<std::string> media;
        std::istringstream trace(gs.messages);
        for (std::string line; std::getline(trace, line);)
            if (line.rfind("page ", 0) == 0) media.push_back(line.substr(5));
        std::vector<RenderedPage> pages;
        for (const PageBox& box : gs.pages) {
            RenderedPage page;
            page.jobPage = box.y1 > box.y0 ? static_cast<int>(std::lround(box.y1) - 100) / 10 : 0;
            if (pages.size() < media.size()) page.media = media[pages.size()];
            pages.push_back(page);
        }
        EXPECT_EQ(pages.size(), media.size()) << "every rendered page went through showpage";
        return pages;
    }

    // A queue whose default is two-sided: lpadmin -o Duplex=DuplexNoTumble
    // writes that default into the queue's copy of the PPD.
    void useQueueDefaultingToTwoSided() {
        std::string text = readFile(shippedPpd());
        const std::string oneSided = "*DefaultDuplex: None";
        ASSERT_NE(text.find(oneSided), std::string::npos);
        text.replace(text.find(oneSided), oneSided.size(), "*DefaultDuplex: DuplexNoTumble");
        ppd = scratch.file("two-sided.ppd");
        writeFile(ppd, text);
    }

    static constexpr int kJobPages = 8;
    std::string ppd = shippedPpd();
    std::string printerReady;
};

const std::string kCoversAndInserts = R"script(show Publishing
tick CmCheckBox
select CmFrontandBackMatrix "Front and Back Covers"
tick CmFrontOutside
tick CmBackOutside
select CmMediaType "Thick Paper"
select tabView "Page Insert"
tick PiCheckBox
type PiPageNum 3,5
select PiMediaType "Tray 1 (Multipurpose)"
tick PiPrintOnFront
print
)script";

// Two-sided, so every sheet has two faces: the covers on thick paper, the
// inserted sheets from tray 1 (any paper: the PPD's first cover choice is the
// printer's default media), the body from the queue's tray 2.
const std::string kCover = "MediaType=Thick MediaPosition=2";
const std::string kInsert = "MediaType=None MediaPosition=1";
const std::string kBody = "MediaType=Plain MediaPosition=2";
const std::vector<RenderedPage> kTwoSidedCoversAndInserts = {
    {1, kCover},  {0, kCover},  // front cover: page 1 outside, inside blank
    {2, kBody},   {0, kBody},   // page 2 alone, so that the insert starts a sheet
    {3, kInsert}, {0, kInsert}, // inserted sheet: page 3 on its front
    {4, kBody},   {0, kBody},   //
    {5, kInsert}, {0, kInsert}, // inserted sheet: page 5 on its front
    {6, kBody},   {7, kBody},   //
    {0, kCover},  {8, kCover},  // back cover: inside blank, page 8 outside
};

TEST_F(PublishingToPaper, CoversAndInsertedSheetsComeFromTheChosenMedia) {
    auto options = dialogOptions("Duplex=DuplexNoTumble\n", kCoversAndInserts);
    for (const char* expected :
         {"OxCoverModeValue=5", "OxCovermodeRadioButtonState=2", "CoverMediaType=Thick",
          "OxPageinsertState=On", "OxPageinsertNums=3,5,", "OxPageinsertValue=1",
          "PageMediaType=Tray1", "OxUnspecified=1"})
        EXPECT_NE(std::find(options.begin(), options.end(), expected), options.end()) << expected;

    EXPECT_EQ(print(options), kTwoSidedCoversAndInserts);
}

// The panel lays the covers and inserted sheets out for two sides because
// the queue prints two-sided by default; the job must print two-sided too,
// although no duplex option was chosen in the dialog.
TEST_F(PublishingToPaper, AQueueThatDefaultsToTwoSidedKeepsTheTwoSidedLayout) {
    useQueueDefaultingToTwoSided();
    auto options = dialogOptions("", kCoversAndInserts);
    EXPECT_NE(std::find(options.begin(), options.end(), "Duplex=DuplexNoTumble"), options.end());
    EXPECT_EQ(print(options), kTwoSidedCoversAndInserts);
    EXPECT_NE(printerReady.find("%%BeginFeature: *Duplex DuplexNoTumble\n"
                                "statusdict begin true setduplexmode false settumble end"),
              std::string::npos);
}

TEST_F(PublishingToPaper, NUpInTheDialogBlocksBothFeaturesAndTheJobPrintsPlain) {
    // The user sets everything up, then asks for two pages per sheet in the
    // dialog's layout pane and comes back to the panel.
    std::string script = kCoversAndInserts.substr(0, kCoversAndInserts.rfind("print\n")) +
                         "set number-up 2\nshow Publishing\nprint\n";
    auto options = dialogOptions("Duplex=DuplexNoTumble\n", script);
    for (const char* expected : {"OxCoverModeState=Off", "OxPageinsertState=Off", "number-up=2"})
        EXPECT_NE(std::find(options.begin(), options.end(), expected), options.end()) << expected;
    for (const std::string& word : options)
        for (const char* absent :
             {"OxCoverModeValue=", "OxPageinsertValue=", "CoverMediaType=", "PageMediaType="})
            EXPECT_NE(word.rfind(absent, 0), 0u) << word;

    std::vector<RenderedPage> pages = print(options);
    // Eight job pages, two on each face: four faces, all on the body media.
    ASSERT_EQ(pages.size(), 4u);
    for (const RenderedPage& page : pages)
        EXPECT_EQ(page.media, "MediaType=Plain MediaPosition=2");
    EXPECT_EQ(printerReady.find("%%front cover"), std::string::npos);
}

} // namespace
