// The host's side of the dialog on real libcups PPDs: marking, refusal, the
// job options it flattens and the settings file.
#include "DialogHost.hpp"

#include "JobOptions.hpp"
#include "RunProgram.hpp"
#include "SettingsFile.hpp"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using namespace orv;

const std::string kAB = PPD_FIXTURES_DIR "/ab.ppd";
const std::string kShipped = SHIPPED_PPD;

// The shipped PPD with some of its defaults changed, as `lpadmin -o` changes
// a queue's copy; optionally with an OutputOrder option added.
std::string queuePPD(const ScratchDirectory& dir,
                     const std::vector<std::pair<std::string, std::string>>& defaults,
                     bool withOutputOrder = false) {
    std::string text = readFile(kShipped);
    for (const auto& [option, choice] : defaults) {
        // The key takes in the colon and the space, so a longer option name that starts the same
        // way does not match.
        std::string key = "*Default" + option + ": ";
        auto at = text.find(key);
        // Rewrites the line up to its line feed, which stays: {"ColorModel", "Gray"} gives
        // "*DefaultColorModel: Gray". The option needs a default line in the shipped PPD, because
        // with none found the position is npos and replace throws std::out_of_range.
        text.replace(at, text.find('\n', at) - at, key + choice);
    }
    // The added option defaults to Reverse, so a test sees Reverse as its marked choice without
    // any setting.
    if (withOutputOrder)
        text += "*OpenUI *OutputOrder/Output Order: PickOne\n*DefaultOutputOrder: Reverse\n"
                "*OutputOrder Normal/Normal: \"\"\n*OutputOrder Reverse/Reverse: \"\"\n"
                "*CloseUI: *OutputOrder\n";
    // The name is fixed, so a second call with the same directory overwrites the first PPD.
    std::string path = dir.file("queue.ppd");
    writeFile(path, text);
    return path;
}

// Reads the mark from the PPD itself and not from the settings, so a test can tell whether a
// change reached both. An option without a mark shows as "(none)".
std::string marked(DialogHost& host, const char* option) {
    return PPDView(host.ppdFile()).markedChoiceOf(option).value_or("(none)");
}

// The settings are filled in first because openPPD marks from what the host already holds. B=B2
// names a choice exactly and replaces the default. "c" and TestState are no options of this PPD
// and pass without a warning. A=a1 names a real option with an unknown choice, so A keeps None and
// this gives the one warning.
TEST(DialogHost, MarksDefaultsThenTheSettingsThatNameAChoiceExactly) {
    DialogHost host;
    host.printSettings().setValue("B", "B2");
    host.printSettings().setValue("c", "C2"); // option keyword in the wrong case
    host.printSettings().setValue("A", "a1"); // choice keyword in the wrong case
    host.printSettings().setValue("TestState", "On");
    // openPPD returns an error text, so no value means success.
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
    // An unknown option, an unknown choice, either keyword in the wrong case, and empty keywords
    // are all refused.
    for (Case refused : {Case{"Z", "A1"}, Case{"A", "A3"}, Case{"a", "A1"}, Case{"A", "a1"},
                         Case{"A", ""}, Case{"", ""}}) {
        SCOPED_TRACE(std::string(refused.option) + "=" + refused.choice);
        EXPECT_FALSE(host.willChangePPDOptionKeyValuePpdChoice(refused.option, refused.choice));
    }
    // A refusal must leave no trace, neither in the settings nor in the marks; the accepted change
    // below shows up in both.
    EXPECT_TRUE(host.printSettings().dictionary().empty());
    EXPECT_EQ(marked(host, "A"), "None");

    EXPECT_TRUE(host.willChangePPDOptionKeyValuePpdChoice("A", "A2"));
    EXPECT_EQ(marked(host, "A"), "A2");
    EXPECT_EQ(host.printSettings().value("A"), "A2");
}

// One row: the queue's defaults and the settings go in, and the remaining values are what the
// panels should read.
struct SettingsCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> queueDefaults;
    PrintSettings::Dictionary settings;
    // One of the kPMDuplex constants, worked out from the marked Duplex choice.
    int duplex;
    std::string colorModel;
    // No value means the dictionary has no OutputOrder entry at all.
    std::optional<std::string> outputOrder;
    // A flag and not a page count: "1" when more than one page goes on a sheet, otherwise "0".
    std::string nUp;
    // The default lets most rows leave this member out.
    bool withOutputOrder = false;
};

