#include "SectionRun.hpp"

using namespace orv;

namespace {

struct SetupCase {
    const char* name;
    std::string options;
    std::string setup;    // between "%%BeginSetup" and "%%EndSetup"
    std::string expected; // the same span in the output
};

// Feature code as CUPS's pstops wraps it.
std::string wrapped(const std::string& block) {
    // stopped catches an error raised inside the block, and cleartomark clears what is left on the
    // stack down to the opening bracket's mark. These lines must survive even where the block
    // between them is dropped.
    return "[{\n" + block + "} stopped cleartomark\n";
}

// The three pops discard the dictionary, the name and userdict again, so the line stores nothing
// until the filter completes it.
const std::string kHoldLine =
    "userdict /OrvHoldKey << /HoldType 0 /HoldKey (7391) >> pop pop pop\n";
// The array is stored only if its first element is not 0: [0000] reads as 0 and is popped together
// with its name, while [0012] reads as 12 and is defined.
const std::string kBoxLine = "userdict begin /Destination [0000] dup 0 get 0 eq {pop pop} {def} "
                             "ifelse end\n";
const std::string kCustomBox =
    "%%BeginFeature: *ZRCollate CustomBox\n\n" + kHoldLine + kBoxLine + "%%EndFeature\n";
const std::string kDuplexNone =
    "%%BeginFeature: *Duplex None\n<</Duplex false /Tumble false>> setpagedevice\n%%EndFeature\n";
// Duplex blocks leave the filter in this statusdict form, unlike the setpagedevice form of
// kDuplexNone. As input, this block comes out the same when no option overrides it.
const std::string kNoTumble =
    "%%BeginFeature: *Duplex DuplexNoTumble\n"
    "statusdict begin true setduplexmode false settumble end\n%%EndFeature\n";
const std::string kTumble =
    "%%BeginFeature: *Duplex DuplexTumble\n"
    "statusdict begin true setduplexmode true settumble end\n%%EndFeature\n";
const std::string kOneSided =
    "%%BeginFeature: *Duplex None\n"
    "statusdict begin false setduplexmode false settumble end\n%%EndFeature\n";
const std::string kManagement =
    "%%BeginFeature: *OxManagment MG00000000\n\n"
    "() dup length 0 gt {statusdict /setmanagementnumber get exec} {pop} ifelse\n%%EndFeature\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    // A missing from leaves the text as it is, and with several matches just the first one
    // changes.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Setup, FeatureRulesTable) {
    const std::string duplexKey = "com.apple.print.PrintSettings.PMDuplexing..n.=";
    const std::string completedHold =
        "userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put\n";
    const SetupCase cases[] = {
        {"HoldKeyFromAccessCode", "ZRCollate=PrivatePrint AccessCodeValue=4711",
         wrapped(kCustomBox),
         "[{\n%%BeginFeature: *ZRCollate CustomBox\n\n" + completedHold + kBoxLine +
             "} stopped cleartomark\n"},
        {"HoldKeyFromBoxPasswordAndBoxNumber",
         "ZRCollate=CustomBox BoxPasswordValue=2468 BoxNumberValue=12", wrapped(kCustomBox),
         "[{\n%%BeginFeature: *ZRCollate CustomBox\n\n"
         "userdict /OrvHoldKey << /HoldType 1 /HoldKey (2468) >> put\n" +
             replaced(kBoxLine, "[0000]", "[0012]") + "} stopped cleartomark\n"},
        {"AccessCodeBeforeBoxPassword",
         "ZRCollate=CustomBox BoxPasswordValue=2468 AccessCodeValue=4711", wrapped(kCustomBox),
         "[{\n%%BeginFeature: *ZRCollate CustomBox\n\n" + completedHold + kBoxLine +
             "} stopped cleartomark\n"},
        {"NoKeyNoBox", "ZRCollate=CustomBox", wrapped(kCustomBox),
         "[{\n%%BeginFeature: *ZRCollate CustomBox\n\n" + kHoldLine + kBoxLine +
             "} stopped cleartomark\n"},
        {"NoHoldWork", "ZRCollate=QuickCopy", wrapped(kCustomBox), wrapped(kCustomBox)},
        {"DuplexFromPlatformKey", duplexKey + "2", wrapped(kDuplexNone), wrapped(kNoTumble)},
        {"DuplexFromSides", "sides=two-sided-long-edge", wrapped(kDuplexNone), wrapped(kNoTumble)},
        {"SidesBeforePpdDuplex", "sides=two-sided-short-edge Duplex=DuplexNoTumble",
         wrapped(kDuplexNone), wrapped(kTumble)},
        {"PlatformKeyBeforeSides", duplexKey + "1 sides=two-sided-long-edge", wrapped(kDuplexNone),
         wrapped(kOneSided)},
        {"DuplexFromPpdOption", "Duplex=DuplexTumble", wrapped(kDuplexNone), wrapped(kTumble)},
        // A queue that defaults to two-sided: pstops marks the PPD's default.
        {"NoDuplexOptionKeepsTheQueuesChoice", "", wrapped(kNoTumble), wrapped(kNoTumble)},
        {"NoDuplexOptionKeepsTheQueuesShortEdge", "",
         wrapped("%%BeginFeature: *Duplex DuplexTumble\r\n<</Duplex true /Tumble true>> "
                 "setpagedevice\n%%EndFeature\n"),
         wrapped(kTumble)},
        {"NoDuplexOptionOnAOneSidedQueue", "", wrapped(kDuplexNone), wrapped(kOneSided)},
        {"OneSidedOptionOverTheQueuesChoice", "sides=one-sided", wrapped(kNoTumble),
         wrapped(kOneSided)},
        {"ManagementCode", "ManagementCodeValue=20261215", wrapped(kManagement),
         wrapped("%%BeginFeature: *OxManagment MG00000000\n\n(20261215) statusdict "
                 "/setmanagementnumber get exec\n%%EndFeature\n")},
        {"ManagementCodeDefault", "ManagementCodeValue=Default", wrapped(kManagement),
         wrapped(kManagement)},
        {"WatermarkTextWithEscapedSpaces", "OxWatermarkCustomText=Top\\ Secret\\ Copy",
         wrapped("%%BeginFeature: *WmText Draft\n/WMTEXT (DRAFT) def\n%%EndFeature\n"),
         wrapped("%%BeginFeature: *WmText Draft\n/WMTEXT (Top Secret Copy) def\n%%EndFeature\n")},
        {"MediaBlocksOfFeaturesOffDropped", "",
         wrapped("%%BeginFeature: *CoverMediaType PrnDef\n%%EndFeature\n") +
             wrapped("%%BeginFeature: *PageMediaType Thick\n<</MediaType (Thick)>> "
                     "setpagedevice\n%%EndFeature\n") +
             wrapped("%%BeginFeature: *TransMediaType PrnDef\n%%EndFeature\n") +
             wrapped("%%BeginFeature: *CoverMediaType Thick\nsecond block\n%%EndFeature\n"),
         "[{\n} stopped cleartomark\n[{\n%%EndFeature\n} stopped cleartomark\n"
         "[{\n} stopped cleartomark\n" +
             wrapped("%%BeginFeature: *CoverMediaType Thick\nsecond block\n%%EndFeature\n")},
        {"UnwrappedBlocksBackToBack",
         "ZRCollate=PrivatePrint AccessCodeValue=4711 sides=two-sided-long-edge "
         "ManagementCodeValue=9",
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + kHoldLine + "%%EndFeature\n" + kDuplexNone +
             kManagement,
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + completedHold + kNoTumble +
             "%%BeginFeature: *OxManagment MG00000000\n\n(9) statusdict /setmanagementnumber get "
             "exec\n%%EndFeature\n"},
        {"HoldBlockRightBeforeEndSetup", "AccessCodeValue=4711",
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + kHoldLine + "%%EndFeature\n",
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + completedHold},
        {"IncludeFeatureCommentStartsNothing", "AccessCodeValue=4711",
         "%%IncludeFeature: *ZRCollate PrivatePrint\n" + kHoldLine + "x\n",
         "%%IncludeFeature: *ZRCollate PrivatePrint\n" + kHoldLine + "x\n"},
        {"HoldBlockEndsAtEndSetup", "AccessCodeValue=4711",
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + kHoldLine,
         "%%BeginFeature: *ZRCollate PrivatePrint\n" + completedHold},
        {"NonAsciiBytesKept", "AccessCodeValue=4711",
         wrapped("%%BeginFeature: *ZRCollate PrivatePrint\n/N (Caf\xe9) def " + kHoldLine +
                 "%%EndFeature\n"),
         "[{\n%%BeginFeature: *ZRCollate PrivatePrint\n/N (Caf\xe9) def " + completedHold +
             "} stopped cleartomark\n"},
    };
    const std::string pages = "%%Page: 1 1\n/HoldKey (7391) pop pop pop\nshowpage\n%%EOF\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = runJob(structuredJob("", c.setup, pages), c.options);
        EXPECT_EQ(setupOf(out), "%%BeginSetup\n" + c.expected + "%%EndSetup\n");
        EXPECT_EQ(afterSetup(out), pages);
    }
}

// Without "%%BeginSetup" the rest of the job is copied as it is.
TEST(Setup, JobWithoutSetup) {
    const std::string input = "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
                              "%%Page: 1 1\n" +
                              kHoldLine + "showpage\n";
    // The hold line sits on the page here, so neither the access code nor the cover option may
    // change anything.
    EXPECT_EQ(runJob(input, "AccessCodeValue=4711 OxCoverModeValue=16"),
              jobStart() + languageLines() + input);
}

} // namespace
