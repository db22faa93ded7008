// Covers, inserted sheets and interleaves as a printer would feed them: the
// shipped PPD and the built orvfilter behind CUPS's own filters, and a
// Ghostscript probe that reports the tray of every sheet. The body comes from
// Tray 2 (the PPD's default), covers from Tray 3, inserted sheets from Tray 4
// and interleaves from Tray 1, at one and two pages per sheet, from
// PostScript and from PDF. Under N-up pstops (or pdftopdf) lays out the
// sheets and numbers them; the user's page numbers still name document pages.
#include "ChainHarness.hpp"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Media = std::vector<std::string>;

struct MediaCase {
    const char* name;
    std::vector<std::string> options;
    Media oneUp; // tray per sheet, the 4-page sample at number-up 1
    Media twoUp; // ... at number-up 2 (2 sheets of body)
};

void PrintTo(const MediaCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kCover = "CoverMediaType=Tray3";
const std::string kInsert = "PageMediaType=Tray4";
const std::string kInterleaf = "TransMediaType=Tray1";

const MediaCase kMediaCases[] = {
    {"BlankFrontCover",
     {"OxCoverModeValue=16", "OxCovermodeRadioButtonState=1", kCover},
     {"3", "2", "2", "2", "2"},
     {"3", "2", "2"}},
    {"BlankFrontAndBackCovers",
     {"OxCoverModeValue=32", "OxCovermodeRadioButtonState=2", kCover},
     {"3", "2", "2", "2", "2", "3"},
     {"3", "2", "2", "3"}},
    {"PrintedFrontCover",
     {"OxCoverModeValue=1", "OxCovermodeRadioButtonState=1", kCover},
     {"3", "2", "2", "2"},
     {"3", "2"}},
    {"PrintedFrontAndBackCovers",
     {"OxCoverModeValue=9", "OxCovermodeRadioButtonState=2", kCover},
     {"3", "2", "2", "3"},
     {"3", "3"}},
    // Page 3 is on the second sheet at two pages per sheet.
    {"BlankSheetBeforePage3",
     {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=3,", kInsert},
     {"2", "2", "4", "2", "2"},
     {"2", "4", "2"}},
    {"Page3OnInsertedSheet",
     {"OxPageinsertState=On", "OxPageinsertValue=1", "OxPageinsertNums=3,", kInsert},
     {"2", "2", "4", "2"},
     {"2", "4"}},
    {"Page4NamesTheSheetOfPage3",
     {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=4,", kInsert},
     {"2", "2", "2", "4", "2"},
     {"2", "4", "2"}},
    {"BlankInterleaves",
     {"OxTransparencyinterleavingValue=1", kInterleaf},
     {"2", "1", "2", "1", "2", "1", "2", "1"},
     {"2", "1", "2", "1"}},
    {"CopyInterleaves",
     {"OxTransparencyinterleavingValue=2", kInterleaf},
     {"2", "1", "2", "1", "2", "1", "2", "1"},
     {"2", "1", "2", "1"}},
    // Every body page gets its interleaf, also the one an inserted sheet follows.
    {"InterleavesAndBlankSheetBeforePage2",
     {"OxTransparencyinterleavingValue=1", kInterleaf, "OxPageinsertState=On",
      "OxPageinsertValue=0", "OxPageinsertNums=2,", kInsert},
     {"2", "1", "4", "2", "1", "2", "1", "2", "1"},
     {"2", "1", "2", "1"}},
    // A page printed on an inserted sheet or a cover is not a body page.
    {"CopyInterleavesAndPage2OnInsertedSheet",
     {"OxTransparencyinterleavingValue=2", kInterleaf, "OxPageinsertState=On",
      "OxPageinsertValue=1", "OxPageinsertNums=2,", kInsert},
     {"2", "1", "4", "2", "1", "2", "1"},
     {"2", "1", "2", "1"}},
    {"CopyInterleavesAndPrintedFrontCover",
     {"OxTransparencyinterleavingValue=2", kInterleaf, "OxCoverModeValue=1",
      "OxCovermodeRadioButtonState=1", kCover},
     {"3", "2", "1", "2", "1", "2", "1"},
     {"3", "2", "1"}},
};

enum class Input { PostScript, Pdf };

using Case = std::tuple<MediaCase, Input, int>;

class PublishingMedia : public ChainTest<::testing::TestWithParam<Case>> {};

std::string joined(const Media& media) {
    std::string out;
    for (const auto& m : media)
        out += (out.empty() ? "" : " ") + m;
    return out;
}

TEST_P(PublishingMedia, EverySheetComesFromItsTray) {
    const auto& [set, input, numberUp] = GetParam();
    CupsfilterRun run;
    run.options = set.options;
    run.options.push_back("number-up=" + std::to_string(numberUp));
    run.input = input == Input::Pdf ? samplePdf() : samplePostScript();
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    EXPECT_EQ(chain.err.find("WARNING: Copy interleaves"), std::string::npos) << chain.err;

    const std::string prn = keep(chain.out);
    SheetProbe sheets = probeSheets(prn);
    EXPECT_EQ(sheets.exitStatus, 0) << sheets.messages;
    EXPECT_FALSE(sheets.errorReported) << sheets.messages;
    const Media& expected = numberUp == 1 ? set.oneUp : set.twoUp;
    EXPECT_EQ(joined(sheets.media), joined(expected));

    GhostscriptReading gs = interpretWithGhostscript(prn);
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.pages.size(), expected.size()) << gs.messages;
    // The row of the closing table: case, sheets, trays, Ghostscript's pages.
    std::cout << "| " << set.name << " " << (input == Input::Pdf ? "PDF" : "PS") << " " << numberUp
              << "-up | " << sheets.media.size() << " | " << joined(sheets.media) << " | "
              << gs.pages.size() << " |\n";
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Input::Pdf ? "_Pdf" : "_PostScript") + "_" +
           std::to_string(std::get<2>(info.param)) + "up";
}

INSTANTIATE_TEST_SUITE_P(Table, PublishingMedia,
                         ::testing::Combine(::testing::ValuesIn(kMediaCases),
                                            ::testing::Values(Input::PostScript, Input::Pdf),
                                            ::testing::Values(1, 2)),
                         caseName);

// A document that chooses two-sided printing in its own setup: pstops puts the
// queue's one-sided choice first and the document's after it, and the printer
// ends up two-sided. The covers are laid out for that: every sheet comes from
// the tray it comes from when the job asks for two-sided printing itself.
TEST(PublishingMediaDuplex, TheDocumentsOwnDuplexChoiceLaysOutTheCovers) {
    std::string why = chainUnavailableReason({"cupsfilter", "gs"});
    if (!why.empty()) GTEST_SKIP() << why;
    ScratchDirectory scratch;
    ServerBin serverBin = makeServerBin(scratch.path());
    std::string document = readFile(samplePostScript());
    document.insert(document.find("%%EndSetup\n"),
                    "[{\n%%BeginFeature: *Duplex DuplexNoTumble\n<</Duplex true /Tumble false>> "
                    "setpagedevice\n%%EndFeature\n} stopped cleartomark\n");
    writeFile(scratch.file("own-duplex.ps"), document);
    const std::vector<std::vector<std::string>> covers = {
        {"OxCoverModeValue=16", "OxCovermodeRadioButtonState=1"},
        {"OxCoverModeValue=32", "OxCovermodeRadioButtonState=2"},
        {"OxCoverModeValue=2", "OxCovermodeRadioButtonState=1"},
        {"OxCoverModeValue=9", "OxCovermodeRadioButtonState=2"},
    };
    auto trays = [&](const std::string& input, std::vector<std::string> options) {
        CupsfilterRun run;
        run.input = input;
        run.options = std::move(options);
        run.options.push_back(kCover);
        ProgramResult chain = runCupsfilter(serverBin, run);
        EXPECT_EQ(chain.exitStatus, 0) << chain.err;
        writeFile(scratch.file("job.prn"), chain.out);
        SheetProbe sheets = probeSheets(scratch.file("job.prn"));
        EXPECT_FALSE(sheets.errorReported) << sheets.messages;
        return joined(sheets.media);
    };
    for (const auto& cover : covers) {
        SCOPED_TRACE(cover[0]);
        std::vector<std::string> asked = cover;
        asked.push_back("sides=two-sided-long-edge");
        EXPECT_EQ(trays(scratch.file("own-duplex.ps"), cover), trays(samplePostScript(), asked));
    }
}

// Copy interleaves on what real queues make of a job: every page is followed
// by its copy, and nothing stops the job early. Ghostscript's PostScript from
// PDF defines numbered objects on each page, which cannot simply run twice.
struct CopyJob {
    const char* name;
    std::string (*input)(const ScratchDirectory&);
    std::vector<std::string> extraOptions;
};

void PrintTo(const CopyJob& job, std::ostream* os) {
    *os << job.name;
}

std::string textJob(const ScratchDirectory& scratch) {
    std::ostringstream text;
    for (int i = 1; i <= 130; ++i)
        text << "Line " << i << " of the minutes: figures, names and dates.\n";
    writeFile(scratch.file("minutes.txt"), text.str());
    return scratch.file("minutes.txt");
}

// PostScript that Ghostscript made from a PDF, printed as PostScript.
std::string ghostscriptPostScriptJob(const ScratchDirectory& scratch) {
    ProgramRun gs;
    gs.arguments = {findProgram("gs"),
                    "-q",
                    "-dSAFER",
                    "-dBATCH",
                    "-dNOPAUSE",
                    "-sDEVICE=ps2write",
                    "-o",
                    scratch.file("made.ps"),
                    samplePdf()};
    ProgramResult r = runProgram(gs);
    if (r.exitStatus != 0) return "";
    return scratch.file("made.ps");
}

std::string pdfJob(const ScratchDirectory&) {
    return samplePdf();
}
std::string postScriptJob(const ScratchDirectory&) {
    return samplePostScript();
}

const CopyJob kCopyJobs[] = {
    {"PdfThroughGhostscript", pdfJob, {}},
    {"PdfThroughPoppler", pdfJob, {"pdftops-renderer=pdftops"}},
    {"TextThroughTexttopdf", textJob, {}},
    {"PostScriptMadeByGhostscript", ghostscriptPostScriptJob, {}},
    {"PostScript", postScriptJob, {}},
};

class CopyInterleaves : public ChainTest<::testing::TestWithParam<CopyJob>> {};

TEST_P(CopyInterleaves, EveryPageIsFollowedByItsCopy) {
    const CopyJob& job = GetParam();
    CupsfilterRun run;
    run.input = job.input(scratch);
    ASSERT_FALSE(run.input.empty());
    run.options = job.extraOptions;
    ProgramResult plain = runCupsfilter(serverBin, run);
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    const std::size_t pages = interpretWithGhostscript(keep(plain.out, "plain.prn")).pages.size();
    ASSERT_GE(pages, 2u);

    run.options.push_back("OxTransparencyinterleavingValue=2");
    run.options.push_back(kInterleaf);
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    EXPECT_EQ(chain.err.find("WARNING: Copy interleaves"), std::string::npos) << chain.err;
    const std::string prn = keep(chain.out);

    GhostscriptReading gs = interpretWithGhostscript(prn);
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.messages.find("%%[ Error"), std::string::npos) << gs.messages;
    ASSERT_EQ(gs.pages.size(), 2 * pages) << gs.messages;
    // A copy carries the marks of its page; a blank interleaf would have none.
    for (std::size_t i = 0; i < pages; ++i) {
        const PageBox& page = gs.pages[2 * i];
        const PageBox& copy = gs.pages[2 * i + 1];
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NEAR(copy.x0, page.x0, 1);
        EXPECT_NEAR(copy.y0, page.y0, 1);
        EXPECT_NEAR(copy.x1, page.x1, 1);
        EXPECT_NEAR(copy.y1, page.y1, 1);
        EXPECT_GT(copy.x1 - copy.x0, 0);
    }
    SheetProbe sheets = probeSheets(prn);
    EXPECT_FALSE(sheets.errorReported) << sheets.messages;
    ASSERT_EQ(sheets.media.size(), 2 * pages);
    for (std::size_t i = 0; i < pages; ++i)
        EXPECT_EQ(sheets.media[2 * i + 1], "1") << "interleaf " << i + 1;
    std::cout << "| copy interleaves, " << job.name << " | " << sheets.media.size() << " | "
              << joined(sheets.media) << " | " << gs.pages.size() << " |\n";
}

INSTANTIATE_TEST_SUITE_P(RealQueues, CopyInterleaves, ::testing::ValuesIn(kCopyJobs),
                         [](const ::testing::TestParamInfo<CopyJob>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
