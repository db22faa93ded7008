/*
 * Checks where interleaves go in a job and what they consist of. Most tests build a TestJob, run
 * its part after the setup through runRestOfJob and compare the result byte for byte with the same
 * job carrying the expected insertions. Many of them shift markers against multiples of 4096
 * bytes, because a marker cut by a chunk border must be found like any other. The others give the
 * result to Ghostscript and look at the pages or the media it reports, one of them after a run of
 * the complete filter.
 */
#include "EngineFixture.hpp"
#include "FilterRun.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace orv;

namespace {

const std::string kTi = EngineSettings::kTimedia;
// The page device dictionary stays on the stack while the interleaf media is selected and the
// empty page shown; setpagedevice then takes it back. It must be gone before restore, which fails
// while the stack holds a composite object newer than the save.
const std::string kBlank = "save\ncurrentpagedevice\n" + kTi + "showpage\nsetpagedevice\nrestore\n";
// Expected where nup is above 1 and pdfFlag is off; only the operator that shows the page differs.
const std::string kBlankEsp =
    "save\ncurrentpagedevice\n" + kTi + "ESPshowpage\nsetpagedevice\nrestore\n";
// Expected where pdfFlag is on and several pages share a side: finalpage comes ahead of the blank,
// and afterwards showpage is set to nupshowpage again and startnup run for the next side.
const std::string kBlankNup = "save\ncurrentpagedevice\nfinalpage\n" + kTi +
                              "\nshowpage\nuserdict/showpage/nupshowpage load put\nstartnup\n";

// The shape is applied to the job before the settings, and the page count is taken in between, so
// a row can replace the whole job or override the count.
struct InterleafCase {
    const char* name;
    int pages;
    std::function<void(TestJob&)> shape; // labels, padding
    std::function<void(EngineSettings&)> settings;
    std::map<int, std::string> expected; // interleaf in front of page k / the trailer (N+1)
};

// Stand in for rows that change nothing, since calling an empty std::function would throw.
void none(TestJob&) {}
void plain(EngineSettings&) {}

// The split cases place a marker by its offset in the whole file, head included. At 2 * 4096 - 4 =
// 8188 the border at 8192 leaves "%%Pa" in one chunk and "ge:" in the next. Key N+1 is the
// trailer, so a one-page job has key 2 only.
const InterleafCase kBlankCases[] = {
    {"ThreePages", 3, none, plain, {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"OnePageOnlyAtTrailer", 1, none, plain, {{2, kBlank}}},
    {"MarkerSplitAfterFourthCharacter",
     3,
     [](TestJob& j) { j.placeMarkerAt(3, 2 * 4096 - 4); },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"MarkerAtFirstByteOfNextChunk",
     3,
     [](TestJob& j) { j.placeMarkerAt(3, 2 * 4096); },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"TrailerOnChunkBorderOnePage",
     1,
     [](TestJob& j) { j.placeMarkerAt(2, 2 * 4096); },
     plain,
     {{2, kBlank}}},
    {"TrailerInLastFortyBytes",
     2,
     [](TestJob& j) {
         j.trailer = "%%Trailer\n%%EOF\n";
         // The 16-byte trailer begins at 12268 and the file ends at 12284, four bytes short of the
         // border, so the marker has to be found in the very end of the input.
         j.placeMarkerAt(3, 3 * 4096 - 20);
     },
     plain,
     {{2, kBlank}, {3, kBlank}}},
    // Comment keywords have one letter case: these are no boundaries, and
    // with page 2's never found the interleaving stops there.
    {"MarkersInOtherLetterCaseAreNone",
     3,
     [](TestJob& j) {
         j.pages[1].replace(0, 7, "%%PAGE:");
         j.trailer = "%%TRAILER\n%%EOF\n";
     },
     plain,
     {}},
    {"RomanLabels",
     3,
     [](TestJob& j) {
         // Eleven characters are the old "%%Page: 2 2"; the newline after them stays. Pages are
         // matched by the ordinal, not the label.
         j.pages[1].replace(0, 11, "%%Page: ii 2");
         j.pages[2].replace(0, 11, "%%Page: iii 3");
     },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"EnscriptLabelsManyInOneChunk",
     6,
     [](TestJob& j) { j = TestJob::make(6, "1 1 moveto\n", true); },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}, {5, kBlank}, {6, kBlank}, {7, kBlank}}},
    {"BinaryBytesBetweenMarkers",
     3,
     [](TestJob& j) {
         // The announced 300 must equal the number of bytes added below, or the marker that
         // follows would be looked for at the wrong place.
         std::string binary = "%%BeginData: 300 Binary Bytes\n";
         // Yields bytes from 0x80 to 0xff only, and each of the 128 values, since 37 and 128 share
         // no factor. No line end or percent sign can occur among them.
         for (int i = 0; i < 300; ++i)
             binary += static_cast<char>(0x80 + (i * 37) % 128);
         binary += "\n%%EndData\n";
         // Offset 12 is just behind the marker line "%%Page: 1 1\n".
         j.pages[0].insert(12, binary);
         j.pages[1].insert(12, binary);
     },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"InvalidUtf8BeforeMarkerAtByte100",
     3,
     [](TestJob& j) {
         // Puts the marker at 8292, a hundred bytes into a chunk. The changes below overwrite
         // filler bytes without changing the length, so it stays there.
         j.placeMarkerAt(3, 2 * 4096 + 100);
         std::string& page = j.pages[1];
         std::size_t pad = page.find("%ppp");
         // Every second filler byte becomes 0xff, which never occurs in UTF-8; the search must
         // work on bytes and not on decoded characters.
         for (std::size_t i = pad + 1; i < pad + 200; i += 2)
             page[i] = '\xff';
         // The 9 skips "showpage\n", and 30 further back is still filler. 0xe2 opens a three-byte
         // character, but a plain 'p' follows.
         page[page.size() - 9 - 30] = '\xe2'; // a character cut short
     },
     plain,
     {{2, kBlank}, {3, kBlank}, {4, kBlank}}},
    {"NupTwoSidesEspshowpage",
     3,
     none,
     [](EngineSettings& s) { s.layout.nup = 2; },
     {{2, kBlankEsp}, {3, kBlankEsp}, {4, kBlankEsp}}},
    // pstops (or pdftopdf) laid the job out: the markers and the count are sheets.
    {"PlainTwoUpEverySheet",
     2,
     none,
     [](EngineSettings& s) { s.layout.nup = 2; },
     {{2, kBlankEsp}, {3, kBlankEsp}}},
    {"JobSideNupFivePages",
     5,
     none,
     [](EngineSettings& s) {
         // With pdfFlag on, the markers count pages and not sheets, so an interleaf is due after
         // every second page: in front of 3 and 5, and at the trailer after page 5, which has the
         // last side to itself.
         s.layout.nup = 2;
         s.layout.pdfFlag = true;
     },
     {{3, kBlankNup}, {5, kBlankNup}, {6, kBlankNup}}},
    {"JobSideNupFourPagesLastSheetToo",
     4,
     none,
     [](EngineSettings& s) {
         // Four pages fill two sides exactly; the second one ends at the trailer, key 5, and gets
         // its interleaf there.
         s.layout.nup = 2;
         s.layout.pdfFlag = true;
     },
     {{3, kBlankNup}, {5, kBlankNup}}},
    {"PageCountZeroNoTrailerInterleaf",
     3,
     none,
     [](EngineSettings& s) { s.pageCount = 0; },
     {{2, kBlank}, {3, kBlank}}},
};

