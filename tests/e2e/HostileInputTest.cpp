// Job titles and option values that try to break out of the job-language
// strings or the PostScript strings the filter writes them into, through the
// real chain. Each one carries a "quit" that would end Ghostscript early if
// it escaped, so a short page count shows the escape as well as an error does.
#include "ChainHarness.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Hostile {
    const char* name;
    std::string title;
    std::vector<std::string> options;
};

const Hostile kHostile[] = {
    {"TitleWithQuoteParenthesesAndLineFeed", "Q3 \"final\" (draft)\nquit", {}},
    {"JobNameWithQuoteAndBackslash", "job", {"JobNameValue='say \"hi\" \\\\ (x'"}},
    {"AccessCodeClosingTheString",
     "job",
     {"ZRCollate=PrivatePrint", "AccessCodeValue=1)quit(\\\\"}},
    {"BoxPasswordWithQuote",
     "job",
     {"ZRCollate=CustomBox", "BoxNumberValue=3", "BoxPasswordValue=1\")quit(\""}},
    {"AccountingCodeClosingTheString",
     "job",
     {"OxManagment=MG00000000", "ManagementCodeValue=1)quit(\\\\"}},
    {"WatermarkTextClosingTheString",
     "job",
     {"OxWatermarkState=On", "OxWatermarkCustomText=x)quit(\\\\"}},
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileInput : public ChainTest<::testing::TestWithParam<Hostile>> {};

// A job-language line is "@PJL ..." with either no string or one string that
// closes at the end of the line.
bool wellFormedJobLanguageLine(std::string line) {
    if (line.rfind("\033%-12345X", 0) == 0) line.erase(0, 9);
    if (line.rfind("@PJL", 0) != 0) return false;
    auto quotes = std::count(line.begin(), line.end(), '"');
    return quotes == 0 || (quotes == 2 && line.back() == '"');
}

// Names far longer than a job-language line may be: browsers make titles from
// addresses. Each must print all pages with the names cut, not stop Ghostscript.
const Hostile kLongNames[] = {
    {"Title247Bytes", std::string(247, 't'), {}},
    {"TitleFromAnAddress", "https://example.org/" + std::string(4000, 'p') + "?q=1", {}},
    {"WideCharacterTitle",
     [] {
         std::string t;
         for (int i = 0; i < 200; ++i)
             t += "\xe6\x97\xa5"; // U+65E5, three bytes
         return t;
     }(),
     {}},
    {"JobName", "job", {"JobNameValue=" + std::string(300, 'j')}},
    {"Owner", "job", {"com.apple.print.JobInfo.PMJobOwner=" + std::string(300, 'o')}},
    {"BoxJobWithLongNames",
     std::string(300, 't'),
     {"ZRCollate=CustomBox", "BoxNumberValue=3", "BoxPasswordValue=secret77",
      "JobNameValue=" + std::string(300, 'j')}},
};

// Every line of the job-language header well formed and short enough for the
// printer to read, no escape, and Ghostscript prints all four pages.
TEST_P(HostileInput, KeepsTheJobWellFormedAndReadable) {
    CupsfilterRun run;
    run.input = samplePostScript();
    run.title = GetParam().title;
    run.options = GetParam().options;
    ProgramResult chain = runCupsfilter(serverBin, run);
    ASSERT_EQ(chain.exitStatus, 0) << chain.err;

    std::vector<std::string> header = jobLanguageLines(chain.out);
    ASSERT_FALSE(header.empty());
    for (const auto& line : header) {
        EXPECT_LT(line.size(), 240u) << line;
        EXPECT_TRUE(wellFormedJobLanguageLine(line)) << line;
    }
    EXPECT_EQ(chain.out.find("\nquit"), std::string::npos);
    std::size_t title = chain.out.find("\n%%Title: ");
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(chain.out.find('\n', title + 1) - title, 240u);

    GhostscriptReading gs = interpretWithGhostscript(keep(chain.out));
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.messages.find("rangecheck"), std::string::npos) << gs.messages;
    EXPECT_EQ(gs.messages.find("%%[ Error"), std::string::npos) << gs.messages;
    EXPECT_EQ(gs.pages.size(), 4u) << gs.messages;
}

// cupsfilter hands the options on without escaping quotes, and pstops reads a
// value that opens with a quote as running to the next one: a job name that
// opens one and never closes it swallows "ZRCollate", and the private job
// would print without its hold. orvfilter refuses such a job; names whose
// quotes CUPS reads safely are held.
class QuotedJobName : public ChainTest<> {};

TEST_F(QuotedJobName, AnUnclosedOpeningQuoteIsRefusedRatherThanPrintedUnheld) {
    struct Case {
        const char* option; // the -o argument, as a shell passes it
        bool refused;
    };
    const Case cases[] = {
        {"JobNameValue=\\'94\\ budget", true},
        {"JobNameValue=\\\"94\\ budget", true},
        {"JobNameValue=\\'94\\'\\ budget", false},
        {"JobNameValue=Bob\\'s\\ report", false},
    };
    const std::string held = "userdict /OrvHoldKey << /HoldType 1 /HoldKey (4711) >> put";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        CupsfilterRun run;
        run.input = samplePostScript();
        run.options = {"ZRCollate=PrivatePrint", "AccessCodeValue=4711", c.option};
        ProgramResult chain = runCupsfilter(serverBin, run);
        if (c.refused) {
            EXPECT_NE(chain.exitStatus, 0);
            EXPECT_NE(chain.err.find("ERROR: the value of the job option JobNameValue opens a "
                                     "quote that it does not close"),
                      std::string::npos)
                << chain.err;
            EXPECT_EQ(chain.out.find("%!PS"), std::string::npos);
        } else {
            ASSERT_EQ(chain.exitStatus, 0) << chain.err;
            EXPECT_NE(chain.out.find(held), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThroughCupsfilter, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(LongNamesThroughCupsfilter, HostileInput, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
