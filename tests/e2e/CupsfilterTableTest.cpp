// The shipped PPD and the built orvfilter behind CUPS's own filters: cupsfilter
// runs pstops (PostScript) or pdftopdf and pdftops (PDF) and then orvfilter,
// exactly as a queue for an Orvanta Pell does. Each option set is checked for
// the job-language header, the completed feature code, a clean Ghostscript
// run over the whole job, and the number of pages Ghostscript renders.
#include "ChainHarness.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// How the watermark shows in Ghostscript's page boxes: the sample's own
// content keeps 56 pt from the left and right edges and 40 pt from the bottom.
enum class Watermark { NotChecked, AcrossThePage, OverTheWholePage };

struct OptionSet {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> expected; // texts the printer-ready job must carry
    int pages;                         // pages Ghostscript renders (the sample has 4)
    Watermark watermark = Watermark::NotChecked;
};

void PrintTo(const OptionSet& set, std::ostream* os) {
    *os << set.name;
}

// Generated selections call the system's setpagedevice (pstops turns the
// user-level one off in N-up jobs).
const std::string kCoverTray1 =
    "<</ManualFeed false /MediaPosition 1>> systemdict/setpagedevice get exec";

const OptionSet kOptionSets[] = {
    {"NoOptions", {}, {"statusdict begin false setduplexmode false settumble end"}, 4},
    {"WatermarkSingle",
     {"OxWatermarkState=On", "WmFlag=Single", "WmSize=144", "WmAngle=0"},
     {"/DrawOverlay {", "/WMFLAG 1 def", "/WMSIZE 144 def"},
     4,
     Watermark::AcrossThePage},
    {"WatermarkTiledTransparent",
     {"OxWatermarkState=On", "WmFlag=Multiple", "WmTransparent=True", "WmText=Draft", "WmSize=48"},
     {"/DrawWatermark{", "/WMFLAG 2 def", "/WMTRANSPARENT true def", "/WMTEXT (DRAFT) def"},
     4,
     Watermark::OverTheWholePage},
    {"WatermarkFreeText",
     {"OxWatermarkState=On", "OxWatermarkCustomText='For review only'", "WmSize=144", "WmAngle=0"},
     {"/WMTEXT (For review only) def"},
     4,
     Watermark::AcrossThePage},
    {"AccessCode",
     {"ZRCollate=PrivatePrint", "AccessCodeValue=4711"},
     {"userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put"},
     4},
    {"CustomBoxNumberAndPassword",
     {"ZRCollate=CustomBox", "BoxNumberValue=12", "BoxPasswordValue=5678"},
     {"@PJL SET HOLD=ZUSERBOX\n@PJL SET ZUSERBOXID=\"0012\"\n@PJL SET ZUSERBOXPASSWORD=\"5678\"\n",
      "userdict /OrvHoldKey << /HoldType 1 /HoldKey (5678) >> put", "/Destination [0012]"},
     4},
    {"AccountingCode",
     {"OxManagment=MG00000000", "ManagementCodeValue=20261215"},
     {"(20261215) statusdict /setmanagementnumber get exec"},
     4},
    {"CoverFrontPrinted",
     {"OxCoverModeValue=1", "OxCovermodeRadioButtonState=1", "CoverMediaType=Tray1"},
     {"%%front cover\n" + kCoverTray1},
     4},
    {"CoversFrontAndBackPrinted",
     {"OxCoverModeValue=9", "OxCovermodeRadioButtonState=2", "CoverMediaType=Thick"},
     {"%%front cover\n<</MediaType (Thick)>> systemdict/setpagedevice get exec",
      "%%back cover\n<</MediaType (Thick)>> systemdict/setpagedevice get exec"},
     4},
    {"CoverFrontBlank",
     {"OxCoverModeValue=16", "OxCovermodeRadioButtonState=1", "CoverMediaType=Tray1"},
     {"%%front cover\n" + kCoverTray1},
     5},
    {"CoversFrontAndBackBlank",
     {"OxCoverModeValue=32", "OxCovermodeRadioButtonState=2", "CoverMediaType=Tray1"},
     {"%%front cover\n" + kCoverTray1, "%%back cover\n" + kCoverTray1},
     6},
    {"InsertedSheetBlank",
     {"OxPageinsertState=On", "OxPageinsertValue=0", "OxPageinsertNums=3,",
      "PageMediaType=Colored"},
     {"<</MediaType (Colored)>> systemdict/setpagedevice get exec"},
     5},
    {"InsertedSheetPrintedFront",
     {"OxPageinsertState=On", "OxPageinsertValue=1", "OxPageinsertNums=3,",
      "PageMediaType=Colored"},
     {"<</MediaType (Colored)>> systemdict/setpagedevice get exec"},
     4},
    {"InsertedSheetPrintedBack",
     {"OxPageinsertState=On", "OxPageinsertValue=2", "OxPageinsertNums=3,",
      "PageMediaType=Colored"},
     {"<</MediaType (Colored)>> systemdict/setpagedevice get exec"},
     5},
    {"InsertedSheetPrintedBothSides",
     {"OxPageinsertState=On", "OxPageinsertValue=3", "OxPageinsertNums=3,",
      "PageMediaType=Colored"},
     {"<</MediaType (Colored)>> systemdict/setpagedevice get exec"},
     4},
    {"InterleaveBlank",
     {"OxTransparencyinterleavingValue=1", "TransMediaType=Plain", "MediaType=Transparency",
      "InputSlot=Tray1"},
     {"<</MediaType (Plain)>> systemdict/setpagedevice get exec"},
     8},
    {"InterleaveCopy",
     {"OxTransparencyinterleavingValue=2", "TransMediaType=Plain", "MediaType=Transparency",
      "InputSlot=Tray1"},
     {"<</MediaType (Plain)>> systemdict/setpagedevice get exec"},
     8},
    {"TwoSidedLongEdge",
     {"sides=two-sided-long-edge"},
     {"%%BeginFeature: *Duplex DuplexNoTumble\nstatusdict begin true setduplexmode false settumble "
      "end\n"},
     4},
    {"NumberUp2", {"number-up=2"}, {}, 2},
    {"PageBorderNone", {"page-border=none"}, {}, 4},
    {"PageBorderWithBlankCover",
     {"page-border=single", "OxCoverModeValue=16", "OxCovermodeRadioButtonState=1",
      "CoverMediaType=Tray1"},
     {"ESPshowpage"},
     5},
    {"NumberUp2WithBlankCover",
     {"number-up=2", "OxCoverModeValue=16", "OxCovermodeRadioButtonState=1",
      "CoverMediaType=Tray1"},
     {"%%front cover\n" + kCoverTray1},
     3},
};

