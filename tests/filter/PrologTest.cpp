/*
 * Runs the built filter on small jobs and checks how the watermark gets into the prolog. A usable
 * page-end form found there (/ep, /endp or /pgrs) is changed in place; when there is none, the
 * setup gets an EndPage hook instead. Table rows pass through structuredJob and runJob, and
 * between cuts the prolog out of the output for comparison. The other tests cover the text added
 * before the prolog and a prolog that ends right after a rewritten line.
 */
#include "SectionRun.hpp"
#include "WatermarkProcedures.hpp"

using namespace orv;

namespace {

struct PrologCase {
    const char* name;
    std::string options;
    std::string prolog;   // between "%%BeginProlog" and "%%EndProlog"
    std::string expected; // the same span in the output
    bool endPageHook;     // the setup got the EndPage hook
};

// WMTRANSPARENT picks the procedure when the page is printed: true runs DrawWatermark, false
// DrawOverlay. The drawing has to come before showpage, which ends the page.
const std::string kEpHook =
    "/ep{pgsave restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse showpage }def\n";
const std::string kAgm = "//Adobe_AGM_Core/AGMCORE_save get restore save WMTRANSPARENT "
                         "{DrawWatermark}{DrawOverlay}ifelse restore\n";
// With two pages per sheet the origin moves up by the page height and the y axis is flipped: at a
// height of 792, y = 100 lands at 792 - 100 = 692.
const std::string kAgmNup =
    "//Adobe_AGM_Core/AGMCORE_save get restore save 0 currentpagedevice/PageSize get 1 get "
    "translate 1 -1 scale WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse restore\n";

std::string between(const std::string& out, const std::string& from, const std::string& to) {
    // When from is absent, a is npos and the search for to finds nothing either, so the result is
    // "(missing)".
    std::size_t a = out.find(from);
    std::size_t b = out.find(to, a);
    if (a == std::string::npos || b == std::string::npos) return "(missing)";
    return out.substr(a + from.size(), b - a - from.size());
}

// A form counts only as a whole name, so /eparen is not /ep. An /ep line is replaced entirely, but
// a second /ep directly below it is copied as it is. For /pgrs it is the following line that gets
// replaced, and for /endp the drawing is appended to "pm restore". Once /pgrs has been hooked, a
// later /endp stays unchanged.
TEST(Prolog, WatermarkHooksTable) {
    const std::string on = "OxWatermarkState=On";
    const PrologCase cases[] = {
        {"EpWithComment", on, "/ep { showpage } def\n% comment\n", kEpHook + "% comment\n", false},
        {"EpEveryTime", on, "/ep{x}def\nkeep\n/ep [x]\nkeep\n",
         kEpHook + "keep\n" + kEpHook + "keep\n", false},
        {"EpBeforeAComment", on, "/ep% page end\nx\ny\n", kEpHook + "x\ny\n", false},
        {"LongerNamesLeftAlone", on, "/eparen/epsilon/exclam\n/ep\n/ep\n",
         "/eparen/epsilon/exclam\n" + kEpHook + "/ep\n", false},
        {"EndpPmRestore", on, "/endp {\nshowpage\npm restore\n} def\n",
         "/endp {\nshowpage\npm restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse\n} def\n",
         false},
        {"EndpWithoutPmRestore", on, "/endp {\nshowpage\ngrestore\n} def\n",
         "/endp {\nshowpage\ngrestore\n} def\n", true},
        {"PgrsOnePerSheet", on, "/pgrs {\nold line\nnext\n", "/pgrs {\n" + kAgm + "next\n", false},
        {"PgrsTwoPerSheet", on + " number-up=2", "/pgrs {\nold line\nnext\n",
         "/pgrs {\n" + kAgmNup + "next\n", false},
        {"FirstPageEndFormWins", on, "/pgrs\nx\ny\n/endp\na\npm restore\n",
         "/pgrs\n" + kAgm + "y\n/endp\na\npm restore\n", false},
        {"WatermarkOffCopiesEverything", "", "/ep{x}def\n/pgrs\nx\n/endp\na\npm restore\n",
         "/ep{x}def\n/pgrs\nx\n/endp\na\npm restore\n", false},
        {"NoPageEndForm", on, "/x 1 def\n", "/x 1 def\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = runJob(structuredJob(c.prolog, "/WMTEXT (A) def\n"), c.options);
        EXPECT_EQ(between(out, "%%BeginProlog\n", "%%EndProlog\n"), c.expected);
        EXPECT_EQ(out.find("/EndPage") != std::string::npos, c.endPageHook);
        EXPECT_EQ(afterSetup(out), "%%Page: 1 1\nshowpage\n%%Trailer\n%%EOF\n");
    }
}

// The procedures go in front of "%%BeginProlog" only with the watermark on.
TEST(Prolog, ProceduresInFrontOfTheProlog) {
    const std::string input = structuredJob("/x 1 def\n", "");
    const std::string plain = runJob(input, "");
    EXPECT_EQ(plain, jobStart() + languageLines() + input);
    const std::string on = runJob(input, "OxWatermarkState=On");
    EXPECT_EQ(between(on, "%%EndComments\n", "%%BeginProlog\n"),
              watermarkParameterBlock() + watermarkProcedures(1));
}

// A line right after a replaced one that ends the prolog still ends it, so
// the setup is still completed.
TEST(Prolog, EndPrologRightAfterAHook) {
    const std::string input =
        "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n/ep{showpage}def\n%%EndProlog\n"
        "%%BeginSetup\n() statusdict /setmanagementnumber get exec\n%%EndSetup\n%%Page: 1 1\n";
    std::string out = runJob(input, "OxWatermarkState=On ManagementCodeValue=77");
    EXPECT_EQ(between(out, "%%BeginProlog\n", "%%Page: 1 1\n"),
              kEpHook + "%%EndProlog\n%%BeginSetup\n(77) statusdict /setmanagementnumber get "
                        "exec\n%%EndSetup\n");
}

} // namespace
