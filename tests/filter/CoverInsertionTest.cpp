#include "CoverMode.hpp"
#include "EngineFixture.hpp"
#include "PublishingEngine.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Cover texts in the form the setup pass leaves them (guarded media selection).
const std::string kGuardedCover = "\nmark{\n\n<</ManualFeed false /DeferredMediaSelection true >> "
                                  "setpagedevice\n%%front cover\n<</MediaType (Cover)>> "
                                  "setpagedevice\n\n}stopped cleartomark\n";
// currentpagedevice leaves the body's device dictionary on the stack, below the mark that
// cleartomark removes. The setpagedevice in kCvWrapped takes it off again when the body starts.
const std::string kFront = "\ncurrentpagedevice\n" + kGuardedCover + "\n";
// Saves no device dictionary, unlike kFront, and ends with a showpage of its own, which puts out
// one more page.
const std::string kBack = "\nmark{\n\n<</ManualFeed false /DeferredMediaSelection true >> "
                          "setpagedevice\n%%back cover\n<</MediaType (Cover)>> "
                          "setpagedevice\n\n}stopped cleartomark\nshowpage\n";
// A lone space selects nothing but can still be found in the output, as the middle line of
// kCvWrapped.
const std::string kBodyMedia = " ";
const std::string kCvWrapped = "\nsetpagedevice\n \n";

// Part of the output: the text that outputRestOfJob writes after page 1's marker line.
std::string afterFirstLine(std::string rest, const std::string& text) {
    // The marker line has to stay first, so the text goes in behind its line end.
    return rest.insert(rest.find('\n') + 1, withSystemSetPageDevice(text));
}

struct CoverCase {
    const char* name;
    int pages;
    int32_t cm;
    std::function<void(EngineSettings&, TestJob&)> tweak;
    std::map<int, std::string> expected;
};

void none(EngineSettings&, TestJob&) {}
void duplex(EngineSettings& s, TestJob&) {
    s.layout.duplexFlag = true;
}
void buttonTwo(EngineSettings& s, TestJob&) {
    s.features.covermodeButtonState = coverChoice::frontAndBack;
}

const CoverCase kCoverCases[] = {
    {"OnePageBlankBackAtTrailer", 1, 1, buttonTwo, {{2, kBack}}},
    // The setup pass wrote the back cover: the page is printed on it and
    // gets no interleaf.
    {"OnePageBackPrintingLeftToSetup",
     1,
     8,
     [](EngineSettings& s, TestJob&) {
         s.features.covermodeButtonState = coverChoice::frontAndBack;
         s.backCoverWritten = true;
         s.features.transparencyinterleavingCode = interleaveMode::blank;
         s.texts.timediaStr = "\nTI\n";
     },
     {}},
    {"TwoPagesFrontBothSidesNothing", 2, 3, none, {}},
    {"TwoPagesAllFourReducedNothing", 2, 15, none, {}},
    {"TwoPagesFrontAndBackOutside", 2, 5, none, {{2, kBack}}},
    {"ThreePagesAllFourBackOnLastPage", 3, 15, none, {{3, kBack}}},
    {"FivePagesTwoSidedFrontAndBackOutside",
     5,
     5,
     duplex,
     {{2, "\nshowpage\n" + kCvWrapped}, {5, "\nshowpage\n" + kBack}}},
    {"FrontOutsideAndInsideBodyAtPageThree", 5, 3, none, {{3, kCvWrapped}}},
    {"FrontOutsideOnlyTwoSided", 4, 1, duplex, {{2, "\nshowpage\n" + kCvWrapped}}},
    {"JobSideNupFrontOneSideBackLast",
     7,
     5,
     [](EngineSettings& s, TestJob&) {
         s.layout.nup = 2;
         s.layout.pdfFlag = true;
     },
     {{3, kCvWrapped}, {7, kBack}}},
    {"JobSideNupTwoFrontSidesTwoBackSides",
     7,
     15,
     [](EngineSettings& s, TestJob&) {
         s.layout.nup = 2;
         s.layout.pdfFlag = true;
     },
     {{5, kCvWrapped + kBack}}},
    {"BlankFrontOnlyNothing", 4, 16, none, {}},
    {"BlankFrontAndBackAtTrailer", 4, 32, none, {{5, kBack}}},
    {"BlankCoversTwoSidedOddBodyGetsPageEnd", 3, 32, duplex, {{4, "\nshowpage\n" + kBack}}},
    {"BlankCoversTwoSidedEvenBody", 4, 32, duplex, {{5, kBack}}},
    {"PageTwoAndLastPageInOneChunk", 3, 5, none, {{2, kCvWrapped}, {3, kBack}}},
    {"BackCoverMarkerSplitByChunkBorder",
     3,
     5,
     [](EngineSettings&, TestJob& j) { j.placeMarkerAt(3, 3 * 4096 - 4); },
     {{2, kCvWrapped}, {3, kBack}}},
    {"BackCoverWrittenAtSetupNotAgain",
     4,
     12,
     [](EngineSettings& s, TestJob&) {
         s.layout.nup = 2;
         s.features.covermodeButtonState = coverChoice::frontAndBack;
         // With this flag set, the back cover must not appear a second time.
         s.backCoverWritten = true;
     },
     {}},
};

