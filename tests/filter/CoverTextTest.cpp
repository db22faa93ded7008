#include "CoverMode.hpp"
#include "Ghostscript.hpp"
#include "JobSetupPass.hpp"
#include "PageDevice.hpp"
#include "SectionRun.hpp"

using namespace orv;

namespace {

// One page and no "%%Pages:" line, so a test that wants a page count in the tail has to append its
// own.
const std::string kPages = "%%Page: 1 1\nshowpage\n%%Trailer\n%%EOF\n";
const std::string kSelect = "\n<</ManualFeed false /DeferredMediaSelection true >> setpagedevice\n";
// Expected in place of kSelect when the job carries OxUnspecified=1: the cover then clears the
// media type before its own tray code runs.
const std::string kSelectNone =
    "\n<</ManualFeed false /MediaType (None) /DeferredMediaSelection true >> setpagedevice\n";
// Serves both as the code of a setup block and as part of the expected cover, because the cover
// must repeat the code of that block unchanged.
const std::string kTray1 = "<</ManualFeed false /MediaPosition 1>> setpagedevice\n";
const std::string kTray2 = "<</ManualFeed false /MediaPosition 2>> setpagedevice\n";

// The code must end with its own newline, since "%%EndFeature" is appended directly to it.
std::string block(const std::string& feature, const std::string& code) {
    return "[{\n%%BeginFeature: *" + feature + "\n" + code +
           "%%EndFeature\n} stopped cleartomark\n";
}
// A PostScript error inside the braces ends at "stopped", and cleartomark then drops whatever is
// left on the stack down to the mark.
std::string guard(const std::string& text) {
    return "\nmark{\n" + text + "\n}stopped cleartomark\n";
}
std::string frontCover(const std::string& code, const std::string& select = kSelect) {
    return guard(select + "%%front cover\n" + code + "\n");
}
std::string backCover(const std::string& code) {
    return guard(kSelect + "%%back cover\n" + code + "\n");
}
// currentpagedevice leaves the current settings on the operand stack and the closing setpagedevice
// restores them, so the tray chosen for the cover does not stay in force for the pages. The text
// between must leave the stack as it found it.
std::string aroundPageDevice(const std::string& text) {
    return "\ncurrentpagedevice\n" + text + "\nsetpagedevice\n";
}

struct CoverCase {
    const char* name;
    std::string options;
    std::string setup;
    // Kept as plain text; the loop passes it through withSystemSetPageDevice before comparing.
    std::string written; // what the setup pass writes right after "%%EndSetup"
};

TEST(CoverText, FinishingAtEndOfSetupTable) {
    const std::string cover = block("CoverMediaType Tray1", kTray1);
    const std::string slot = block("InputSlot Tray2", kTray2);
    const std::string media = block("MediaType Plain", "<</MediaType (Plain)>> setpagedevice\n");
    const std::string blankFront = "OxCoverModeValue=16 OxCovermodeRadioButtonState=1";
    // The entries differ from the plain blank cover in one respect at a time. A border replaces
    // showpage with ESPshowpage, and a Duplex block adds a second showpage, one for each side of
    // the cover sheet. The order of setup blocks counts too: with InputSlot after MediaType the
    // slot code is written again behind the cover, while with MediaType last a single space is all
    // that follows.
    const CoverCase cases[] = {
        {"BlankFrontCover", blankFront, cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nshowpage\n")},
        {"BlankFrontCoverWithBorder", blankFront + " page-border=single", cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nESPshowpage\n")},
        {"BorderNoneIsNoBorder", blankFront + " page-border=none", cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nshowpage\n")},
        {"BlankFrontCoverTwoSided", blankFront + " sides=two-sided-long-edge",
         block("Duplex None", "x\n") + cover,
         aroundPageDevice("\n\n" + frontCover(kTray1) + "\nshowpage\n\nshowpage\n")},
        {"SlotAfterMediaIsSelectedAgain", blankFront + " InputSlot=Tray2", media + slot + cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nshowpage\n") + kSelect + kTray2 + "\n"},
        {"MediaAfterSlotSelectsNothing", blankFront + " InputSlot=Tray2", slot + media + cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nshowpage\n") + " "},
        {"UnspecifiedMediaType", blankFront + " OxUnspecified=1", cover,
         aroundPageDevice("\n" + frontCover(kTray1, kSelectNone) + "\nshowpage\n")},
        {"NonAsciiBytesKept", blankFront, block("CoverMediaType Caf", "<</MediaType (Caf\xe9)>>\n"),
         aroundPageDevice("\n" + frontCover("<</MediaType (Caf\xe9)>>\n") + "\nshowpage\n")},
        {"PrintedFrontCoverWritesNothing", "OxCoverModeValue=1 OxCovermodeRadioButtonState=1",
         cover, ""},
        {"CoverModeOff", "", cover, ""},
        {"OnePageBackCoverWrittenHere", "OxCoverModeValue=4 OxCovermodeRadioButtonState=2", cover,
         aroundPageDevice("\n" + frontCover(kTray1) + "\nshowpage\n") + backCover(kTray1) +
             "showpage\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = runJob(structuredJob("", c.setup, kPages), c.options);
        // What follows the first page line belongs to the rest of the job.
        const std::string expected = withSystemSetPageDevice(c.written) + "%%Page: 1 1\n";
        // The expected text ends with the first page line, so anything extra between the cover and
        // that page fails as well.
        EXPECT_EQ(afterSetup(out).substr(0, expected.size()), expected);
    }
}

// The page count from the header's "/Pages" line beats the one of the tail.
TEST(CoverText, PageCountFromTheDefaults) {
    const std::string setup = block("CoverMediaType Tray1", kTray1);
    auto jobWith = [&](const std::string& defaults) {
        return "%!PS-Adobe-3.0\n%%EndComments\n" + defaults +
               "%%BeginProlog\n%%EndProlog\n%%BeginSetup\n" + setup + "%%EndSetup\n" + kPages +
               "%%Pages: 7\n";
    };
    const std::string options = "OxCoverModeValue=4 OxCovermodeRadioButtonState=2";
    // With "/Pages 1" the job counts as one page and the back cover appears; without it the 7 from
    // the tail applies and no back cover is found.
    EXPECT_NE(afterSetup(runJob(jobWith("/Pages 1 def\n"), options)).find("%%back cover"),
              std::string::npos);
    EXPECT_EQ(afterSetup(runJob(jobWith(""), options)).find("%%back cover"), std::string::npos);
}

// Cover mode without the cover media block in the setup is off for the whole
// job: no cover text, the rest of the job unchanged.
TEST(CoverText, NoCoverMediaBlockNoCovers) {
    const std::string input = structuredJob("", "x\n", kPages);
    for (const char* options : {"OxCoverModeValue=12 OxCovermodeRadioButtonState=2",
                                "OxCoverModeValue=16", "OxCoverModeValue=1"}) {
        SCOPED_TRACE(options);
        // Compares the whole output, so the start of the job and the language lines are the only
        // additions allowed.
        EXPECT_EQ(runJob(input, options), jobStart() + languageLines() + input);
    }
}

// Ghostscript prints the rewritten jobs: a blank front cover is one more
// page; covers without a cover media block print the job alone.
TEST(CoverText, GhostscriptPrintsTheCovers) {
    struct GsCase {
        const char* options;
        int pages;
    };
    const GsCase cases[] = {
        {"", 2},
        {"OxCoverModeValue=16 OxCovermodeRadioButtonState=1 CoverMediaType=Tray1", 3},
        {"OxCoverModeValue=12 OxCovermodeRadioButtonState=2", 2},
    };
    std::string input = fixture("sections/pstops-style-job.ps");
    // 23 is the length of the searched text with its newline. If the fixture no longer holds that
    // text, find returns npos and replace throws, so the test cannot go on with an unchanged job.
    input.replace(input.find("*CoverMediaType PrnDef\n"), 23,
                  "*CoverMediaType Tray1\n<</MediaType (Thick)>> setpagedevice\n");
    std::string withoutCoverBlock = fixture("sections/pstops-style-job.ps");
    const std::string prnDef =
        "[{\n%%BeginFeature: *CoverMediaType PrnDef\n%%EndFeature\n} stopped cleartomark\n";
    withoutCoverBlock.erase(withoutCoverBlock.find(prnDef), prnDef.size());
    ScratchDirectory tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Only the mode 12 case runs without the cover block; its page count must equal the 2 of
        // the job without options.
        const std::string& job =
            std::string(c.options).find("=12") != std::string::npos ? withoutCoverBlock : input;
        writeFile(tmp.file("job.prn"), runJob(job, c.options));
        GhostscriptReading gs = interpretWithGhostscript(tmp.file("job.prn"));
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        EXPECT_EQ(gs.pages.size(), std::size_t(c.pages));
    }
}

// The queue's duplex block comes first in the setup (pstops writes it), the
// document's own may follow and switch the printer to its mode. The covers
// are laid out for the mode the printer ends up in: the job prints the sides
// that it prints when that mode is the job's from the start.
TEST(CoverText, CoversFollowTheLastDuplexChoiceOfTheSetup) {
    struct LateDuplexCase {
        const char* name;
        const char* queueChoice; // the first block, rewritten by the filter
        const char* lateChoice;  // the document's own block, later in the setup
        const char* lateCode;
        const char* fromTheStart; // the same job, in the late mode from the start
    };
    const LateDuplexCase cases[] = {
        {"DocumentSwitchesToTwoSided", "None", "DuplexNoTumble",
         "<</Duplex true /Tumble false>> setpagedevice\n", "DuplexNoTumble"},
        {"DocumentSwitchesToShortEdge", "None", "DuplexTumble",
         "<</Duplex true /Tumble true>> setpagedevice\n", "DuplexTumble"},
        {"DocumentSwitchesToOneSided", "DuplexNoTumble", "None",
         "<</Duplex false>> setpagedevice\n", "None"},
    };
    const char* coverModes[] = {"OxCoverModeValue=16 OxCovermodeRadioButtonState=1",
                                "OxCoverModeValue=32 OxCovermodeRadioButtonState=2",
                                "OxCoverModeValue=2 OxCovermodeRadioButtonState=1",
                                "OxCoverModeValue=8 OxCovermodeRadioButtonState=2"};
    std::string base = fixture("sections/pstops-style-job.ps");
    base.replace(base.find("*CoverMediaType PrnDef\n"), 23,
                 "*CoverMediaType Tray1\n<</MediaType (Thick)>> setpagedevice\n");
    const std::size_t setupAt = base.find("%%BeginSetup\n") + 13;
    const std::size_t endAt = base.find("%%EndSetup\n");
    auto withSetup = [&](const std::string& first, const std::string& last) {
        std::string job = base;
        job.insert(endAt, last);
        job.insert(setupAt, first);
        return job;
    };
    ScratchDirectory tmp;
    auto sides = [&](const std::string& job, const std::string& options) {
        writeFile(tmp.file("job.prn"), runJob(job, options));
        GhostscriptReading gs = interpretWithGhostscript(tmp.file("job.prn"));
        EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
        return gs.pages.size();
    };
    for (const auto& c : cases)
        for (const char* covers : coverModes) {
            SCOPED_TRACE(std::string(c.name) + " " + covers);
            const std::string late =
                withSetup(block(std::string("Duplex ") + c.queueChoice, "x\n"),
                          block(std::string("Duplex ") + c.lateChoice, c.lateCode));
            const std::string fromTheStart =
                withSetup(block(std::string("Duplex ") + c.fromTheStart, "x\n"), "");
            EXPECT_EQ(sides(late, covers), sides(fromTheStart, covers));
        }
}

TEST(CoverText, OnePageReductionTable) {
    struct Reduction {
        int32_t before, after;
    };
    using namespace coverMode;
    const Reduction cases[] = {
        {frontPrinted | backOutside, frontPrinted},
        {frontPrinted, frontOutside},
        {backPrinted, backInside},
        {frontInside | backInside, frontInside},
        {blankFront, blankFront},
        {blankFrontAndBack, blankFrontAndBack},
        {backOutside, backOutside},
        {frontOutside | blankFront | backOutside, frontOutside | blankFront},
    };
    for (const auto& c : cases) {
        PrintableDataConverter converter;
        converter.jobInfo.originalPageCount = 1;
        converter.features.covermodeCode = c.before;
        cover::reduceForOnePage(converter);
        EXPECT_EQ(converter.features.covermodeCode, c.after) << c.before;
        converter.jobInfo.originalPageCount = 2;
        converter.features.covermodeCode = c.before;
        cover::reduceForOnePage(converter);
        EXPECT_EQ(converter.features.covermodeCode, c.before);
    }
}

} // namespace
