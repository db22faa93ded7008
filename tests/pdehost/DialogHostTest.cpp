// The host's side of the dialog on real libcups PPDs: marking, refusal, the
// job options it flattens and the settings file.
#include "DialogHost.hpp"

#include "JobOptions.hpp"
#include "PrintTicketParser.hpp"
#include "RunProgram.hpp"
#include "SettingsFile.hpp"

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace {

using namespace orv;

const std::string kAB = PPD_FIXTURES_DIR "/ab.ppd";

std::string marked(DialogHost& host, const char* option) {
    ppd_choice_t* choice = ppdFindMarkedChoice(host.ppdFile(), option);
    return choice ? choice->choice : "(none)";
}

TEST(DialogHost, MarksDefaultsThenTheSettingsThatNameAChoiceExactly) {
    DialogHost host;
    host.printSettings().setValue("B", "B2");
    host.printSettings().setValue("c", "C2"); // option keyword in the wrong case
    host.printSettings().setValue("A", "a1"); // choice keyword in the wrong case
    host.printSettings().setValue("TestState", "On");
    ASSERT_EQ(host.openPPD(kAB), std::nullopt);
    EXPECT_EQ(marked(host, "B"), "B2");
    EXPECT_EQ(marked(host, "C"), "C1");
    EXPECT_EQ(marked(host, "A"), "None");
    ASSERT_EQ(host.markingWarnings().size(), 1u);
    EXPECT_EQ(host.markingWarnings()[0], "A=a1 is not a choice of the PPD; left unmarked");
}

TEST(DialogHost, WillChangePPDOptionRefusesWhatThePPDLacksAndStoresWhatItMarks) {
    DialogHost host;
    EXPECT_FALSE(host.willChangePPDOptionKeyValuePpdChoice("A", "A1")) << "no PPD";
    ASSERT_EQ(host.openPPD(kAB), std::nullopt);
    struct Case {
        const char* option;
        const char* choice;
    };
    for (Case refused : {Case{"Z", "A1"}, Case{"A", "A3"}, Case{"a", "A1"}, Case{"A", "a1"},
                         Case{"A", ""}, Case{"", ""}}) {
        SCOPED_TRACE(std::string(refused.option) + "=" + refused.choice);
        EXPECT_FALSE(host.willChangePPDOptionKeyValuePpdChoice(refused.option, refused.choice));
    }
    EXPECT_TRUE(host.printSettings().dictionary().empty());
    EXPECT_EQ(marked(host, "A"), "None");

    EXPECT_TRUE(host.willChangePPDOptionKeyValuePpdChoice("A", "A2"));
    EXPECT_EQ(marked(host, "A"), "A2");
    EXPECT_EQ(host.printSettings().value("A"), "A2");
}

TEST(DialogHost, OpenPPDReportsAnUnreadableFile) {
    DialogHost host;
    ScratchDirectory dir;
    writeFile(dir.file("broken.ppd"), "not a PPD\n");
    auto error = host.openPPD(dir.file("broken.ppd"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("broken.ppd:"), std::string::npos) << *error;
    EXPECT_EQ(host.ppdFile(), nullptr);
}

TEST(JobOptions, CarrySettingsAndMarkedChoicesBeyondTheDefaults) {
    DialogHost host;
    ASSERT_EQ(host.openPPD(kAB), std::nullopt);
    host.printSettings().setValue("OxJobSettingsEnabled", "On");
    host.printSettings().setValue("AccessCodeValue", "");
    ASSERT_TRUE(host.willChangePPDOptionKeyValuePpdChoice("B", "B2"));
    ppdMarkOption(host.ppdFile(), "C", "C2"); // marked without a setting
    EXPECT_EQ(host.jobOptions(), "AccessCodeValue= B=B2 OxJobSettingsEnabled=On C=C2");
}

// The words must come out of the filter's option parser as written, and
// libcups (what `lp -o` uses) must read the original values back.
TEST(JobOptions, EscapesSoThatTheFilterAndLibcupsReadTheWordsBack) {
    PrintSettings settings;
    const std::vector<std::pair<std::string, std::string>> values = {
        {"JobNameValue", "Quarterly Report"},
        {"Path", "back\\slash"},
        {"Quote", "say \"hi\" it's"},
        {"Tab", "a\tb"},
        {"Newline", "one\ntwo"},
        {"Equals", "x=y"},
        {"Empty", ""},
        {"Utf8", "Bj\xc3\xb6rk"},
    };
    for (const auto& [name, value] : values)
        settings.setValue(name, value);
    std::string flat = flattenJobOptions(settings, nullptr);

    std::map<std::string, std::string> fromFilter;
    PrintTicketParser::Range range{};
    for (;;) {
        auto next = PrintTicketParser::nextTokenRangeFromStartingFromTheEndOf(flat, range);
        if (next == range) break;
        range = next;
        std::string_view token = std::string_view(flat).substr(next.location, next.length);
        fromFilter[std::string(PrintTicketParser::variableNameFromToken(token))] =
            std::string(PrintTicketParser::variableValueFromToken(token).value_or(""));
    }
    EXPECT_EQ(fromFilter.size(), values.size());
    EXPECT_EQ(fromFilter["JobNameValue"], "Quarterly\\ Report"); // as the spooler hands it over
    EXPECT_EQ(fromFilter["Equals"], "x=y");
    EXPECT_EQ(fromFilter["Empty"], "");

    cups_option_t* options = nullptr;
    int count = cupsParseOptions(flat.c_str(), 0, &options);
    EXPECT_EQ(count, static_cast<int>(values.size()));
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        const char* read = cupsGetOption(name.c_str(), count, options);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read, value);
    }
    cupsFreeOptions(count, options);
}

TEST(SettingsFile, RoundTripsEveryValueAndReportsAFaultyLine) {
    ScratchDirectory dir;
    PrintSettings settings;
    settings.setValue("JobNameValue", "two words\\ and \"quotes\"\nnext line");
    settings.setValue("Empty", "");
    ASSERT_EQ(writeSettingsFile(dir.file("s"), settings), std::nullopt);
    PrintSettings read;
    ASSERT_EQ(readSettingsFile(dir.file("s"), read), std::nullopt);
    EXPECT_EQ(read.dictionary(), settings.dictionary());
    EXPECT_EQ(dir.entries().size(), 1u) << "no temporary file left behind";

    writeFile(dir.file("bad"), "# comment\nA=1\n\nJustAWord\n");
    auto error = readSettingsFile(dir.file("bad"), read);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, dir.file("bad") + ":4: expected name=value, found \"JustAWord\"");
    EXPECT_EQ(read.dictionary(), settings.dictionary()) << "a faulty file changes nothing";

    PrintSettings none;
    EXPECT_EQ(readSettingsFile(dir.file("missing"), none), std::nullopt);
    EXPECT_TRUE(none.dictionary().empty());
}

} // namespace
