// A job with pictures as an application prints it: a PDF whose images CUPS's
// own chain (pdftopdf, then Ghostscript's ps2write) turns into base-85 text
// in the PostScript the filter gets. Such text holds "%%" freely; here it
// holds "%%tr" inside a line of page 3's image, which the filter once took
// for the trailer, putting the back cover into the image: the printer stopped
// after two sheets and reported success. Every sheet must come from its tray
// with covers, inserted sheets and both interleave modes.
#include "ChainHarness.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Five pages, each with a heading, a line and a picture of noise.
const char* const kPictures = R"(%!PS
/seed 12345 def
/random { seed 1103515245 mul 12345 add 16#7fffffff and dup /seed exch def } def
1 1 5 {
  /page exch def
  /Helvetica findfont 24 scalefont setfont 72 750 moveto (Page ) show page 3 string cvs show
  72 400 moveto 500 700 lineto stroke
  gsave 72 100 translate 400 250 scale
  /pixels 300 200 mul 3 mul string def
  0 1 pixels length 1 sub { pixels exch random -8 bitshift 255 and put } for
  300 200 8 [300 0 0 -200 0 200] pixels false 3 colorimage grestore
  showpage
} for
)";

struct PictureCase {
    const char* name;
    std::vector<std::string> options;
    std::string trays; // per sheet; the body from Tray 2
};

const PictureCase kPictureCases[] = {
    {"NoFeature", {}, "2 2 2 2 2"},
    {"FrontCoverAndBlankBack",
     {"OxCoverModeState=On", "OxCoverModeValue=1", "OxCovermodeRadioButtonState=2",
      "CoverMediaType=Tray3"},
     "3 2 2 2 2 3"},
    {"BlankSheetBeforePage4",
     {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=4,", "PageMediaType=Tray4"},
     "2 2 2 4 2 2"},
    {"Page3OnInsertedSheet",
     {"OxPageinsertState=On", "OxPageinsertValue=1", "OxPageinsertNums=3,", "PageMediaType=Tray4"},
     "2 2 4 2 2"},
    {"BlankInterleaves",
     {"OxTransparencyinterleavingValue=1", "TransMediaType=Tray1"},
     "2 1 2 1 2 1 2 1 2 1"},
    {"CopyInterleaves",
     {"OxTransparencyinterleavingValue=2", "TransMediaType=Tray1"},
     "2 1 2 1 2 1 2 1 2 1"},
};

class PictureData : public ChainTest<::testing::TestWithParam<PictureCase>> {
  protected:
    std::string picturePdf() {
        writeFile(scratch.file("pictures.ps"), kPictures);
        ProgramRun gs;
        gs.arguments = {findProgram("gs"),
                        "-q",
                        "-dSAFER",
                        "-dBATCH",
                        "-dNOPAUSE",
                        "-sDEVICE=pdfwrite",
                        "-dAutoFilterColorImages=false",
                        "-sColorImageFilter=FlateEncode",
                        "-o",
                        scratch.file("pictures.pdf"),
                        scratch.file("pictures.ps")};
        ProgramResult r = runProgram(gs);
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        return scratch.file("pictures.pdf");
    }
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(PictureData, EverySheetPrintsFromItsTray) {
    const PictureCase& c = GetParam();
    CupsfilterRun run;
    run.input = picturePdf();
    run.options = c.options;
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    ASSERT_NE(chain.out.find("%%tr"), std::string::npos)
        << "the pictures no longer hold the text this test is about";

    SheetProbe sheets = probeSheets(keep(chain.out));
    EXPECT_EQ(sheets.exitStatus, 0) << sheets.messages;
    EXPECT_FALSE(sheets.errorReported) << sheets.messages;
    std::string trays;
    for (const auto& m : sheets.media)
        trays += (trays.empty() ? "" : " ") + m;
    EXPECT_EQ(trays, c.trays);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureData, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