TEST(Interleaving, BlankInterleafPlaces) {
    ScratchDirectory tmp;
    for (const auto& c : kBlankCases) {
        SCOPED_TRACE(c.name);
        TestJob job = TestJob::make(c.pages);
        c.shape(job);
        EngineSettings s;
        s.features.transparencyinterleavingCode = interleaveMode::blank;
        // Set before the row's own settings, so that PageCountZeroNoTrailerInterleaf can put it
        // back to 0; without a count the last page is not known, and the trailer gets no
        // interleaf.
        s.pageCount = static_cast<uint32_t>(job.pages.size());
        c.settings(s);
        EXPECT_EQ(runRestOfJob(job.text(), s, tmp), job.restOf(job.withInsertions(c.expected)));
    }
}

// Long pages, short pages in the first block, binary pages: the interleaves
// land at the same places relative to the pages wherever the chunk borders are.
TEST(Interleaving, EveryBoundaryWhateverTheChunkBorders) {
    ScratchDirectory tmp;
    // Shifts of 0 to 4074 in steps of 97 give 43 runs. A page is 734 bytes long, so several
    // markers lie in one chunk, and the borders fall on ever different parts of the pages.
    for (int shift = 0; shift < 4096 + 64; shift += 97) {
        SCOPED_TRACE(shift);
        TestJob job = TestJob::make(9, std::string(700, ' ') + "0 0 moveto\n", true);
        // "%%EndSetup\n" is 11 bytes long, so the comment line goes right in front of it and moves
        // everything after it by shift + 2 bytes.
        job.head.insert(job.head.size() - 11, "%" + std::string(shift, 'h') + "\n");
        EngineSettings s;
        s.features.transparencyinterleavingCode = interleaveMode::blank;
        s.pageCount = 9;
        std::map<int, std::string> expected;
        // Nine pages: keys 2 to 9 are page markers and 10 is the trailer.
        for (int k = 2; k <= 10; ++k)
            expected[k] = kBlank;
        ASSERT_EQ(runRestOfJob(job.text(), s, tmp), job.restOf(job.withInsertions(expected)));
    }
}

