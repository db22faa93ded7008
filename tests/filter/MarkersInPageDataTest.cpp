// A job whose page data holds texts that look like page markers, as an
// image's base-85 data from an application's PDF does: "%%tr", "%%TRAILER",
// "%%EOF" and "%%Page:" inside lines, lines that start with markers inside
// declared data and binary data, and an embedded document with its own page,
// trailer and end. The filter must place every cover, inserted sheet and
// interleaf at the job's real markers: put into the page data, they cut the
// job short while the interpreter still ends well.
#include "EngineFixture.hpp"
#include "FilterRun.hpp"

#include <gtest/gtest.h>

namespace {

struct PublishingCase {
    const char* name;
    std::string options;
    int sides; // what the printer puts out: the four pages and the generated sheets
};

const PublishingCase kCases[] = {
    {"NoFeature", "", 4},
    {"FrontCoverAndBlankBack",
     "OxCoverModeState=On OxCoverModeValue=1 OxCovermodeRadioButtonState=2", 5},
    {"FrontAndBackCovers", "OxCoverModeState=On OxCoverModeValue=5 OxCovermodeRadioButtonState=2",
     5},
    {"BlankCovers", "OxCoverModeState=On OxCoverModeValue=32 OxCovermodeRadioButtonState=2", 6},
    {"BlankSheetsInserted", "OxPageinsertState=On OxPageinsertValue=0 OxPageinsertNums=3,4", 6},
    {"PagesOnInsertedSheets", "OxPageinsertState=On OxPageinsertValue=1 OxPageinsertNums=3,4", 4},
    {"PageOnInsertedSheetsBack", "OxPageinsertState=On OxPageinsertValue=2 OxPageinsertNums=3", 5},
    {"PagePairOnInsertedSheet", "OxPageinsertState=On OxPageinsertValue=3 OxPageinsertNums=2", 5},
    {"BlankInterleaves", "OxTransparencyinterleavingValue=1", 8},
    {"CopyInterleaves", "OxTransparencyinterleavingValue=2", 8},
    {"CoversAndBlankInterleaves",
     "OxCoverModeState=On OxCoverModeValue=1 OxCovermodeRadioButtonState=2 "
     "OxTransparencyinterleavingValue=1",
     8},
    {"TwoSidedCoversAndInsertedSheet",
     "Duplex=DuplexNoTumble OxCoverModeState=On OxCoverModeValue=1 OxCovermodeRadioButtonState=2 "
     "OxPageinsertState=On OxPageinsertValue=0 OxPageinsertNums=3",
     11},
};

TEST(MarkersInPageData, EveryPagePrintsWithEveryPublishingFeature) {
    ScratchDirectory tmp;
    const std::string input = fixture("engine/markers-in-page-data.ps");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramResult r = runFilter(job(input, c.options), tmp.path());
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        GsResult gs = runGhostscript(r.out, tmp);
        EXPECT_EQ(gs.status, 0) << gs.out;
        // A job's own error handler reports an error on standard output and ends well.
        EXPECT_EQ(gs.out.find("Error"), std::string::npos) << gs.out;
        EXPECT_EQ(gs.pages, c.sides);
    }
}

} // namespace