enum class Input { PostScript, Pdf };

void PrintTo(Input input, std::ostream* os) {
    *os << (input == Input::Pdf ? "PDF" : "PostScript");
}

using Case = std::tuple<OptionSet, Input>;

class CupsfilterChain : public ChainTest<::testing::TestWithParam<Case>> {};

bool spansPageWidth(const PageBox& b) {
    return b.x0 < 20 && b.x1 > 575;
}
bool coversPage(const PageBox& b) {
    return spansPageWidth(b) && b.y0 < 20 && b.y1 > 822;
}

TEST_P(CupsfilterChain, PrintsTheSampleJob) {
    const auto& [set, input] = GetParam();
    CupsfilterRun run;
    run.options = set.options;
    run.input = input == Input::Pdf ? samplePdf() : samplePostScript();
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;

    const std::string& job = chain.out;
    EXPECT_EQ(job.rfind("\033%-12345X@PJL JOB NAME=\"Quarterly Report Q3\"\n@PJL COMMENT ", 0), 0u)
        << job.substr(0, 200);
    EXPECT_NE(job.find("@PJL USERNAME=\""), std::string::npos);
    EXPECT_NE(job.find("\n@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0"), std::string::npos);
    for (const auto& text : set.expected)
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;

    GhostscriptReading gs = interpretWithGhostscript(keep(job));
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    // A job's own error handler reports an error and lets Ghostscript exit 0.
    EXPECT_EQ(gs.messages.find("%%[ Error"), std::string::npos) << gs.messages;
    EXPECT_EQ(gs.pages.size(), static_cast<std::size_t>(set.pages)) << gs.messages;

    // The job's own page-end hook exists only in the PostScript sample; the
    // PDF comes through Ghostscript's own prolog.
    if (input == Input::PostScript && set.watermark != Watermark::NotChecked) {
        for (std::size_t i = 0; i < gs.pages.size(); ++i) {
            const PageBox& b = gs.pages[i];
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_TRUE(set.watermark == Watermark::AcrossThePage ? spansPageWidth(b)
                                                                  : coversPage(b))
                << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1;
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Input::Pdf ? "_Pdf" : "_PostScript");
}

INSTANTIATE_TEST_SUITE_P(OptionSets, CupsfilterChain,
                         ::testing::Combine(::testing::ValuesIn(kOptionSets),
                                            ::testing::Values(Input::PostScript, Input::Pdf)),
                         caseName);

} // namespace

namespace {

// A job that asks for a feature itself (%%IncludeFeature) makes pstops write
// every feature block twice: the filter completes the first, and the PPD's
// placeholder code in the second must not undo it. Ghostscript reads the hold
// state back at the end of the job.
class CupsfilterChainRepeatedSetup : public ChainTest<> {};

TEST_F(CupsfilterChainRepeatedSetup, CompletedHoldKeySurvivesTheRepeatedBlocks) {
    std::string sample = readFile(samplePostScript());
    sample.replace(sample.find("%%EndSetup"), 0, "%%IncludeFeature: *InputSlot Tray1\n");
    writeFile(scratch.file("include-feature.ps"), sample);

    CupsfilterRun run;
    run.input = scratch.file("include-feature.ps");
    run.options = {"ZRCollate=PrivatePrint", "AccessCodeValue=4711"};
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;
    const std::string block = "%%BeginFeature: *ZRCollate PrivatePrint";
    ASSERT_NE(chain.out.find(block, chain.out.find(block) + 1), std::string::npos)
        << "pstops wrote the block once";

    ProgramRun gs;
    gs.arguments = ghostscriptCommand("nullpage");
    gs.arguments.push_back(
        keep(chain.out + "\n(HOLD=) print userdict /OrvHoldKey get dup /HoldType get =only ( ) "
                         "print /HoldKey get =\n"));
    ProgramResult r = runProgram(gs);
    EXPECT_EQ(r.exitStatus, 0) << r.out;
    EXPECT_NE(r.out.find("HOLD=1 4711"), std::string::npos) << r.out;
}

} // namespace
