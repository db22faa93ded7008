#include "Ghostscript.hpp"
#include "SectionRun.hpp"

#include <algorithm>
#include <iconv.h>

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

// The free watermark text beyond ASCII: Latin-script text is drawn as typed
// (Ghostscript's text extraction reads the glyphs back), text the printer's
// fonts cannot draw fails the job with a message saying so, never garbage.
TEST(WatermarkRender, FreeTextIsDrawnAsTypedOrRefused) {
    struct Case {
        const char* name;
        std::string text;
        const char* refusal; // the start of the error, nullptr when drawn
    };
    const char* noGlyph = "ERROR: the watermark text cannot be drawn: the printer's fonts have "
                          "no glyph for ";
    const Case cases[] = {
        {"German", "F\xc3\xbcr J\xc3\xb6rg \xe2\x80\x93 \xe2\x82\xac", nullptr},
        {"FrenchWithQuotes", "\xc5\x92uvre \xc2\xab d\xc3\xa9j\xc3\xa0 \xc2\xbb", nullptr},
        {"Latin9Letters", "\xc3\x9e\xc3\xb3r \xc5\xa0 \xc5\xbe \xc5\xb8", nullptr},
        {"Ascii", "For review only", nullptr},
        {"Greek", "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac", noGlyph},
        {"Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", noGlyph},
        {"LatinWithOneJapanese", "Caf\xc3\xa9 \xe6\x97\xa5", noGlyph},
        {"NotUtf8", "Caf\xe9", "ERROR: the watermark text cannot be drawn: it is not UTF-8 text\n"},
    };
    const std::string input = fixture("sections/pstops-style-watermark-job.ps");
    ScratchDirectory tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string escaped;
        for (char ch : c.text)
            escaped += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
        const std::string options = "OxWatermarkState=On OxWatermarkCustomText=" + escaped;
        ProgramResult r = runFilter(job(input, options), tmp.path());
        if (c.refusal) {
            EXPECT_EQ(r.exitStatus, 1);
            EXPECT_EQ(r.err.rfind(c.refusal, 0), 0u) << r.err;
            EXPECT_EQ(r.out, "");
            // With the watermark off the text is not drawn, and the job prints.
            ProgramResult off = runFilter(
                job(input, "OxWatermarkState=Off OxWatermarkCustomText=" + escaped), tmp.path());
            EXPECT_EQ(off.exitStatus, 0) << off.err;
            continue;
        }
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        writeFile(tmp.file("job.prn"), r.out);
        DrawnText drawn = drawnText(tmp.file("job.prn"));
        EXPECT_EQ(drawn.exitStatus, 0) << drawn.messages;
        // Once on each of the two pages.
        const std::size_t first = drawn.text.find(c.text);
        EXPECT_NE(first, std::string::npos) << drawn.text;
        EXPECT_NE(drawn.text.find(c.text, first + 1), std::string::npos) << drawn.text;
        // The job stays 7-bit: the text goes in octal escapes.
        EXPECT_TRUE(std::all_of(r.out.begin(), r.out.end(),
                                [](char b) { return static_cast<unsigned char>(b) < 0x80; }));
    }
}

// Every printable character of the three Latin code pages beyond ASCII (the
// no-break space and the soft hyphen aside, which extraction reads as a
// space and a hyphen) comes back from the page as itself.
TEST(WatermarkRender, EveryCharacterOfTheLatinCodePagesIsDrawnAsItself) {
    const std::string input = fixture("sections/pstops-style-watermark-job.ps");
    ScratchDirectory tmp;
    for (const char* codePage : {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"}) {
        SCOPED_TRACE(codePage);
        iconv_t toUtf8 = iconv_open("UTF-8", codePage);
        ASSERT_NE(toUtf8, reinterpret_cast<iconv_t>(-1));
        std::string text;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            if (byte == 0xA0 || byte == 0xAD) continue;
            char in = static_cast<char>(byte), out[8];
            char* inAt = &in;
            char* outAt = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            if (iconv(toUtf8, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
                continue;
            const std::string character(out, static_cast<std::size_t>(outAt - out));
            // The ISO pages' controls at 0x80 to 0x9F are not text.
            if (static_cast<unsigned char>(character[0]) == 0xC2 &&
                static_cast<unsigned char>(character[1]) < 0xA0)
                continue;
            text += character;
        }
        iconv_close(toUtf8);
        EXPECT_GE(text.size(), 2u * 94); // at least the 94 of an ISO page, two bytes each
        ProgramResult r =
            runFilter(job(input, "OxWatermarkState=On OxWatermarkCustomText=" + text), tmp.path());
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        writeFile(tmp.file("job.prn"), r.out);
        DrawnText drawn = drawnText(tmp.file("job.prn"));
        EXPECT_NE(drawn.text.find(text), std::string::npos) << text << "\n" << drawn.text;
    }
}

} // namespace
