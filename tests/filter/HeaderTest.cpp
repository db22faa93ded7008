/*
 * Checks what the filter writes ahead of a job's pages: job-language lines, rewritten DSC
 * comments, name defaults and the overlay procedure variant. A test passes an input and an options
 * string to runJob, or to runFilter where exit status and error text matter, and compares the
 * result with text built from jobStart and languageLines. jobStart opens the output; languageLines
 * follows the job-language lines kept from the input and precedes the first PostScript line. The
 * kana table calls cleanUpJapaneseText directly.
 */
#include "JobInfo.hpp"
#include "SectionRun.hpp"

using namespace orv;

namespace {

// Expected holds the complete output, so a row also fails on text that was added or lost
// elsewhere. With empty options the job is named "job" and its user is "alice".
struct HeaderCase {
    const char* name;
    std::string options;
    std::string input;
    std::string expected;
};

const std::string kRest = "%%EndComments\n%%BeginProlog\n%%EndProlog\n";

// Replacement happens once per kind: of the JOB NAME lines "a" and "b" the first is dropped and
// the second stays, and "%%Title: second" and "/Title z" pass unchanged after the first title was
// rewritten. Input without a PostScript line gets jobStart but no languageLines.
TEST(Header, JobLanguageAndCommentsTable) {
    const HeaderCase cases[] = {
        {"JobLanguageLinesKeptAndDropped", "",
         "\033%-12345X@PJL JOB\n@PJL JOB NAME=\"old\"\n@PJL RDYMSG DISPLAY=\"x\"\n"
         "@PJL SET RESOLUTION=600\n@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n" +
             kRest,
         jobStart() + "@PJL SET RESOLUTION=600\n" + languageLines() + "%!PS-Adobe-3.0\n" + kRest},
        {"OnlyTheFirstOfEachIsDropped", "",
         "@PJL JOB NAME=\"a\"\n@PJL JOB NAME=\"b\"\n%!PS-Adobe-3.0\n%!PS-Adobe-3.0\n" + kRest,
         jobStart() + "@PJL JOB NAME=\"b\"\n" + languageLines() +
             "%!PS-Adobe-3.0\n%!PS-Adobe-3.0\n" + kRest},
        {"TitleAndForRewrittenOnce", "JobNameValue=Report",
         "%!PS-Adobe-3.0\n%%Title: old\n%%For: (bob)\n%%Title: second\n" + kRest,
         jobStart("Report") + languageLines("Report") +
             "%!PS-Adobe-3.0\n%%Title: Report\n%%For: alice\n%%Title: second\n" + kRest},
        {"CustomBox", "ZRCollate=CustomBox BoxNumberValue=7 BoxPasswordValue=2468",
         "%!PS-Adobe-3.0\n" + kRest,
         jobStart() +
             "@PJL JOBNAME=\"job\"\n@PJL USERNAME=\"alice\"\n@PJL SET HOLD=ZUSERBOX\n"
             "@PJL SET ZUSERBOXID=\"0007\"\n@PJL SET ZUSERBOXPASSWORD=\"2468\"\n"
             "@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n" +
             kRest},
        {"CustomBoxWithoutValues", "ZRCollate=CustomBox", "%!PS-Adobe-3.0\n" + kRest,
         jobStart() +
             "@PJL JOBNAME=\"job\"\n@PJL USERNAME=\"alice\"\n@PJL SET HOLD=ZUSERBOX\n"
             "@PJL SET ZUSERBOXID=\"0000\"\n@PJL SET ZUSERBOXPASSWORD=\"\"\n"
             "@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n" +
             kRest},
        {"CustomBoxNumberTooLarge", "ZRCollate=CustomBox BoxNumberValue=99999999999",
         "%!PS-Adobe-3.0\n" + kRest,
         jobStart() +
             "@PJL JOBNAME=\"job\"\n@PJL USERNAME=\"alice\"\n@PJL SET HOLD=ZUSERBOX\n"
             "@PJL SET ZUSERBOXPASSWORD=\"\"\n"
             "@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS-Adobe-3.0\n" +
             kRest},
        {"NameEscapesRemoved", "JobNameValue=Monthly\\ Report\\\\2", "%!PS-Adobe-3.0\n" + kRest,
         jobStart("Monthly Report\\2") + languageLines("Monthly Report\\2") + "%!PS-Adobe-3.0\n" +
             kRest},
        {"DefaultsRewrittenOnce", "",
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginDefaults\n/Title (x) def\n/For (y) def\n/Title z\n"
         "%%EndDefaults\n%%BeginProlog\n%%EndProlog\n",
         jobStart() + languageLines() +
             "%!PS-Adobe-3.0\n%%EndComments\n%%BeginDefaults\n/Title(job)def\n/For(alice)def\n"
             "/Title z\n%%EndDefaults\n%%BeginProlog\n%%EndProlog\n"},
        {"NoPostScriptLine", "", "just text\n", jobStart() + "just text\n"},
        {"EmptyJob", "", "", jobStart()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runJob(c.input, c.options), c.expected);
    }
}

// Repeats a whole byte sequence; the std::string(n, c) constructor could repeat just one byte and
// not a multi-byte character.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Names go into job-language lines and DSC comments cut to 80 characters and
// 200 bytes, never inside a UTF-8 sequence; the /Title default keeps the whole name.
TEST(Header, LongNamesCutAtCharacterBoundaries) {
    const std::string e = "\xc3\xa9";            // U+00E9, two bytes
    const std::string sun = "\xe6\x97\xa5";      // U+65E5, three bytes
    const std::string face = "\xf0\x9f\x98\x80"; // U+1F600, four bytes
    // Whichever limit is met first decides. 100 two-byte characters stop at 80 (160 bytes);
    // three-byte ones stop at 66, as 66 * 3 = 198 and one more makes 201; four-byte ones stop at
    // 50, exactly 200 bytes. With "x" in front, 1 + 66 * 3 = 199, and the next character would end
    // at 202.
    struct CutCase {
        const char* name;
        std::string jobName;
        std::string written;
    } cases[] = {
        {"EightyCharactersStay", std::string(80, 'a'), std::string(80, 'a')},
        {"EightyOneCut", std::string(81, 'a'), std::string(80, 'a')},
        {"TwoByteCharacters", repeated(e, 100), repeated(e, 80)},
        {"ThreeByteCharactersByBytes", repeated(sun, 100), repeated(sun, 66)},
        {"FourByteCharactersByBytes", repeated(face, 60), repeated(face, 50)},
        {"MixedNotSplit", std::string(199, 'a') + sun, std::string(80, 'a')},
        {"ByteLimitInsideASequence", "x" + repeated(sun, 70), "x" + repeated(sun, 66)},
    };
    const std::string input = "%!PS-Adobe-3.0\n%%Title: t\n%%For: f\n%%EndComments\n"
                              "/Title (t) def\n%%BeginProlog\n%%EndProlog\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user name is cut by the same rule: 300 letters become 80 in the job-language lines
        // and in %%For.
        const std::string user = repeated("u", 300);
        EXPECT_EQ(runJob(input, "JobNameValue=" + c.jobName +
                                    " com.apple.print.JobInfo.PMJobOwner=" + user),
                  jobStart(c.written) + languageLines(c.written, std::string(80, 'u')) +
                      "%!PS-Adobe-3.0\n%%Title: " + c.written + "\n%%For: " + std::string(80, 'u') +
                      "\n%%EndComments\n/Title(" + c.jobName +
                      ")def\n%%BeginProlog\n%%EndProlog\n");
    }
}

