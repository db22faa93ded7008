// From the dialog to paper: pdehost runs the built OXWatermark panel on the
// shipped PPD, the option list it prints goes through CUPS's cupsfilter with
// the built orvfilter, and Ghostscript renders every page of the result.
#include "ChainHarness.hpp"
#include "PdehostRun.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Counts red in the middle cell of a 3 by 3 grid: the arguments are left, top, right and bottom as
// fractions of the page, here one third to two thirds each way.
int centreRedPixels(const Raster& r) {
    return r.redPixels(1 / 3.0, 1 / 3.0, 2 / 3.0, 2 / 3.0);
}

class WatermarkEndToEnd : public ChainTest<> {
  protected:
    // The dialog: the panel's script, then print. Answers the option list.
    std::string dialog(const std::string& script) {
        auto r = orv::test::runPdehost({.deliverables = {"OXWatermark"},
                                        .ppd = shippedPpd(),
                                        .pluginDir = PANEL_DIR,
                                        .script = script + "print\n"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.err.find("print: accepted\n"), std::string::npos) << r.err;
        // Standard output carries the option list alone.
        EXPECT_EQ(r.out, r.optionList() + "\n");
        return r.optionList();
    }

    // The sample job through the chain with the dialog's options.
    std::string print(const std::string& options) {
        CupsfilterRun run;
        run.input = samplePostScript();
        // With no options the job runs without an option argument, which gives the unmarked pages
        // that the marked ones are compared with.
        if (!options.empty()) run.options = {options};
        ProgramResult chain = runCupsfilter(serverBin, run);
        EXPECT_EQ(chain.exitStatus, 0) << chain.err;
        return chain.out;
    }

    std::vector<Raster> render(const std::string& job, const std::string& name) {
        // The name keeps the files of several renderings apart within one test, such as "plain"
        // and "marked".
        Rendering r = renderPages(keep(job, name + ".prn"), scratch.file(name), 36);
        EXPECT_EQ(r.exitStatus, 0) << r.messages;
        for (const Raster& page : r.pages)
            EXPECT_TRUE(page.valid());
        return r.pages;
    }
};

const std::string kRedDraftAt45Transparent = "show OXWatermark\n"
                                             "tick WatermarkCheckBox\n"
                                             "select WmTextPopUp DRAFT\n"
                                             "select WmColorPopUp Red\n"
                                             "type WmAngleText 45\n"
                                             "select WmTransparentPopUp Transparent\n";

// Splits at single spaces so that options are compared as whole words. For "A=1 B=2" the first
// pass takes 0 to 3, the second 4 to 7, and start = 8 ends the loop. An empty list gives no words,
// and two spaces in a row would give an empty one.
std::vector<std::string> words(const std::string& optionList) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < optionList.size()) {
        std::size_t end = optionList.find(' ', start);
        if (end == std::string::npos) end = optionList.size();
        out.push_back(optionList.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST_F(WatermarkEndToEnd, TheDialogsWatermarkIsOnEveryPage) {
    // The script picks by menu title while the option list carries PPD keywords: DRAFT comes out
    // as WmText=Draft and Transparent as WmTransparent=True.
    const std::string options = dialog(kRedDraftAt45Transparent);
    for (const char* word : {"OxWatermarkState=On", "WmText=Draft", "WmColor=Red", "WmAngle=45",
                             "WmTransparent=True", "WmFlag=Single"}) {
        auto all = words(options);
        EXPECT_NE(std::find(all.begin(), all.end(), word), all.end()) << word << " in " << options;
    }

    // The job's text is checked before its pixels, so a failure tells whether an option's PPD code
    // is missing from the job or is there and draws nothing.
    const std::string job = print(options);
    for (const char* text : {"%%BeginFeature: *WmColor Red\n/WMCOLOR {1 0 0} def",
                             "%%BeginFeature: *WmAngle 45\n/WMANGLE 45 def",
                             "%%BeginFeature: *WmTransparent True\n/WMTRANSPARENT true def",
                             "%%BeginFeature: *WmText Draft\n/WMTEXT (DRAFT) def", "/DrawOverlay {",
                             "/DrawWatermark{", "WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse"})
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;

    std::vector<Raster> plain = render(print(""), "plain");
    std::vector<Raster> marked = render(job, "marked");
    // Both page counts are asserted before the loop, which indexes the two vectors with the same
    // number.
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(marked.size(), plain.size());
    for (std::size_t page = 0; page < marked.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // The sample must have no red of its own here, or the count on the marked page would prove
        // nothing about the watermark.
        EXPECT_EQ(centreRedPixels(plain[page]), 0);
        EXPECT_GT(centreRedPixels(marked[page]), 200);
        // One copy in the centre: the corners stay free of it.
        EXPECT_EQ(marked[page].redPixels(0, 0, 0.1, 0.1), 0);
        EXPECT_EQ(marked[page].redPixels(0.9, 0.9, 1, 1), 0);
    }
}

TEST_F(WatermarkEndToEnd, TheTiledWatermarkCoversThePage) {
    // Repeat is ticked after 45 was typed, so the WmAngle=0 expected below shows that repeating
    // overrides an angle the user has already entered.
    const std::string options = dialog(kRedDraftAt45Transparent + "tick WatermarkRepeat\n");
    auto all = words(options);
    EXPECT_NE(std::find(all.begin(), all.end(), "WmFlag=Multiple"), all.end()) << options;
    EXPECT_NE(std::find(all.begin(), all.end(), "WmAngle=0"), all.end()) << options;

    std::vector<Raster> pages = render(print(options), "tiled");
    ASSERT_EQ(pages.size(), 4u);
    // Each cell is counted by itself, so one large copy in the middle cannot pass. Row 0, column
    // 2, for example, spans two thirds to the full width and the top third of the height.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // Every cell of a 3 × 3 grid over the sheet carries some of the text.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_GT(pages[page].redPixels(column / 3.0, row / 3.0, (column + 1) / 3.0,
                                                (row + 1) / 3.0),
                          50)
                    << "cell " << row << "," << column;
    }
}

