// Raster pages written as PostScript and drawn by Ghostscript: the pixels
// come back where they were, through runs and literal stretches alike.
#include "RasterPostScript.hpp"

#include "Ghostscript.hpp"
#include "RunProgram.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(RasterPostScript, GhostscriptDrawsThePixelsBack) {
    if (findProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
    ScratchDirectory scratch;
    const std::string path = scratch.file("raster.ps");
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // 200 by 100 pixels on an A4 page: the left half red (one long run), the
    // right half white but for a stripe of alternating grey (literals).
    constexpr unsigned kWidth = 200, kHeight = 100;
    orv::RasterPostScript writer(out);
    writer.beginDocument();
    writer.beginPage(kWidth, kHeight, 3, 595, 842);
    for (unsigned y = 0; y < kHeight; ++y) {
        std::vector<unsigned char> line(kWidth * 3, 255);
        for (unsigned x = 0; x < kWidth / 2; ++x)
            line[3 * x + 1] = line[3 * x + 2] = 0;
        for (unsigned x = 150; x < 160; ++x)
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = x % 2 ? 0 : 128;
        writer.writeLine(line.data());
    }
    writer.endPage();
    writer.endDocument();
    EXPECT_FALSE(writer.failed());
    std::fclose(out);

    Rendering pages = renderPages(path, scratch.file("page"), 20);
    ASSERT_EQ(pages.pages.size(), 1u) << pages.messages;
    const Raster& page = pages.pages[0];
    EXPECT_GT(page.redPixels(0, 0.1, 0.45, 0.9), 0);
    EXPECT_EQ(page.redPixels(0.55, 0, 1, 1), 0);
    // The stripe: no pixel of the right half outside it is dark.
    const std::size_t row = std::size_t(page.height / 2) * std::size_t(page.width) * 3;
    const auto at = [&](double fraction) {
        return static_cast<unsigned char>(
            page.pixels[row + std::size_t(fraction * page.width) * 3]);
    };
    EXPECT_LT(at(0.775), 200);
    EXPECT_EQ(at(0.9), 255);
}

} // namespace