// A box password cannot be cut (the job would be locked in its box), and a
// longer one than the job-language line holds fails the job.
TEST(Header, BoxPasswordTooLongFailsTheJob) {
    ScratchDirectory tmp;
    const std::string input = "%!PS-Adobe-3.0\n" + kRest;
    ProgramResult fits = runFilter(
        job(input, "ZRCollate=CustomBox BoxPasswordValue=" + std::string(200, 'p')), tmp.path());
    EXPECT_EQ(fits.exitStatus, 0);
    EXPECT_NE(fits.out.find("ZUSERBOXPASSWORD=\"" + std::string(200, 'p') + "\"\n"),
              std::string::npos);
    // One byte over the limit: the job ends with status 1 and a message that gives the limit but
    // not the password, and the password must not appear in the output either.
    ProgramResult tooLong = runFilter(
        job(input, "ZRCollate=CustomBox BoxPasswordValue=" + std::string(201, 'p')), tmp.path());
    EXPECT_EQ(tooLong.exitStatus, 1);
    EXPECT_EQ(tooLong.err, "ERROR: the box password is longer than 200 bytes\n");
    EXPECT_EQ(tooLong.out.find(std::string(201, 'p')), std::string::npos);
}

// On hosts up to minor version 4 decomposed kana are composed in the names.
TEST(Header, KanaComposedOnOlderHosts) {
    const std::string decomposed = "\xe3\x81\x8b\xe3\x82\x99"; // U+304B U+3099
    const std::string composed = "\xe3\x81\x8c";               // U+304C
    const std::string input = "%!PS-Adobe-3.0\n" + kRest;
    // 10.4.0 is still on the composing side of the limit and 10.5.0 is past it, so the same
    // two-character name comes out as U+304C first and unchanged afterwards.
    EXPECT_EQ(runJob(input, "JobNameValue=" + decomposed, {{"ORVFILTER_HOST_VERSION", "10.4.0"}}),
              jobStart(composed) + languageLines(composed) + input);
    EXPECT_EQ(runJob(input, "JobNameValue=" + decomposed, {{"ORVFILTER_HOST_VERSION", "10.5.0"}}),
              jobStart(decomposed) + languageLines(decomposed) + input);
}