// What the panels read where no setting of their own names it: the marked
// PPD choice, CUPS's job attributes and the layout.
TEST(DialogHost, PanelsReadDuplexColourOrderAndNUpFromTheRestOfTheDialog) {
    // The sides attribute works through the PPD: two-sided-short-edge marks DuplexTumble, which
    // reads as kPMDuplexTumble, and one-sided overrides a queue that defaults to DuplexNoTumble.
    // The outputorder value "reverse" reads as "Reverse" even when the PPD has no such option. For
    // the layout, 1 row times 2 columns is 2 pages on a sheet, so the flag is "1", while
    // number-up=1 leaves it at "0".
    const SettingsCase cases[] = {
        {"PPDDefaults", {}, {}, kPMDuplexNone, "CMYK", std::nullopt, "0"},
        {"QueueDefaultTwoSided",
         {{"Duplex", "DuplexNoTumble"}, {"ColorModel", "Gray"}},
         {},
         kPMDuplexNoTumble,
         "Gray",
         std::nullopt,
         "0"},
        {"SidesMarksDuplex",
         {},
         {{"sides", "two-sided-short-edge"}},
         kPMDuplexTumble,
         "CMYK",
         std::nullopt,
         "0"},
        {"OneSidedJobOnATwoSidedQueue",
         {{"Duplex", "DuplexNoTumble"}},
         {{"sides", "one-sided"}},
         kPMDuplexNone,
         "CMYK",
         std::nullopt,
         "0"},
        {"SettingNamesTheChoice",
         {},
         {{"Duplex", "DuplexTumble"}, {"ColorModel", "Gray"}},
         kPMDuplexTumble,
         "Gray",
         std::nullopt,
         "0"},
        {"OutputOrderAttribute",
         {},
         {{"outputorder", "reverse"}},
         kPMDuplexNone,
         "CMYK",
         "Reverse",
         "0"},
        {"OutputOrderFromTheMarkedChoice", {}, {}, kPMDuplexNone, "CMYK", "Reverse", "0", true},
        {"OutputOrderAttributeMarksTheChoice",
         {},
         {{"outputorder", "normal"}},
         kPMDuplexNone,
         "CMYK",
         "Normal",
         "0",
         true},
        {"NumberUp", {}, {{"number-up", "2"}}, kPMDuplexNone, "CMYK", std::nullopt, "1"},
        {"NumberUpOne", {}, {{"number-up", "1"}}, kPMDuplexNone, "CMYK", std::nullopt, "0"},
        {"RowsTimesColumns",
         {},
         {{std::string(DialogHost::kPMLayoutRowsKey), "1"},
          {std::string(DialogHost::kPMLayoutColumnsKey), "2"}},
         kPMDuplexNone,
         "CMYK",
         std::nullopt,
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        DialogHost host;
        for (const auto& [k, v] : c.settings)
            host.printSettings().setValue(k, v);
        // Opened after the settings are in place, so that the marks follow both the queue's
        // defaults and the job's own settings.
        ASSERT_EQ(host.openPPD(queuePPD(dir, c.queueDefaults, c.withOutputOrder)), std::nullopt);
        const PrintSettings& settings = host.printSettings();
        EXPECT_EQ(PMGetDuplex(settings), c.duplex);
        std::string value;
        // Most rows have no ColorModel setting, so a successful read here shows that the marked
        // choice fills the gap.
        EXPECT_EQ(PMPrintSettingsGetValue(settings, "ColorModel", &value), kPrintSettingsNoError);
        EXPECT_EQ(value, c.colorModel);
        auto dictionary = PMPrintSettingsCopyAsDictionary(settings);
        // Looked up with find, because operator[] would add an empty entry and a missing order
        // could no longer be told from an empty one.
        auto order = dictionary.find("OutputOrder");
        EXPECT_EQ(order == dictionary.end() ? std::nullopt : std::optional(order->second),
                  c.outputOrder);
        EXPECT_EQ(dictionary[std::string(kPMLayoutNUpKey)], c.nUp);
        for (const auto& [k, v] : c.settings)
            EXPECT_EQ(dictionary[k], v) << "a setting of its own wins";
        EXPECT_EQ(host.jobOptions().find(kPMLayoutNUpKey), std::string::npos)
            << "derived values are no job options";
    }
}

// Transparencies cannot be printed two-sided or from the cassettes.
TEST(DialogHost, RefusesAChoiceThatConflictsWithTheMarksAndKeepsTheMarks) {
    DialogHost host;
    host.printSettings().setValue("sides", "two-sided-long-edge");
    ASSERT_EQ(host.openPPD(kShipped), std::nullopt);
    // InputSlot=Tray2 is marked by default, as no setting names it, and Duplex=DuplexNoTumble
    // comes from sides. The result lists every marked choice in the way, in the same order that
    // the refusal message uses below.
    EXPECT_EQ(host.conflictsOfChoice("MediaType", "Transparency"),
              (std::vector<std::string>{"InputSlot=Tray2", "Duplex=DuplexNoTumble"}));
    // A refused choice changes neither the marks nor the settings; it only adds a line to
    // refusals().
    EXPECT_FALSE(host.willChangePPDOptionKeyValuePpdChoice("MediaType", "Transparency"));
    EXPECT_EQ(marked(host, "MediaType"), "Plain");
    EXPECT_EQ(marked(host, "Duplex"), "DuplexNoTumble");
    EXPECT_FALSE(host.printSettings().contains("MediaType"));
    ASSERT_EQ(host.refusals().size(), 1u);
    EXPECT_EQ(host.refusals()[0],
              "MediaType=Transparency conflicts with InputSlot=Tray2, Duplex=DuplexNoTumble");

    // The other panes: a conflicting change is refused as well, then the way is cleared.
    EXPECT_EQ(host.changeSetting("InputSlot", "Tray1"), std::nullopt);
    EXPECT_EQ(host.changeSetting("MediaType", "Labels"),
              "MediaType=Labels conflicts with Duplex=DuplexNoTumble");
    // The sides attribute is turned into a Duplex choice: one-sided marks None. With Tray1 already
    // chosen, nothing stands against Transparency any more.
    EXPECT_EQ(host.changeSetting("sides", "one-sided"), std::nullopt);
    EXPECT_EQ(marked(host, "Duplex"), "None");
    EXPECT_TRUE(host.conflictsOfChoice("MediaType", "Transparency").empty());
    EXPECT_TRUE(host.willChangePPDOptionKeyValuePpdChoice("MediaType", "Transparency"));
    // The check also works from the other side: Transparency is marked now, so two-sided printing
    // is the change that gets refused.
    EXPECT_EQ(host.changeSetting("Duplex", "DuplexTumble"),
              "Duplex=DuplexTumble conflicts with MediaType=Transparency");
    // This is checked as the Duplex choice it stands for, so the message names Duplex=DuplexTumble
    // and not sides, and the stored "one-sided" stays.
    EXPECT_EQ(host.changeSetting("sides", "two-sided-short-edge"),
              "Duplex=DuplexTumble conflicts with MediaType=Transparency");
    EXPECT_EQ(host.printSettings().value("sides"), "one-sided")
        << "a refused change changes nothing";
}

TEST(DialogHost, ChangeSettingChecksChoicesAndClears) {
    DialogHost host;
    ASSERT_EQ(host.openPPD(kShipped), std::nullopt);
    // Success is no value and a refusal is the message itself, so each check compares the whole
    // text.
    EXPECT_EQ(host.changeSetting("Duplex", "Sideways"), "Duplex has no choice \"Sideways\"");
    // The values of sides are checked against a fixed list of three, and the message spells that
    // list out.
    EXPECT_EQ(host.changeSetting("sides", "both"),
              "sides is one of: one-sided, two-sided-long-edge, two-sided-short-edge");
    // Four pages on a sheet is more than one, so the layout flag read below turns to "1".
    EXPECT_EQ(host.changeSetting("number-up", "4"), std::nullopt);
    EXPECT_EQ(PMPrintSettingsCopyAsDictionary(host.printSettings())[std::string(kPMLayoutNUpKey)],
              "1");
    EXPECT_EQ(host.changeSetting("ColorModel", "Gray"), std::nullopt);
    EXPECT_EQ(marked(host, "ColorModel"), "Gray");
    // No value clears the setting. The mark then falls back to the default CMYK, and ColorModel
    // drops out of the job options, which leaves number-up=4 alone.
    EXPECT_EQ(host.changeSetting("ColorModel", std::nullopt), std::nullopt);
    EXPECT_EQ(marked(host, "ColorModel"), "CMYK") << "back to the queue's default";
    EXPECT_EQ(host.jobOptions(), "number-up=4");
}

TEST(DialogHost, OpenPPDReportsAnUnreadableFile) {
    DialogHost host;
    ScratchDirectory dir;
    writeFile(dir.file("broken.ppd"), "not a PPD\n");
    auto error = host.openPPD(dir.file("broken.ppd"));
    ASSERT_TRUE(error);
    // Searched for and not compared from the start, because the scratch directory's path may come
    // before the file name.
    EXPECT_NE(error->find("broken.ppd:"), std::string::npos) << *error;
    // After a failed open the host holds no PPD.
    EXPECT_EQ(host.ppdFile(), nullptr);
}

TEST(JobOptions, CarrySettingsAndMarkedChoicesBeyondTheDefaults) {
    DialogHost host;
    ASSERT_EQ(host.openPPD(kAB), std::nullopt);
    host.printSettings().setValue("OxJobSettingsEnabled", "On");
    host.printSettings().setValue("AccessCodeValue", "");
    ASSERT_TRUE(host.willChangePPDOptionKeyValuePpdChoice("B", "B2"));
    PPDView(host.ppdFile()).mark("C", "C2"); // marked without a setting
    // The settings come first, in name order, and an empty value is still written as
    // "AccessCodeValue=". Then follow marked choices that differ from the default and have no
    // setting: C=C2 is added, B=B2 is not repeated, and A is left out because it stands at its
    // default.
    EXPECT_EQ(host.jobOptions(), "AccessCodeValue= B=B2 OxJobSettingsEnabled=On C=C2");
}

// What libcups (`lp -o`, `cupsfilter -o`) reads back from an option list.
std::map<std::string, std::string> readByLibcups(const std::string& list) {
    cups_option_t* options = nullptr;
    // libcups allocates the array and its strings. They are copied into the map before
    // cupsFreeOptions releases them, so the result does not depend on them.
    int count = cupsParseOptions(list.c_str(), 0, &options);
    std::map<std::string, std::string> read;
    for (int i = 0; i < count; ++i)
        read[options[i].name] = options[i].value;
    cupsFreeOptions(count, options);
    return read;
}

struct HostileValue {
    const char* name;
    std::string value;
};

TEST(JobOptions, EveryHostileValueComesBackFromLibcupsAsWritten) {
    const HostileValue cases[] = {
        {"OpeningBrace", "{Q3"},
        {"ClosingBrace", "}x"},
        {"BracedWords", "{a=1 b=2}"},
        {"CommaThenBrace", ",{b"},
        {"DoubleQuotes", "say \"hi\""},
        {"LeadingDoubleQuote", "\"unclosed"},
        {"SingleQuote", "it's"},
        {"LeadingSingleQuote", "'unclosed"},
        {"Backslash", "back\\slash"},
        {"TrailingBackslash", "end\\"},
        {"Space", "Quarterly Report"},
        {"OnlySpace", " "},
        {"Tab", "a\tb"},
        {"LineFeed", "one\ntwo"},
        {"CarriageReturn", "a\rb"},
        {"VerticalTabAndFormFeed", "a\v\fb"},
        {"Equals", "x=y"},
        {"NotUtf8", "\xff\xfe\xc3("},
        {"Utf8", "Bj\xc3\xb6rk"},
        {"Empty", ""},
        {"LooksLikeABoolean", "noA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings settings;
        // The value stands between two plain settings, so one that breaks out of its escaping also
        // spoils a neighbour: an unescaped space, for instance, would end the value early and
        // start a new option.
        settings.setValue("Before", "1");
        settings.setValue("JobNameValue", c.value);
        settings.setValue("ZRCollate", "PrivatePrint");
        // Without a PPD there are no marked choices to add, so the list holds the settings alone.
        std::string list = flattenJobOptions(settings, nullptr);
        EXPECT_EQ(readByLibcups(list),
                  (std::map<std::string, std::string>{
                      {"Before", "1"}, {"JobNameValue", c.value}, {"ZRCollate", "PrivatePrint"}}))
            << list;
    }
}

// Many generated settings maps: the printed list, read back with libcups,
// gives back exactly the same map.
TEST(JobOptions, GeneratedSettingsRoundTripThroughLibcups) {
    // The seed is fixed, so a failing round fails again with the same data. The numbers are cut
    // down with % and not with a standard distribution, whose results may differ between
    // libraries.
    std::mt19937 random(20261215);
    const std::string special = " \t\n\r\v\f\\\"'{}=,#;()[]<>$&|*?~";
    auto byte = [&]() -> char {
        // About a quarter of the bytes are special to some parser, a quarter are any value from 1
        // to 255, and the rest are lower-case letters. Zero is left out because checkJobOptions
        // refuses it.
        switch (random() % 4) {
        case 0:
            return special[random() % special.size()];
        case 1:
            return static_cast<char>(1 + random() % 255); // any byte but zero
        default:
            return static_cast<char>('a' + random() % 26);
        }
    };
    // Space, "=" and backslash are missing on purpose: a name that holds one cannot be passed to
    // CUPS, as the test after this one shows.
    const std::string nameBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        PrintSettings settings;
        std::map<std::string, std::string> expected;
        // One to eight settings, with names of 1 to 12 bytes, so a name is never empty.
        int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            // libcups treats names without regard to case: generated names are upper case.
            std::string name(1 + random() % 12, ' ');
            for (char& b : name)
                b = nameBytes[random() % nameBytes.size()];
            // The length runs from 0 to 15, so empty values take part as well.
            std::string value(random() % 16, ' ');
            for (char& b : value)
                b = byte();
            // A name drawn twice has to end with its later value in the settings just as it does
            // in the expected map.
            settings.setValue(name, value);
            expected[name] = value;
        }
        // The escaping itself carries every value; a leading brace is refused
        // later only because CUPS's filters re-read it unescaped.
        bool leadingBrace = false;
        for (const auto& [name, value] : expected)
            leadingBrace = leadingBrace || value.starts_with('{');
        // The two functions are separate: checkJobOptions objects to a leading brace, while
        // flattenJobOptions still writes the value, so these rounds go through the round trip too.
        EXPECT_EQ(checkJobOptions(settings).has_value(), leadingBrace);
        std::string list = flattenJobOptions(settings, nullptr);
        // ASSERT ends the test at the first round that differs, which keeps 2000 rounds from
        // flooding the output.
        ASSERT_EQ(readByLibcups(list), expected) << list;
    }
}

