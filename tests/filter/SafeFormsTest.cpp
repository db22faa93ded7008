#include "PostScriptText.hpp"
#include "SectionRun.hpp"

using namespace orv;

namespace {

using namespace std::string_literals;

TEST(SafeForms, HelpersTable) {
    struct Case {
        std::string in, pjl, dsc, postScript, unescaped;
    };
    // The job-language form turns a double quote into an apostrophe, and both it and the comment
    // form turn control bytes into spaces. The PostScript form loses nothing: 0x7f becomes \177,
    // and parentheses and backslashes gain a backslash. Unescaping removes one backslash per
    // escape and also a lone one at the end. Bytes of non-ASCII characters pass through unchanged.
    const Case cases[] = {
        {"Plain Name 42", "Plain Name 42", "Plain Name 42", "Plain Name 42", "Plain Name 42"},
        {"say \"hi\"", "say 'hi'", "say \"hi\"", "say \"hi\"", "say \"hi\""},
        {"a\nb\rc\033d\x7f"s, "a b c d ", "a b c d ", "a\\012b\\015c\\033d\\177",
         "a\nb\rc\033d\x7f"s},
        {"x) show (y", "x) show (y", "x) show (y", "x\\) show \\(y", "x) show (y"},
        {"back\\\\slash\\ sp\\", "back\\\\slash\\ sp\\", "back\\\\slash\\ sp\\",
         "back\\\\\\\\slash\\\\ sp\\\\", "back\\slash sp"},
        {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(pjlQuotedValue(c.in), c.pjl);
        EXPECT_EQ(dscCommentValue(c.in), c.dsc);
        EXPECT_EQ(postScriptStringBody(c.in), c.postScript);
        EXPECT_EQ(unescapeOptionValue(c.in), c.unescaped);
    }
}

// A title from the spooler with a quote, a line feed and an ESC cannot end
// the quoted job-language value or add lines; in PostScript it stays a string.
TEST(SafeForms, JobTitleCannotInjectCommands) {
    ScratchDirectory tmp;
    FilterJob j = job("%!PS-Adobe-3.0\n%%Title: x\n%%EndComments\n/Title (x) def\n"
                      "%%BeginProlog\n%%EndProlog\n");
    j.title = "Q\"3\n\033%-12345X@PJL SET HOLD=OFF (x)";
    ProgramResult r = runFilter(j, tmp.path());
    // The line feed and the ESC become one space each, hence the two spaces after the 3.
    const std::string name = "Q'3  %-12345X@PJL SET HOLD=OFF (x)";
    EXPECT_EQ(r.out, jobStart(name) + languageLines(name) +
                         "%!PS-Adobe-3.0\n%%Title: Q\"3  "
                         "%-12345X@PJL SET HOLD=OFF (x)\n%%EndComments\n"
                         "/Title(Q\"3\\012\\033%-12345X@PJL SET HOLD=OFF \\(x\\))def\n"
                         "%%BeginProlog\n%%EndProlog\n");
}

// Values put between parentheses lose their option-list escapes and are then
// escaped for PostScript, so an unbalanced parenthesis stays inside.
TEST(SafeForms, CodesStayInsideTheirStrings) {
    const std::string setup = "%%BeginFeature: *ZRCollate PrivatePrint\n"
                              "userdict /OrvHoldKey << /HoldType 0 /HoldKey (7391) >> pop pop pop\n"
                              "%%EndFeature\n"
                              "() dup length 0 gt {statusdict /setmanagementnumber get exec} if\n"
                              "/WMTEXT (DRAFT) def\n";
    // The management code a\\b\) is unescaped to a\b) and then escaped again to a\\b\), so it
    // looks untouched although both steps ran.
    std::string out =
        runJob(structuredJob("", setup), "AccessCodeValue=1)\\ pop\\ (pop\\ pop\\ pop "
                                         "ManagementCodeValue=a\\\\b\\) "
                                         "OxWatermarkCustomText=Top\\ Secret)\\ quit\\ (");
    EXPECT_EQ(setupOf(out),
              "%%BeginSetup\n%%BeginFeature: *ZRCollate PrivatePrint\n"
              "userdict /OrvHoldKey << /HoldType 1 /HoldKey (1\\) pop \\(pop pop pop) >> put\n"
              "(a\\\\b\\)) statusdict /setmanagementnumber get exec\n"
              "/WMTEXT (Top Secret\\) quit \\() def\n%%EndSetup\n");
}

// A raw line feed in an option value (cupsfilter passes one escaped).
TEST(SafeForms, LineFeedInAnOptionValue) {
    std::string out = runJob(structuredJob("", "/WMTEXT () def\n"),
                             "OxWatermarkCustomText=two\\\nlines JobNameValue=a\\\nb");
    EXPECT_EQ(setupOf(out), "%%BeginSetup\n/WMTEXT (two\\012lines) def\n%%EndSetup\n");
    // The backslash goes and the line feed becomes a space, which keeps the quoted name on one
    // line.
    EXPECT_EQ(out.substr(0, jobStart("a b").size()), jobStart("a b"));
}

} // namespace

// CUPS's filters before this one read a value that opens with an unescaped
// quote as running to the next such quote, swallowing the options between:
// the job is refused, not printed without them. Escaped quotes (as cupsd
// writes them), quotes inside a value and a quote closed in its own word are
// read the same by both and pass.
TEST(SafeForms, AValueOpeningAQuoteItDoesNotCloseIsRefused) {
    struct Case {
        const char* options;
        const char* refusedOption; // nullptr: the job prints
    };
    const Case cases[] = {
        {"JobNameValue='94\\ budget AccessCodeValue=4711 ZRCollate=PrivatePrint", "JobNameValue"},
        {"AccessCodeValue=4711 BoxPasswordValue=\"k3y ZRCollate=CustomBox", "BoxPasswordValue"},
        {"OxWatermarkCustomText=' OxWatermarkState=On", "OxWatermarkCustomText"},
        {"JobNameValue='94\\\"\\ budget X=it's", "JobNameValue"},
        {"JobNameValue=\\'94\\ budget AccessCodeValue=4711", nullptr},
        {"JobNameValue='94'\\ budget AccessCodeValue=4711", nullptr},
        {"JobNameValue=Bob's\\ report AccessCodeValue=4711", nullptr},
        {"JobNameValue=\"say\\ \\\"hi\\\"\" AccessCodeValue=4711", nullptr},
        {"'quoted=name AccessCodeValue=4711", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ScratchDirectory tmp;
        ProgramResult r = runFilter(job("%!PS-Adobe-3.0\nshowpage\n", c.options), tmp.path());
        if (c.refusedOption) {
            EXPECT_EQ(r.exitStatus, 1);
            EXPECT_EQ(r.err, std::string("ERROR: the value of the job option ") + c.refusedOption +
                                 " opens a quote that it does not close, so CUPS's filters have "
                                 "read the options after it as part of it (a private job would "
                                 "print without its hold); a value cannot begin with a quote "
                                 "here\n");
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_EQ(r.exitStatus, 0) << r.err;
            EXPECT_NE(r.out.find("showpage"), std::string::npos);
        }
        EXPECT_TRUE(tmp.entries().empty());
    }
}