TEST(Header, KanaCompositionTable) {
    struct KanaCase {
        std::u8string_view in, out;
    };
    // U+31F7 has no composed form with U+309A, so the pair must survive as it is. Empty and plain
    // ASCII text pass through unchanged.
    const KanaCase cases[] = {
        {u8"\u304B\u3099", u8"\u304C"},
        {u8"\u3046\u3099", u8"\u3094"},
        {u8"\u30EF\u3099", u8"\u30F7"},
        {u8"\u306F\u309A", u8"\u3071"},
        {u8"\u31F7\u309A", u8"\u31F7\u309A"},
        {u8"", u8""},
        {u8"abc", u8"abc"},
    };
    for (const auto& c : cases) {
        // The u8 literals have char8_t elements, so they are copied byte by byte into the
        // std::string that the function works with.
        std::string in(c.in.begin(), c.in.end()), out(c.out.begin(), c.out.end());
        EXPECT_EQ(cleanUpJapaneseText(in), out) << in;
    }
}

// The pages-per-sheet number picks the procedure variant: without
// "initgraphics" in the overlay when more than one page goes on a sheet.
TEST(Header, PagesPerSheetChooseTheProcedureVariant) {
    const std::string input = "%!PS-Adobe-3.0\n" + kRest;
    auto initgraphicsLines = [&](const std::string& options) {
        std::string out = runJob(input, "OxWatermarkState=On " + options);
        std::size_t n = 0;
        // Stepping one byte past a match lets its closing newline open the next one:
        // "\ninitgraphics\ninitgraphics\n" counts as 2, where a jump over the whole match would
        // count 1.
        for (std::size_t at = 0; (at = out.find("\ninitgraphics\n", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(initgraphicsLines(""), 3u);
    EXPECT_EQ(initgraphicsLines("number-up=4"), 2u);
    // Without number-up the rows and columns decide: 2 * 3 = 6 pages on a sheet, hence one
    // initgraphics fewer, just as with number-up=4. An explicit number-up=1 behaves like no
    // option.
    EXPECT_EQ(initgraphicsLines("com.apple.print.PrintSettings.PMLayoutRows..n.=2 "
                                "com.apple.print.PrintSettings.PMLayoutColumns..n.=3"),
              2u);
    EXPECT_EQ(initgraphicsLines("number-up=1"), 3u);
}

} // namespace
