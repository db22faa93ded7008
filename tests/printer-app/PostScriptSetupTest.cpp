/*
 * Runs small PostScript documents through writeWithSetup and compares the page count and the whole
 * output with a table. The same code is inserted for the accepted rows and has to land at the head
 * of the setup section, ahead of the document's own setup. Where a document has no prolog or setup
 * section, one is made before the first page. A refused document is judged by its return value
 * alone.
 */
#include "PostScriptSetup.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The mark, stopped and cleartomark confine the feature: an error in A4CODE is caught and what it
// left on the stack is dropped, so the document after it still runs.
constexpr const char* kCode = "[{\n%%BeginFeature: *PageSize A4\nA4CODE\n%%EndFeature\n} "
                              "stopped cleartomark\n";

struct SetupCase {
    const char* name;
    const char* document;
    const char* expected; // "" when the document is refused
    // Counted from the %%Page: lines: NoSetup has two of them and no %%Pages: in its header, and
    // gives 2. A refused document gives -1.
    int pages;
};

const SetupCase kCases[] = {
    {"OwnPrologAndSetup",
     "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginProlog\n/P 1 def\n%%EndProlog\n"
     "%%BeginSetup\nOWN\n%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n",
     "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginProlog\n/P 1 def\n%%EndProlog\n"
     "%%BeginSetup\n[{\n%%BeginFeature: *PageSize A4\nA4CODE\n%%EndFeature\n} stopped "
     "cleartomark\nOWN\n%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n%%Trailer\n%%Pages: 1\n"
     "%%EOF\n",
     1},
    {"NoSetup",
     "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\nshowpage\n"
     "%%Page: 2 2\nshowpage\n",
     "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%BeginSetup\n[{\n"
     "%%BeginFeature: *PageSize A4\nA4CODE\n%%EndFeature\n} stopped cleartomark\n%%EndSetup\n"
     "%%Page: 1 1\nshowpage\n%%Page: 2 2\nshowpage\n%%Trailer\n%%Pages: 2\n%%EOF\n",
     2},
    // The header ends at the first line that is no comment; the prolog is made.
    {"NoEndCommentsNoProlog", "%!PS-Adobe-3.0\n%%Creator: x\n/a 1 def\n%%Page: 1 1\nshowpage\n",
     "%!PS-Adobe-3.0\n%%Creator: x\n%%EndComments\n/a 1 def\n%%BeginProlog\n%%EndProlog\n"
     "%%BeginSetup\n[{\n%%BeginFeature: *PageSize A4\nA4CODE\n%%EndFeature\n} stopped "
     "cleartomark\n%%EndSetup\n%%Page: 1 1\nshowpage\n%%Trailer\n%%Pages: 1\n%%EOF\n",
     1},
    // The document's own count and end go; the count is written last.
    {"OwnTrailer",
     "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n%%Page: 1 1\nshowpage\n%%Trailer\n"
     "%%Pages: 1\n%%DocumentFonts: Courier\n%%EOF",
     "%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
     "%%BeginSetup\n[{\n%%BeginFeature: *PageSize A4\nA4CODE\n%%EndFeature\n} stopped "
     "cleartomark\n%%EndSetup\n%%Page: 1 1\nshowpage\n%%Trailer\n%%DocumentFonts: Courier\n"
     "%%Pages: 1\n%%EOF\n",
     1},
    {"NotStructured", "%!\nshowpage\n", "", -1},
    {"NotPostScript", "%PDF-1.4\n", "", -1},
};

class PostScriptSetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(PostScriptSetup, PutsTheCodeFirstInTheSetup) {
    std::istringstream in(GetParam().document);
    std::ostringstream out;
    EXPECT_EQ(orv::writeWithSetup(in, out, kCode), GetParam().pages);
    // After a refusal the output is not compared, so a row with -1 leaves its expected text empty.
    if (GetParam().pages >= 0) {
        EXPECT_EQ(out.str(), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, PostScriptSetup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