std::string copyOf(const std::string& page) {
    return copyInterleaf(page);
}

// What the rest of the job becomes: every page followed by its copy, each
// page's showpage noted in front of it (after page 1's marker line, which is
// written before the engine starts).
std::string copyInterleaved(const TestJob& job) {
    const std::string& first = job.pages[0];
    // The first note goes behind the marker line, so the page is split after its first newline.
    const std::size_t body = first.find('\n') + 1;
    std::string out = first.substr(0, body) + kNoteShowpage + first.substr(body);
    for (std::size_t k = 1; k < job.pages.size(); ++k)
        out += copyOf(job.pages[k - 1]) + kNoteShowpage + job.pages[k];
    // The last page has no following marker, so its copy comes in front of the trailer.
    return out + copyOf(job.pages.back()) + job.trailer;
}

TEST(Interleaving, CopyInterleafRepeatsEachPage) {
    ScratchDirectory tmp;
    // 0 leaves the job as it is; 2 and 3 name the page whose marker begins five bytes before the
    // border at 8192, cut as "%%Pag" and "e:".
    for (int borderPage : {0, 2, 3}) {
        SCOPED_TRACE(borderPage);
        TestJob job = TestJob::make(3);
        if (borderPage) job.placeMarkerAt(borderPage, 2 * 4096 - 5);
        EngineSettings s;
        s.features.transparencyinterleavingCode = interleaveMode::copy;
        s.pageCount = 3;
        EXPECT_EQ(runRestOfJob(job.text(), s, tmp), copyInterleaved(job));
    }
}

TEST(Interleaving, CopyOfALongPageSpanningChunks) {
    ScratchDirectory tmp;
    // One page body of 12289 bytes, longer than three chunks: the copy must repeat the page from
    // its first byte, long after that chunk has gone by.
    TestJob job = TestJob::make(2, std::string(3 * 4096, 'x') + "\n");
    EngineSettings s;
    s.features.transparencyinterleavingCode = interleaveMode::copy;
    s.pageCount = 2;
    EXPECT_EQ(runRestOfJob(job.text(), s, tmp), copyInterleaved(job));
}

TEST(Interleaving, GhostscriptRendersTwoSidesPerPage) {
    ScratchDirectory tmp;
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TestJob job = TestJob::make(4);
        EngineSettings s;
        // Both modes must give the same number of sides: four pages and one interleaf after each
        // make 8.
        s.features.transparencyinterleavingCode = mode;
        s.pageCount = 4;
        // runRestOfJob returns only what follows the setup, so the head is put back to make a
        // complete job.
        std::string out = job.head + runRestOfJob(job.text(), s, tmp);
        GsResult gs = runGhostscript(out, tmp);
        EXPECT_EQ(gs.status, 0) << gs.out;
        EXPECT_EQ(gs.pages, 8);
    }
}