// A free text of the user's own beyond ASCII, from the dialog through CUPS's
// filters: Latin-script text is on every page as typed (Ghostscript's text
// extraction reads the glyphs back); text the fonts cannot draw fails the job
// with the filter's reason, which the preview shows.
TEST_F(WatermarkEndToEnd, AFreeTextIsPrintedAsTypedOrRefused) {
    const std::string latin = "F\xc3\xbcr J\xc3\xb6rg \xe2\x80\x93 \xe2\x82\xac";
    const std::string options = dialog("set OxWatermarkCustomText \"" + latin +
                                       "\"\nshow OXWatermark\n"
                                       "tick WatermarkCheckBox\nselect WmColorPopUp Red\n");
    DrawnText drawn = drawnText(keep(print(options), "latin.prn"));
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.messages;
    std::size_t copies = 0;
    for (std::size_t at = 0; (at = drawn.text.find(latin, at)) != std::string::npos;
         at += latin.size())
        ++copies;
    EXPECT_EQ(copies, 4u) << drawn.text;

    for (const char* text : {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac",
                             "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}) {
        SCOPED_TRACE(text);
        CupsfilterRun run;
        run.input = samplePostScript();
        run.options = {"OxWatermarkState=On", std::string("OxWatermarkCustomText=") + text};
        ProgramResult chain = runCupsfilter(serverBin, run);
        EXPECT_NE(chain.exitStatus, 0);
        EXPECT_NE(chain.err.find("ERROR: the watermark text cannot be drawn: the printer's fonts "
                                 "have no glyph for U+"),
                  std::string::npos)
            << chain.err;
        EXPECT_EQ(chain.out.find("%!PS"), std::string::npos);
    }
}

// Starts from the same red script as the other tests, so any part of the watermark left over would
// show up in the red counts.
TEST_F(WatermarkEndToEnd, WithTheWatermarkOffNoPageHasIt) {
    // The user chose red and then turned the watermark off again.
    const std::string options = dialog(kRedDraftAt45Transparent + "untick WatermarkCheckBox\n");
    auto all = words(options);
    EXPECT_NE(std::find(all.begin(), all.end(), "OxWatermarkState=Off"), all.end()) << options;
    EXPECT_NE(std::find(all.begin(), all.end(), "WmFlag=None"), all.end()) << options;

    const std::string job = print(options);
    // The drawing procedure must be absent from the job altogether, not just defined and left
    // uncalled.
    EXPECT_EQ(job.find("/DrawWatermark"), std::string::npos);
    std::vector<Raster> pages = render(job, "off");
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t page = 0; page < pages.size(); ++page)
        EXPECT_EQ(pages[page].redPixels(0, 0, 1, 1), 0) << "page " << page + 1;
}

} // namespace
