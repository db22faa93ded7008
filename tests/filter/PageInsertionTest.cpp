/*
 * Checks where the page engine puts the PostScript that opens and closes inserted sheets, and what
 * that text is. A table gives settings and the text expected at given page markers; the loop runs
 * a ten-page job per row and compares the rest of the output with the same job carrying those
 * insertions, byte for byte. Two further tests cover a marker shared with a back cover, and the
 * sides Ghostscript renders from the finished job.
 */
#include "CoverMode.hpp"
#include "EngineFixture.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace orv;

namespace {

const std::string P = EngineSettings::kPimedia;
// Expected only where the job does its own n-up: the blank sheet needs the plain showpage, so
// afterwards userdict gets nupshowpage back under that name and n-up starts again for the
// following pages.
const std::string kRestart = "\nuserdict/showpage/nupshowpage load put\nstartnup\n";

struct InsertCase {
    const char* name;
    // 0 puts a blank sheet before the listed page, 1 prints the page on the inserted sheet, 2
    // ejects an empty side first so that the page lands on the next one, and 3 lets two
    // consecutive pages share the sheet. 7 stands for a value that inserts nothing.
    int32_t mode;
    // Document pages counted from 1, each followed by a comma; escaped blanks, repeats and any
    // order are accepted. A 1 in the list suppresses the later entries too.
    const char* list;
    bool duplex;
    std::function<void(EngineSettings&, TestJob&)> tweak;
    // Keyed by the marker the text goes in front of; one past the last page means the trailer, so
    // 11 in a ten-page job. An empty map demands unchanged output.
    std::map<int, std::string> expected;
};

// Rows without a tweak need this, since the loop calls tweak unconditionally and an empty
// std::function would throw.
void none(EngineSettings&, TestJob&) {}

// In two-sided rows an extra showpage first fills an open back side. With "3,6," pages 1 and 2
// fill a sheet, so page 3 needs none; pages 3 to 5 leave a back side empty, so the text at 6
// starts with one. Counting restarts after each inserted sheet.
const InsertCase kInsertCases[] = {
    {"Mode0TwoSidedEvenGap",
     0,
     "2,",
     true,
     none,
     {{2, "showpage\nsave\ncurrentpagedevice\n" + P +
              "\nshowpage\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode0TwoSidedOddGap",
     0,
     "3,",
     true,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\nshowpage\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode0ParityCarriesToNextInsertion",
     0,
     "3,6,",
     true,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\nshowpage\nshowpage\nsetpagedevice\nrestore\n"},
      {6, "showpage\nsave\ncurrentpagedevice\n" + P +
              "\nshowpage\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode0OneSidedListWithSeparators",
     0,
     "3,\\ 5,\\ 9,",
     false,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"},
      {5, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"},
      {9, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"UnsortedListWithRepeatsIsSorted",
     0,
     "9,3,5,3,",
     false,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"},
      {5, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"},
      {9, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode1TwoSided",
     1,
     "3,",
     true,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\n"}, {4, "\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode1LastPageClosesAtTrailerInLaterChunk",
     1,
     "10,",
     false,
     [](EngineSettings&, TestJob& j) { j.placeMarkerAt(11, 3 * 4096 + 100); },
     {{10, "save\ncurrentpagedevice\n" + P + "\n"}, {11, "\nsetpagedevice\nrestore\n"}}},
    {"Mode2",
     2,
     "3,",
     false,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\nshowpage\n"}, {4, "\nsetpagedevice\nrestore\n"}}},
    {"Mode3RunOfThree",
     3,
     "3,4,5,",
     true,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\n"},
      {4, "\nshowpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n" + P + "\n"},
      {5, "showpage\nsetpagedevice\nrestore\nsave\ncurrentpagedevice\n" + P + "\n"},
      {7, "\nsetpagedevice\nrestore\n"}}},
    // The user lists document pages: page 4 is on the sheet side that begins with page 3.
    {"JobSideNupPageFourOnTheSideOfPageThree",
     0,
     "4,",
     false,
     [](EngineSettings& s, TestJob&) {
         s.layout.nup = 2;
         // With this flag the markers still count document pages, so page 4 maps to marker 3, the
         // first of its pair. Without it, two-up markers count sheets.
         s.layout.pdfFlag = true;
     },
     {{3, "save\ncurrentpagedevice\nfinalpage\nshowpage\n" + P + "\nshowpage" + kRestart +
              "setpagedevice\nrestore\n"}}},
    {"TwoInsertionsOneChunk",
     1,
     "3,5,",
     false,
     none,
     {{3, "save\ncurrentpagedevice\n" + P + "\n"},
      {4, "\nsetpagedevice\nrestore\n"},
      {5, "save\ncurrentpagedevice\n" + P + "\n"},
      {6, "\nsetpagedevice\nrestore\n"}}},
    // The entry test runs before every target: a listed page beyond the last
    // never gets a sheet, whether the trailer lies in the same chunk as the
    // insertion before it or in a later one.
    {"PageBeyondTheLastTrailerInSameChunk",
     0,
     "9,12,",
     false,
     none,
     {{9, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"}}},
    {"PageBeyondTheLastTrailerInLaterChunk",
     0,
     "9,12,",
     false,
     [](EngineSettings&, TestJob& j) { j.placeMarkerAt(11, 2 * 4096 + 50); },
     {{9, "save\ncurrentpagedevice\n" + P + "\nshowpage\nsetpagedevice\nrestore\n"}}},
    // pstops laid the job out two pages per sheet: the markers count sheets,
    // the list document pages. Pages 5 and 6 share sheet 3.
    {"PlainTwoUpPagesOfOneSheetNameIt",
     0,
     "5,6,",
     false,
     [](EngineSettings& s, TestJob&) { s.layout.nup = 2; },
     {{3, "save\ncurrentpagedevice\n" + P + "\nESPshowpage\nsetpagedevice\nrestore\n"}}},
    {"Mode7InsertsNothing", 7, "3,", false, none, {}},
    {"PageOneListedBlocksList", 0, "1,5,", false, none, {}},
    {"PageCountZeroNothing",
     0,
     "3,",
     false,
     [](EngineSettings& s, TestJob&) { s.pageCount = 0; },
     {}},
};

TEST(PageInsertion, Places) {
    ScratchDirectory tmp;
    for (const auto& c : kInsertCases) {
        SCOPED_TRACE(c.name);
        TestJob job = TestJob::make(10);
        EngineSettings s;
        s.features.pageinsertCode = c.mode;
        s.features.pageinsertValue = c.list;
        s.layout.duplexFlag = c.duplex;
        s.pageCount = 10;
        // Runs after the defaults so that a row can override them, and before job.text() is read
        // so that a moved marker reaches both the input and the expected output.
        c.tweak(s, job);
        EXPECT_EQ(runRestOfJob(job.text(), s, tmp), job.restOf(job.withInsertions(c.expected)));
    }
}

// A back cover and the closing of an inserted sheet at the same marker: the
// sheet is closed before the back cover's media is selected.
TEST(PageInsertion, ClosingBeforeBackCoverInOneChunk) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(5);
    EngineSettings s;
    s.features.covermodeCode = coverMode::backOutside;
    s.features.covermodeButtonState = coverChoice::frontAndBack;
    s.texts.backCoverStr = "\nBACK\n";
    s.features.pageinsertCode = 1;
    s.features.pageinsertValue = "2,4,";
    s.pageCount = 5;
    // Page 4's sheet closes at marker 5, where the back cover text for the last page also belongs.
    // In the reverse order, the closing setpagedevice and restore would undo the cover's media
    // selection.
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp),
              job.restOf(job.withInsertions({{2, "save\ncurrentpagedevice\n" + P + "\n"},
                                             {3, "\nsetpagedevice\nrestore\n"},
                                             {4, "save\ncurrentpagedevice\n" + P + "\n"},
                                             {5, "\nsetpagedevice\nrestore\n\nBACK\n"}})));
}

TEST(PageInsertion, GhostscriptSheetSides) {
    struct Case {
        int32_t mode;
        // Mode 0 adds a blank side for each listed page, 6 + 2 = 8; mode 1 only changes the sheet
        // pages 2 and 5 print on, so 6 remain. With -1 the count isn't compared, only that the
        // interpreter ends without error.
        int pages; // sides rendered for a 6-page one-sided job with pages 2 and 5 listed
    } cases[] = {{0, 8}, {1, 6}, {2, -1}, {3, -1}};
    ScratchDirectory tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TestJob job = TestJob::make(6);
        EngineSettings s;
        s.features.pageinsertCode = c.mode;
        s.features.pageinsertValue = "2,5,";
        s.pageCount = 6;
        // The engine's output lacks the job's head, which Ghostscript needs in front to run it.
        GsResult gs = runGhostscript(job.head + runRestOfJob(job.text(), s, tmp), tmp);
        EXPECT_EQ(gs.status, 0) << gs.out;
        if (c.pages > 0) {
            EXPECT_EQ(gs.pages, c.pages);
        }
    }
}

} // namespace
