// The panel as a user drives it through pdehost: a script read line by line,
// what the commands show on standard error, and the option list alone on
// standard output, only when the print is accepted.
#include "PdehostRun.hpp"

#include <gtest/gtest.h>

namespace {

const std::string kWatermarkPPD = FIXTURES_DIR "/watermark.ppd";
const std::string kShippedPPD = SOURCE_DIR "/ppd/orvanta-pell.ppd";

orv::test::PdehostResult pdehost(const std::string& ppd, const std::string& script,
                                 std::vector<std::string> extra = {}) {
    return orv::test::runPdehost({.deliverables = {"OXWatermark"},
                                  .ppd = ppd,
                                  .pluginDir = PANEL_DIR,
                                  .options = std::move(extra),
                                  .script = script});
}

TEST(WatermarkPdehost, PrintCommitsTheAngleBeingTyped) {
    auto r = pdehost(kShippedPPD, "show Watermark\ntick WatermarkCheckBox\n"
                                  "edit WmAngleText 37\nprint\n");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Standard output holds the option list alone.
    EXPECT_EQ(
        r.out,
        "OxWatermarkState=On WmAngle=30 WmColor=Black WmFlag=Single WmFont=HelveticaBold "
        "WmIntensity=Medium WmSize=72 WmText=Confidential WmTransparent=True WmType=Filled\n");
}

TEST(WatermarkPdehost, AStoredWatermarkComesBackAndCanBeTurnedOff) {
    ScratchDirectory dir;
    const std::string settings = dir.file("settings");
    writeFile(settings, "OxWatermarkState=On\nWmText=Copy\nWmColor=Red\nWmAngle=90\n"
                        "WmTransparent=False\nWmFlag=Multiple\n");
    auto r = pdehost(kWatermarkPPD,
                     "show Watermark\ndump\nsummary\nuntick WatermarkCheckBox\n"
                     "summary\nprint\n",
                     {"--settings", settings});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    for (const char* line :
         {"  checkbox WatermarkCheckBox \"Print a watermark\" state=1 enabled\n",
          "  popup WmTextPopUp \"Text:\" selected=2 items=[\"CONFIDENTIAL\", \"DRAFT\", \"COPY\"] "
          "enabled\n",
          "  popup WmColorPopUp \"Colour:\" selected=0 items=[\"Red\", \"Blue\", \"Black\"] "
          "enabled\n",
          // Repeated: the stored angle gives way to 0.
          "    stepper WmAnglePopUp value=0 range=0..180 step=15 disabled\n",
          "  popup WmTransparentPopUp \"Transparency:\" selected=1 items=[\"Transparent\", "
          "\"Solid\"] enabled\n",
          "  checkbox WatermarkRepeat \"Repeat over the page\" state=1 enabled\n",
          "summary: Watermark: \"Watermark\" = \"On\"\n",
          "summary: Watermark: \"Watermark\" = \"Off\"\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
    EXPECT_EQ(readFile(settings), "OxWatermarkState=Off\nWmAngle=90\nWmColor=Red\nWmFlag=None\n"
                                  "WmText=Copy\nWmTransparent=False\n");
}

// The user picks a transparent watermark, then two-sided printing in the
// dialog's other pane: the print is refused with the alert and no option
// list; a solid watermark then prints.
TEST(WatermarkPdehost, ARefusedChoiceKeepsTheDialogOpen) {
    auto r = pdehost(kWatermarkPPD, "show Watermark\ntick WatermarkCheckBox\n"
                                    "set Duplex DuplexNoTumble\nshow Watermark\nprint\n");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("print: refused\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no option list";
    EXPECT_NE(r.err.find("alert: \"Watermark Setting Not Available\" \"The printer cannot use "
                         "Watermark Transparency \\\"Transparent\\\" with the other print "
                         "settings."),
              std::string::npos)
        << r.err;

    r = pdehost(kWatermarkPPD, "show Watermark\ntick WatermarkCheckBox\n"
                               "set Duplex DuplexNoTumble\nprint\n"
                               "select WmTransparentPopUp Solid\nprint\n");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("print: refused\nprint: accepted\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out,
              "Duplex=DuplexNoTumble OxWatermarkState=On WmAngle=0 WmColor=Black WmFlag=Single "
              "WmFont=HelveticaBold WmIntensity=Medium WmSize=72 WmText=Confidential "
              "WmTransparent=False WmType=Filled\n");
}

// A free text of the user's own that the printer's fonts cannot draw keeps
// the dialog open with an alert naming the characters; Latin-script text
// prints, and with the watermark off any text does.
TEST(WatermarkPdehost, AFreeTextTheFontsCannotDrawIsRefusedWithAnAlert) {
    struct Case {
        const char* text;
        bool watermarkOn;
        std::string alert; // "" when the print is accepted
    };
    const std::string title = "alert: \"Watermark Text Cannot Be Printed\" ";
    const Case cases[] = {
        {"F\xc3\xbcr J\xc3\xb6rg \xe2\x80\x93 \xe2\x82\xac", true, ""},
        {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac", true,
         title + "\"The printer's fonts have no characters for U+0395 U+03BB U+03B7 U+03BD U+03B9 "
                 "U+03BA U+03AC in the watermark text."},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", true,
         title + "\"The printer's fonts have no characters for U+65E5 U+672C U+8A9E in the "
                 "watermark text."},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r =
            pdehost(kShippedPPD, std::string("set OxWatermarkCustomText \"") + c.text +
                                     "\"\nshow Watermark\n" +
                                     (c.watermarkOn ? "tick WatermarkCheckBox\n" : "") + "print\n");
        if (c.alert.empty()) {
            EXPECT_EQ(r.exitStatus, 0) << r.err;
            EXPECT_EQ(r.err.find("alert:"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find("OxWatermarkCustomText="), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.exitStatus, 1);
            EXPECT_NE(r.err.find(c.alert), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("print: refused\n"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

} // namespace