TEST(JobOptions, SettingsThatCannotReachCupsAreNamed) {
    const std::pair<std::string, std::string> cases[] = {
        {"two words", "the setting name \"two words\" cannot be passed to CUPS"},
        {"a=b", "the setting name \"a=b\" cannot be passed to CUPS"},
        {"back\\slash", "the setting name \"back\\slash\" cannot be passed to CUPS"},
        {"", "a setting without a name cannot be passed to CUPS"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        PrintSettings settings;
        settings.setValue("Fine", "1");
        settings.setValue(name, "x");
        auto error = checkJobOptions(settings);
        ASSERT_TRUE(error);
        // rfind with position 0 matches only at the start, so the message may go on after the
        // expected text.
        EXPECT_EQ(error->rfind(message, 0), 0u) << *error;
        // The setting that cannot be passed is skipped and the others are still written.
        EXPECT_EQ(flattenJobOptions(settings, nullptr), "Fine=1") << "left out";
    }
    PrintSettings zero;
    // The length is given because the constructor for plain C strings would stop at the zero byte
    // and keep only "a".
    zero.setValue("JobNameValue", std::string("a\0b", 3));
    EXPECT_EQ(checkJobOptions(zero),
              "the value of \"JobNameValue\" cannot be passed to CUPS: it holds a zero byte");
}

TEST(SettingsFile, RoundTripsEveryValueAndReportsAFaultyLine) {
    ScratchDirectory dir;
    PrintSettings settings;
    // The file holds one name=value on each line, so a line feed written as it is would cut the
    // value in two and leave "next line" as a faulty line.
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
    // A=1 was read before the faulty line, yet it must not show up: the settings are replaced only
    // when the whole file reads well.
    EXPECT_EQ(read.dictionary(), settings.dictionary()) << "a faulty file changes nothing";

    PrintSettings none;
    // A file that does not exist is no error and simply gives no settings.
    EXPECT_EQ(readSettingsFile(dir.file("missing"), none), std::nullopt);
    EXPECT_TRUE(none.dictionary().empty());
}

} // namespace