// The sheets a printer puts out, by the media type each was printed on
// ("-" for the body media), as Ghostscript sees them.
std::string sheetMedia(const std::string& job, const ScratchDirectory& tmp) {
    // EndPage receives the page count and a reason code. The count is dropped; reason 2 means the
    // device is being switched off, so it prints nothing and returns false. Any other reason
    // prints the media type and a blank and returns true, which lets the page out.
    writeFile(tmp.file("probe.ps"),
              "<< /EndPage { exch pop dup 2 ne { currentpagedevice /MediaType known"
              " { currentpagedevice /MediaType get } { (-) } ifelse print ( ) print flush } if"
              " 2 ne } >> setpagedevice\n");
    writeFile(tmp.file("job.ps"), job);
    // The probe must run first, so that its EndPage is in place before the job's first page; the
    // job's later setpagedevice calls leave it there because they do not set that key.
    GhostscriptReading gs = interpretWithGhostscript({tmp.file("probe.ps"), tmp.file("job.ps")});
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    return gs.messages;
}

// An interleaf follows the pages printed on the body media: none follows a
// page printed on a cover, also where the covers take every page of the job.
TEST(Interleaving, NoInterleafAfterPagesPrintedOnCovers) {
    ScratchDirectory tmp;
    // The body's tray, the cover and the interleaf media, told apart by media type.
    std::string media;
    // The newline within each string ends the feature comment, so the dictionary starts a line of
    // PostScript that the appended setpagedevice completes.
    for (const char* feature :
         {"InputSlot Tray1\n<</MediaType (Plain)>>", "CoverMediaType Thick\n<</MediaType (Cover)>>",
          "TransMediaType Trans\n<</MediaType (Trans)>>"})
        media += std::string("[{\n%%BeginFeature: *") + feature +
                 " setpagedevice\n%%EndFeature\n} stopped cleartomark\n";
    struct Case {
        const char* name;
        int pages;
        std::string options;
        std::string sheets;
    } cases[] = {
        {"OnePageOnTheFrontCover", 1, "OxCoverModeValue=1 OxCovermodeRadioButtonState=1", "Cover "},
        {"FrontAndBackCoversTakeBothPages", 2, "OxCoverModeValue=5 OxCovermodeRadioButtonState=2",
         "Cover Cover Cover "},
        {"BackCoverWrittenAtTheSetup", 1, "OxCoverModeValue=4 OxCovermodeRadioButtonState=2",
         "Cover Cover Cover "},
        {"FrontAndTwoBackSidesTakeThreePages", 3,
         "OxCoverModeValue=13 OxCovermodeRadioButtonState=1", "Cover Cover Cover "},
        {"BodyPagesBetweenCoversKeepTheirs", 4, "OxCoverModeValue=5 OxCovermodeRadioButtonState=1",
         "Cover Plain Trans Plain Trans Cover Cover "},
    };
    for (const auto& c : cases) {
        // The expected sheets are the same for both modes, since a copy is printed on the
        // interleaf media just as a blank is. In the last row pages 2 and 3 give "Plain Trans"
        // each, while the covers at both ends bring no "Trans".
        for (const char* mode : {"1", "2"}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + mode);
            TestJob job = TestJob::make(c.pages);
            // The media choices have to stand inside the setup section, so they go in front of its
            // closing comment.
            job.head.insert(job.head.find("%%EndSetup"), media);
            // The leading :: reaches the helper function, which the local variable job hides here.
            ProgramResult r =
                runFilter(::job(job.text(), "Duplex=None " + c.options +
                                                " OxTransparencyinterleavingValue=" + mode),
                          tmp.path());
            ASSERT_EQ(r.exitStatus, 0) << r.err;
            EXPECT_EQ(sheetMedia(r.out, tmp), c.sheets);
        }
    }
}

} // namespace
