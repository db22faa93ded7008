#include "FilterRun.hpp"
#include "FilterVersion.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

const std::string kHeader =
    std::string("\033%-12345X@PJL JOB NAME=\"job\"\n@PJL COMMENT ") + kFilterVersion + "\n";

std::string afterEndSetup(const std::string& job) {
    std::size_t at = job.find("%%EndSetup");
    if (at == std::string::npos) return {};
    std::size_t end = job.find_first_of("\r\n", at);
    if (end != std::string::npos && job.compare(end, 2, "\r\n") == 0) return job.substr(end + 2);
    return end == std::string::npos ? std::string() : job.substr(end + 1);
}

// With no publishing feature on, the pages and the trailer reach the printer
// exactly as they came, wherever the 4096-byte blocks of the reader end.
TEST(PassThrough, EverythingAfterTheSetupIsTheInput) {
    const std::string head = "%!PS-Adobe-3.0\n%%Pages: 2\n";
    const std::string tail = "%%EndComments\n%%BeginProlog\n/x 1 def\n%%EndProlog\n%%BeginSetup\n"
                             "%%EndSetup\r\n%%Page: 1 1\r\nshowpage\n%%Page: 2 2\rshowpage\n"
                             "%%Trailer\n%%EOF\n";
    std::string longLines;
    for (int i = 0; i < 300; ++i)
        longLines += std::string(97 + i % 13, 'a' + i % 26) + "\r\n";
    ScratchDirectory tmp;
    // Paddings that move the "%%EndSetup" line and the line after it across
    // the first block border, a CR LF pair split by it included.
    for (std::size_t pad = 3960; pad <= 4100; pad += 3) {
        std::string input = head + "%" + std::string(pad, 'p') + "\n" + tail + longLines;
        ProgramResult r = runFilter(job(input), tmp.path());
        ASSERT_EQ(r.exitStatus, 0);
        EXPECT_EQ(afterEndSetup(r.out), afterEndSetup(input)) << pad;
    }
}

// Input that is not a structured job is copied behind the two header lines.
TEST(PassThrough, UnstructuredInputFollowsTheHeader) {
    const std::string jobs[] = {
        "",
        "no terminator",
        "a\r\nb\rc\nd",
        std::string(8191, 'y') + "\r" + "\n" + std::string(9000, 'z'),
        std::string("bin\0ary\xff\xfe\n", 10),
    };
    ScratchDirectory tmp;
    for (const auto& input : jobs) {
        ProgramResult r = runFilter(job(input), tmp.path());
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.out, kHeader + input) << input.size();
        EXPECT_EQ(r.err, "");
    }
}

} // namespace

namespace {

std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A line far longer than any the reader holds whole (300 KiB) in each section:
// kept lines reach the printer unchanged, as their short stand-ins do;
// lines a rule replaces go whole, as their short stand-ins do.
TEST(PassThrough, LongLinesInEverySectionPassOrGoWhole) {
    const std::string sample = fixture("sections/pstops-style-watermark-job.ps");
    const std::string filler(300 * 1024, 'x');
    const std::string features = "OxWatermarkState=On OxCoverModeState=On OxCoverModeValue=3";
    struct Case {
        const char* name;
        std::string anchor; // the long line goes in front of this line
        std::string shortLine, longLine;
        bool kept; // else the rule's replacement stands for both
        std::string options;
    } cases[] = {
        {"HeaderComment", "%%EndComments", "%short\n", "%" + filler + "\n", true, ""},
        {"HeaderCommentCrLf", "%%EndComments", "%short\r\n", "%" + filler + "\r\n", true, features},
        {"Title", "%%Creator:", "%%Title: short\n", "%%Title: " + filler + "\n", false, ""},
        {"PrologPlain", "%%EndProlog", "%short\n", "%" + filler + "\n", true, ""},
        {"PrologWatermark", "%%EndProlog", "/s (short) def\n", "/s (" + filler + ") def\n", true,
         features},
        {"PrologEpHook", "%%EndProlog", "/ep {short} def\n", "/ep {" + filler + "} def\n", false,
         features},
        {"SetupPlain", "%%EndSetup", "%short\n", "%" + filler + "\n", true, ""},
        {"SetupFeatures", "%%EndSetup", "%short\n", "%" + filler + "\n", true, features},
        {"FirstPage", "%%Page: 1 1", "%short\n", "%" + filler + "\n", true, features},
        // The copy of page 1 begins with the long line, read again whole.
        {"FirstPageCopied", "%%Page: 1 1", "%short\n", "%" + filler + "\n", true,
         "OxTransparencyinterleavingValue=2"},
    };
    ScratchDirectory tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(sample.find(c.anchor), std::string::npos);
        const std::string withShort = replacedOnce(sample, c.anchor, c.shortLine + c.anchor);
        const std::string withLong = replacedOnce(sample, c.anchor, c.longLine + c.anchor);
        ProgramResult shortRun = runFilter(job(withShort, c.options), tmp.path());
        ProgramResult longRun = runFilter(job(withLong, c.options), tmp.path());
        ASSERT_EQ(shortRun.exitStatus, 0) << shortRun.err;
        ASSERT_EQ(longRun.exitStatus, 0) << longRun.err;
        const std::string expected =
            c.kept ? replacedAll(shortRun.out, c.shortLine, c.longLine) : shortRun.out;
        EXPECT_TRUE(longRun.out == expected)
            << "output sizes " << longRun.out.size() << " and " << expected.size();
    }
}

} // namespace
