#include "SectionRun.hpp"

#include <cctype>

using namespace orv;

namespace {

struct Raster {
    int width = 0, height = 0;
    std::string pixels; // RGB
    bool valid() const { return width > 0 && pixels.size() == std::size_t(width) * height * 3; }
};

// Renders the first page of a job with Ghostscript at 20 dpi.
Raster render(const std::string& job, const ScratchDirectory& tmp, int* status = nullptr) {
    writeFile(tmp.file("job.prn"), job);
    ProgramRun run;
    run.arguments = {"/usr/bin/gs",
                     "-q",
                     "-dSAFER",
                     "-dBATCH",
                     "-dNOPAUSE",
                     "-sDEVICE=ppmraw",
                     "-r20",
                     "-dFirstPage=1",
                     "-dLastPage=1",
                     "-o",
                     tmp.file("page.ppm"),
                     tmp.file("job.prn")};
    ProgramResult r = runProgram(run);
    if (status) *status = r.exitStatus;
    // A binary PPM: "P6", width, height, maximum value (comment lines may come
    // between them), one white-space byte, then the pixels.
    Raster raster;
    std::string ppm = readFile(tmp.file("page.ppm"));
    std::size_t at = 2;
    int fields[3] = {0, 0, 0};
    for (int& field : fields) {
        while (at < ppm.size() &&
               (std::isspace(static_cast<unsigned char>(ppm[at])) || ppm[at] == '#'))
            at = ppm[at] == '#' ? ppm.find('\n', at) : at + 1;
        while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at])))
            field = field * 10 + (ppm[at++] - '0');
    }
    if (ppm.compare(0, 2, "P6") == 0 && at < ppm.size()) {
        raster.width = fields[0];
        raster.height = fields[1];
        raster.pixels = ppm.substr(at + 1);
    }
    return raster;
}

int redPixels(const Raster& r) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < r.pixels.size(); i += 3)
        n += static_cast<unsigned char>(r.pixels[i]) > 200 &&
             static_cast<unsigned char>(r.pixels[i + 1]) < 80;
    return n;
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
    EXPECT_EQ(redPixels(plain), 0);
    EXPECT_GT(redPixels(marked), 100);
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
    EXPECT_GT(redPixels(marked), 100);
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
    EXPECT_GT(redPixels(drawn), 100);

    const std::string unmarked = withEp(fixture("sections/pstops-style-job.ps"));
    Raster plain = render(runJob(unmarked, ""), tmp, &status);
    Raster none = render(runJob(unmarked, "OxWatermarkState=On"), tmp, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(plain.valid() && none.valid());
    EXPECT_EQ(plain.pixels, none.pixels);
}

} // namespace
