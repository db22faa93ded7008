#include "Ghostscript.hpp"
#include "SectionRun.hpp"

using namespace orv;

namespace {

// Renders the first page of a job with Ghostscript at 20 dpi.
Raster render(const std::string& job, const ScratchDirectory& tmp, int* status = nullptr) {
    writeFile(tmp.file("job.prn"), job);
    Rendering r = renderPages(tmp.file("job.prn"), tmp.file("page"), 20, 1);
    if (status) *status = r.exitStatus;
    return r.pages.empty() ? Raster() : r.pages.front();
}

// A job without any of the page-end forms the prolog hooks gets the drawing
// from the page device's EndPage: the page shows the red text, centred.
TEST(WatermarkRender, EndPageHookDrawsOnPstopsStyleJobs) {
    ScratchDirectory tmp;
    const std::string input = fixture("sections/pstops-style-watermark-job.ps");
    int status = -1;
    Raster plain = render(runJob(input, ""), tmp, &status);
    EXPECT_EQ(status, 0);
    Raster marked = render(runJob(input, "OxWatermarkState=On"), tmp, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plain.valid() && marked.valid());
    EXPECT_NE(plain.pixels, marked.pixels);
    EXPECT_EQ(plain.redPixels(), 0);
    EXPECT_GT(marked.redPixels(), 100);
    // The centre of the sheet is where the single, centred text goes.
    int centre = 0;
    for (int y = marked.height / 3; y < 2 * marked.height / 3; ++y)
        for (int x = marked.width / 3; x < 2 * marked.width / 3; ++x) {
            std::size_t i = (std::size_t(y) * marked.width + x) * 3;
            centre += static_cast<unsigned char>(marked.pixels[i]) > 200 &&
                      static_cast<unsigned char>(marked.pixels[i + 1]) < 80;
        }
    EXPECT_GT(centre, 50);
}

// CUPS's pstops turns the user-level setpagedevice off in N-up jobs; the
// hook is still placed and the sheet still shows the text once.
TEST(WatermarkRender, EndPageHookWithSetpagedeviceTurnedOff) {
    ScratchDirectory tmp;
    std::string input = fixture("sections/pstops-style-watermark-job.ps");
    input.insert(input.find("%%EndSetup"), "userdict/CUPSsetpagedevice/setpagedevice load put\n"
                                           "userdict/setpagedevice{pop}bind put\n");
    int status = -1;
    Raster marked = render(runJob(input, "OxWatermarkState=On number-up=2"), tmp, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(marked.valid());
    EXPECT_GT(marked.redPixels(), 100);
}

// The watermark on with no parameters in the setup draws nothing and the job
// still prints.
TEST(WatermarkRender, DefaultParametersDrawNothing) {
    ScratchDirectory tmp;
    const std::string input = fixture("sections/pstops-style-job.ps");
    int status = -1;
    Raster plain = render(runJob(input, ""), tmp, &status);
    Raster marked = render(runJob(input, "OxWatermarkState=On"), tmp, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plain.valid() && marked.valid());
    EXPECT_EQ(plain.pixels, marked.pixels);
}

// The same job with a prolog page-end procedure "/ep": the hook placed there
// draws the watermark with the setup's parameters, and nothing without them.
TEST(WatermarkRender, EpHookDraws) {
    auto withEp = [](std::string job) {
        auto replaceAll = [&](const std::string& from, const std::string& to) {
            for (std::size_t at = 0; (at = job.find(from, at)) != std::string::npos;
                 at += to.size())
                job.replace(at, from.size(), to);
        };
        replaceAll("%%BeginProlog\n", "%%BeginProlog\n/ep {pgsave restore showpage} def\n");
        replaceAll("pgsave restore\nshowpage\n", "ep\n");
        return job;
    };
    ScratchDirectory tmp;
    int status = -1;
    const std::string marked = withEp(fixture("sections/pstops-style-watermark-job.ps"));
    std::string out = runJob(marked, "OxWatermarkState=On");
    EXPECT_EQ(out.find("/EndPage"), std::string::npos);
    Raster drawn = render(out, tmp, &status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(drawn.redPixels(), 100);

    const std::string unmarked = withEp(fixture("sections/pstops-style-job.ps"));
    Raster plain = render(runJob(unmarked, ""), tmp, &status);
    Raster none = render(runJob(unmarked, "OxWatermarkState=On"), tmp, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plain.valid() && none.valid());
    EXPECT_EQ(plain.pixels, none.pixels);
}

} // namespace