TEST(CoverInsertion, Places) {
    ScratchDirectory tmp;
    for (const auto& c : kCoverCases) {
        SCOPED_TRACE(c.name);
        TestJob job = TestJob::make(c.pages);
        EngineSettings s;
        s.features.covermodeCode = c.cm;
        s.pageCount = static_cast<uint32_t>(c.pages);
        s.texts.frontCoverStr = kFront;
        s.texts.backCoverStr = kBack;
        s.texts.cvmediaStr = kBodyMedia;
        c.tweak(s, job);
        std::string expected = job.restOf(job.withInsertions(c.expected));
        if (c.cm & 3) expected = afterFirstLine(expected, kFront);
        EXPECT_EQ(runRestOfJob(job.text(), s, tmp), expected);
    }
}

// A one-page two-sided job printed on the front cover's outside: the cover's
// inside is ended before the back cover is selected at the trailer.
TEST(CoverInsertion, OnePageTwoSidedBackCoverGetsPageEnd) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(1);
    EngineSettings s;
    s.features.covermodeCode = coverMode::frontOutside;
    s.features.covermodeButtonState = coverChoice::frontAndBack;
    s.layout.duplexFlag = true;
    s.pageCount = 1;
    s.texts.frontCoverStr = kFront;
    s.texts.backCoverStr = kBack;
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp),
              afterFirstLine(job.restOf(job.withInsertions({{2, "\nshowpage\n" + kBack + "\n"}})),
                             kFront));
}

// The first body page's marker and the covers both lie in the block that the
// line reader had already read when the setup ended. Every body page gets its
// interleaf, page 3 too, in front of the sheet inserted before page 4.
TEST(CoverInsertion, ShortPagesInFirstBlockWithInsertionsAndInterleaves) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(6, "1 1 moveto\n", true);
    EngineSettings s;
    s.features.covermodeCode = coverMode::frontOutside;
    s.pageCount = 6;
    s.texts.frontCoverStr = kFront;
    s.texts.cvmediaStr = kBodyMedia;
    s.features.pageinsertCode = 0;
    s.features.pageinsertValue = "4,";
    s.features.transparencyinterleavingCode = interleaveMode::blank;
    const std::string insert = "save\ncurrentpagedevice\n" + EngineSettings::kPimedia +
                               "\nshowpage\nsetpagedevice\nrestore\n";
    const std::string interleaf = "save\ncurrentpagedevice\n" + EngineSettings::kTimedia +
                                  "showpage\nsetpagedevice\nrestore\n";
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp),
              afterFirstLine(job.restOf(job.withInsertions({{2, kCvWrapped},
                                                            {3, interleaf},
                                                            {4, interleaf + insert},
                                                            {5, interleaf},
                                                            {6, interleaf},
                                                            {7, interleaf}})),
                             kFront));
}

TEST(CoverInsertion, CoversThenCopyInterleavesRepeatTheirOwnPage) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(4);
    job.placeMarkerAt(3, 2 * 4096 + 10);
    EngineSettings s;
    s.features.covermodeCode = coverMode::frontOutside;
    s.pageCount = 4;
    s.texts.frontCoverStr = kFront;
    s.texts.cvmediaStr = kBodyMedia;
    s.features.transparencyinterleavingCode = interleaveMode::copy;
    // Page 1 is the front cover: it gets no copy.
    std::string expected = afterFirstLine(
        job.restOf(job.withInsertions({{2, kCvWrapped + kNoteShowpage},
                                       {3, copyInterleaf(job.pages[1]) + kNoteShowpage},
                                       {4, copyInterleaf(job.pages[2]) + kNoteShowpage},
                                       {5, copyInterleaf(job.pages[3])}})),
        kFront + kNoteShowpage);
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp), expected);
}

// A back-cover text that does not end with a line end never runs into the
// word that follows it.
TEST(CoverInsertion, GeneratedWordsStaySeparate) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(3);
    EngineSettings s;
    s.features.covermodeCode = coverMode::blankFrontAndBack;
    s.layout.duplexFlag = true;
    s.pageCount = 3;
    s.texts.backCoverStr = "showpage";
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp),
              job.restOf(job.withInsertions({{4, "\nshowpage\nshowpage\n"}})));
    EXPECT_EQ(wrapText("%@showpage", "x"), "x\nshowpage");
    EXPECT_EQ(wrapText("save\n%@showpage", ""), "save\nshowpage");
    EXPECT_EQ(wrapText("showpage%@", "save"), "showpage\nsave");
}

TEST(CoverInsertion, GhostscriptSheetSides) {
    struct Case {
        const char* name;
        int32_t cm;
        int32_t button;
        int pages;
    } cases[] = {{"FrontOutside", 1, 1, 4},
                 {"FrontAndBackOutside", 5, 2, 5},
                 {"BlankBackAfterFourPages", 32, 2, 5}};
    ScratchDirectory tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job = TestJob::make(4);
        EngineSettings s;
        s.features.covermodeCode = c.cm;
        s.features.covermodeButtonState = c.button;
        s.pageCount = 4;
        s.texts.frontCoverStr = kFront;
        s.texts.backCoverStr = kBack;
        s.texts.cvmediaStr = kBodyMedia;
        GsResult gs = runGhostscript(job.head + runRestOfJob(job.text(), s, tmp), tmp);
        EXPECT_EQ(gs.status, 0) << gs.out;
        EXPECT_EQ(gs.pages, c.pages);
    }
}

} // namespace
