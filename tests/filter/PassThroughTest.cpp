#include "FilterRun.hpp"

#include <gtest/gtest.h>

namespace {

// Until the rewriting sections exist, every job comes out as it went in,
// whatever its line ends and wherever its block boundaries fall.
TEST(PassThrough, JobsComeOutByteForByte) {
    std::string structured = "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%BeginProlog\n/x 1 def\n"
                             "%%EndProlog\n%%BeginSetup\n%%EndSetup\n%%Page: 1 1\nshowpage\n"
                             "%%Page: 2 2\nshowpage\n%%Trailer\n%%EOF\n";
    std::string longLines;
    for (int i = 0; i < 300; ++i) longLines += std::string(97 + i % 13, 'a' + i % 26) + "\r\n";
    const std::string jobs[] = {
        structured,
        "",
        "no terminator",
        "a\r\nb\rc\nd",
        std::string(4095, 'x') + "\r\n" + structured,
        std::string(8191, 'y') + "\r" + "\n" + structured + std::string(9000, 'z'),
        longLines + structured + longLines,
        std::string("bin\0ary\xff\xfe\n", 10),
    };
    ScratchDirectory tmp;
    for (const auto& input : jobs) {
        ProgramResult r = runFilter(job(input), tmp.path());
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.out, input) << input.size();
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
