// Copy interleaves: a page is read again from the spool file and printed
// once more. Objects a page defines get new numbers in the copy, so a reader
// that refuses to define an object twice (Ghostscript's PostScript from PDF)
// runs it; a page that cannot be copied safely gets a blank interleaf and the
// job a single warning.
#include "EngineFixture.hpp"
#include "FileHandle.hpp"
#include "FilterRun.hpp"
#include "PageCopy.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

using namespace orv;

namespace {

struct CopyResult {
    bool possible;
    std::string reason;
    std::string bytes;
    std::size_t largestPiece = 0; // what the copy held at once
};

CopyResult copyOfPage(const std::string& page, const ScratchDirectory& tmp) {
    writeFile(tmp.file("page"), "head\n" + page + "tail\n");
    FileHandle file(::open(tmp.file("page").c_str(), O_RDONLY), true, "page");
    PageCopy copy(file, 5, 5 + static_cast<int64_t>(page.size()));
    CopyResult r{copy.possible(), copy.reason(), ""};
    if (copy.possible())
        copy.write([&](std::string_view b) {
            r.bytes.append(b);
            r.largestPiece = std::max(r.largestPiece, b.size());
        });
    return r;
}

TEST(CopyInterleaf, RenumbersTheObjectsThePageDefines) {
    ScratchDirectory tmp;
    const std::string kBinary("\0\xff(\n8 ", 6); // an open string and a number in the data
    struct Case {
        const char* name;
        std::string page;
        std::string copy;
    } cases[] = {
        {"DefinitionsAndReferences",
         "4 0 obj\n<</Type/Page/Parent 3 0 R/Font 9 0 R/Contents 5 0 R>>\nendobj\n"
         "5 0 obj\n<</Length 12>>stream\n4 0 R 5 0 obj\nendstream\nendobj\n",
         "1000000004 0 obj\n<</Type/Page/Parent 3 0 R/Font 9 0 R/Contents 1000000005 0 R>>\n"
         "endobj\n1000000005 0 obj\n<</Length 12>>stream\n4 0 R 5 0 obj\nendstream\nendobj\n"},
        {"StringsCommentsAndNamesStay", "7 0 obj\n<</T (7 0 R) /N /7>> % 7 0 R\nendobj\n[7 0 R]\n",
         "1000000007 0 obj\n<</T (7 0 R) /N /7>> % 7 0 R\nendobj\n[1000000007 0 R]\n"},
        {"BinaryStreamData", "8 0 obj\n<</Length 6>>stream\r\n" + kBinary + "endstream endobj\n",
         "1000000008 0 obj\n<</Length 6>>stream\r\n" + kBinary + "endstream endobj\n"},
        {"PostScriptWithoutObjects", "72 72 moveto (stream) show 1 0 R showpage\n",
         "72 72 moveto (stream) show 1 0 R showpage\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopyResult r = copyOfPage(c.page, tmp);
        ASSERT_TRUE(r.possible) << r.reason;
        EXPECT_EQ(r.bytes, c.copy);
    }
}

// A page that defines objects is copied in bounded pieces whatever its
// tokens: memory must not follow a long comment, word or run of blanks.
TEST(CopyInterleaf, LongTokensPassInBoundedPieces) {
    ScratchDirectory tmp;
    const std::size_t kLong = 1 << 20;
    const std::string object = "4 0 obj\n<</Type/Page>>\nendobj\n";
    const std::string renumbered = "1000000004 0 obj\n<</Type/Page>>\nendobj\n";
    struct Case {
        const char* name;
        std::string token;
    } cases[] = {
        {"Comment", "%" + std::string(kLong, 'c')},
        {"Blanks", std::string(kLong, ' ')},
        {"LineEnds", std::string(kLong, '\n')},
        {"Word", std::string(kLong, 'w')},
        {"Name", "/" + std::string(kLong, 'n')},
        {"String", "(" + std::string(kLong, 's') + ")"},
        {"Hex", "<" + std::string(kLong, 'a') + ">"},
        {"Base85", "<~" + std::string(kLong, 'b') + "~>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tail = "\n[4 0 R] pop\n";
        CopyResult r = copyOfPage(object + c.token + tail, tmp);
        ASSERT_TRUE(r.possible) << r.reason;
        EXPECT_EQ(r.bytes, renumbered + c.token + "\n[1000000004 0 R] pop\n");
        EXPECT_LE(r.largestPiece, 2 * PageCopy::kHeldBackLimit);
    }
}

TEST(CopyInterleaf, RefusesPagesItCannotCopySafely) {
    ScratchDirectory tmp;
    struct Case {
        const char* name;
        std::string page;
    } cases[] = {
        {"StreamOfUnknownLength", "5 0 obj\n<</Length 6 0 R>>stream\nxx\nendstream\nendobj\n"},
        {"StreamShorterThanItsLength", "5 0 obj\n<</Length 99>>stream\nxx\n"},
        {"NumberBeyondTheRange", "1200000000 0 obj\n<<>>\nendobj\n"},
        {"EndMarkerInThePage", "(" + std::string(PageCopy::kEndMarker) + ") show\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(copyOfPage(c.page, tmp).possible);
    }
}

// A job whose pages define objects the way Ghostscript's reader does, with
// page 2's stream length given indirectly: pages 1 and 3 get copies, page 2 a
// blank interleaf, and the job one warning and a clean run.
TEST(CopyInterleaf, BlankInterleafAndOneWarningWhereNoCopyIsSafe) {
    ScratchDirectory tmp;
    const std::string draw = "72 72 moveto 144 144 lineto stroke showpage\n";
    const std::string job =
        "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%BeginProlog\n"
        "/Defined 10 dict def\n"
        "/obj{pop Defined 1 index known{/obj cvx /typecheck signalerror}if Defined exch true "
        "put}bind def\n"
        "/endobj{pop}bind def /R{pop pop 10}bind def /endstream{}bind def\n"
        "/stream{dup/Length get currentfile exch string readstring pop pop}bind def\n"
        "%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
        "%%Page: 1 1\n4 0 obj <</Length 10>> stream\n0123456789endstream endobj\n" +
        draw + "%%Page: 2 2\n5 0 obj <</Length 6 0 R>> stream\n0123456789endstream endobj\n" +
        draw + "%%Page: 3 3\n6 0 obj <</Length 10>> stream\n0123456789endstream endobj\n" + draw +
        "%%Trailer\n%%Pages: 3\n%%EOF\n";
    ProgramResult r = runFilter(::job(job, "OxTransparencyinterleavingValue=2"), tmp.path());
    EXPECT_EQ(r.exitStatus, 0);
    std::size_t warnings = 0;
    for (std::size_t at = r.err.find("WARNING: "); at != std::string::npos;
         at = r.err.find("WARNING: ", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << r.err;
    EXPECT_NE(r.err.find("page 2"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("1000000004 0 obj"), std::string::npos);
    EXPECT_NE(r.out.find("1000000006 0 obj"), std::string::npos);

    GsResult gs = runGhostscript(r.out, tmp);
    EXPECT_EQ(gs.status, 0) << gs.out;
    EXPECT_EQ(gs.out.find("Error"), std::string::npos) << gs.out;
    EXPECT_EQ(gs.pages, 6);
}

// The copy runs guarded: should a page still fail when it runs again, the
// interleaf comes out blank and the rest of the job prints.
TEST(CopyInterleaf, ACopyThatFailsLeavesABlankInterleafAndTheJobGoesOn) {
    ScratchDirectory tmp;
    TestJob job = TestJob::make(3);
    job.head = "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n/Runs 0 def\n%%EndProlog\n"
               "%%BeginSetup\n%%EndSetup\n";
    // Page 2 works once only: its second run meets an undefined name.
    job.pages[1] = "%%Page: 2 2\n/Runs Runs 1 add def Runs 1 gt {nosuchname} if\n"
                   "72 72 moveto 144 144 lineto stroke (x) pop [ mark 5 dict begin\nshowpage\n";
    EngineSettings s;
    s.features.transparencyinterleavingCode = interleaveMode::copy;
    s.pageCount = 3;
    std::string out = job.head + runRestOfJob(job.text(), s, tmp);
    GsResult gs = runGhostscript(out, tmp);
    EXPECT_EQ(gs.status, 0) << gs.out;
    EXPECT_EQ(gs.pages, 6) << gs.out;
}

} // namespace
