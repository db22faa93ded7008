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
