// The setup scan sees line starts only, whatever the block borders of the
// spool copy, and stops at the end of the setup.
#include "SetupFeatureScan.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace orv;

namespace {

const std::string kJob = "%!PS-Adobe-3.0\n%%BeginSetup\n"
                         "[{\n%%BeginFeature: *ZRCollate PrivatePrint\r\nx\n%%EndFeature\n"
                         "(not %%BeginFeature: *OrvCoverSheets FrontBlank)\n"
                         "%%BeginFeature: *CustomOrvAccountID True\n(42\\(4\\)\\061)\n"
                         "%%BeginFeature: *CustomOrvBoxNumber True\n12 \n"
                         "%%EndSetup\n%%BeginFeature: *OrvInterleave Copy\n";

} // namespace

TEST(SetupFeatureScan, FindsChoicesAtLineStartsAtEveryBlockBorder) {
    for (std::size_t cut = 0; cut <= kJob.size(); ++cut) {
        SCOPED_TRACE(cut);
        SetupFeatureScan scan;
        scan.feed(std::string_view(kJob).substr(0, cut));
        scan.feed(std::string_view(kJob).substr(cut));
        EXPECT_EQ(scan.choiceOf("ZRCollate"), "PrivatePrint");
        EXPECT_EQ(scan.choiceOf("OrvCoverSheets"), std::nullopt) << "inside a line";
        EXPECT_EQ(scan.customValueOf("OrvAccountID"), "42(4)1");
        EXPECT_EQ(scan.customValueOf("OrvBoxNumber"), "12");
        EXPECT_EQ(scan.choiceOf("OrvInterleave"), std::nullopt) << "after the setup";
    }
}

TEST(SetupFeatureScan, ALongLineIsPassedOverWhole) {
    SetupFeatureScan scan;
    scan.feed("%%BeginFeature: *ZRCollate " + std::string(100000, 'x') +
              "\n%%BeginFeature: *OrvInterleave Blank\n");
    EXPECT_EQ(scan.choiceOf("ZRCollate"), std::nullopt);
    EXPECT_EQ(scan.choiceOf("OrvInterleave"), "Blank");
}
