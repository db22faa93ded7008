#include "PrintTicketParser.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct ParseCase {
    const char* options;
    const char* key;
    const char* expected;
};

TEST(PrintTicketParser, RecordsFirstValueOfKnownKeys) {
    // The first non-empty value of a key wins: an empty AccessCodeValue gives way to the later
    // 1234, while Tray1 beats Tray2. The name ends at the first unescaped equals sign, so
    // "InputSlot=a=b" gives "a=b". A space in front of the very first token leaves that token
    // unrecorded, yet a doubled space between tokens does no harm.
    const ParseCase cases[] = {
        {"JobNameValue=Quarterly\\ Report ZRCollate=PrivatePrint", "JobNameValue",
         "Quarterly\\ Report"},
        {"JobNameValue=Quarterly\\ Report ZRCollate=PrivatePrint", "ZRCollate", "PrivatePrint"},
        {" JobNameValue=x", "JobNameValue", ""},
        {"", "JobNameValue", ""},
        {"AccessCodeValue= copies=2 AccessCodeValue=1234", "AccessCodeValue", "1234"},
        {"InputSlot=Tray1 InputSlot=Tray2", "InputSlot", "Tray1"},
        {"InputSlot=a=b", "InputSlot", "a=b"},
        {"InputSlot", "InputSlot", ""},
        {"a=1  InputSlot=Tray3", "InputSlot", "Tray3"},
        {"a=1 InputSlot=Tray3 ", "InputSlot", "Tray3"},
        {"JobNameValue=caf\xe9 AccessCodeValue=7391", "AccessCodeValue", "7391"},
        {"JobNameValue=caf\xe9 AccessCodeValue=7391", "JobNameValue", "caf\xe9"},
        {"BoxPasswordValue=a\\\\b", "BoxPasswordValue", "a\\\\b"},
        {"com.apple.print.PrintSettings.PMDuplexing..n.=2",
         "com.apple.print.PrintSettings.PMDuplexing..n.", "2"},
        {"sides=two-sided-long-edge Duplex=DuplexTumble", "sides", "two-sided-long-edge"},
        {"JobNameValue=trailing\\", "JobNameValue", "trailing\\"},
    };
    for (const auto& c : cases) {
        // Several rows share a key, so a dictionary kept across rows could answer with an earlier
        // row's value.
        PrintTicketDictionary dictionary;
        EXPECT_TRUE(PrintTicketParser::parseAndRecordInside(c.options, &dictionary));
        EXPECT_EQ(dictionary.value(c.key), c.expected) << c.options;
    }
}

TEST(PrintTicketParser, EscapedEqualsBelongsToTheName) {
    EXPECT_EQ(PrintTicketParser::variableNameFromToken("key\\=x=1"), "key\\=x");
    EXPECT_EQ(PrintTicketParser::variableValueFromToken("key\\=x=1").value(), "1");
    EXPECT_FALSE(PrintTicketParser::variableValueFromToken("key=").has_value());
    EXPECT_FALSE(PrintTicketParser::variableValueFromToken("key").has_value());
}

TEST(PrintTicketParser, UnknownKeysChangeNothingAndMissingInputFails) {
    PrintTicketDictionary dictionary;
    EXPECT_TRUE(PrintTicketParser::parseAndRecordInside("copies=2 key\\=x=1", &dictionary));
    EXPECT_FALSE(dictionary.hasKey("copies"));
    EXPECT_FALSE(PrintTicketParser::parseAndRecordInside(nullptr, &dictionary));
    EXPECT_FALSE(PrintTicketParser::parseAndRecordInside("a=b", nullptr));
}

TEST(PrintTicketParser, JobSpoolingChoices) {
    EXPECT_EQ(jobSpoolingNumber("PrivatePrint"), 6);
    EXPECT_EQ(jobSpoolingNumber("CustomBox"), 7);
    EXPECT_EQ(jobSpoolingNumber("Default"), 8);
    EXPECT_EQ(jobSpoolingNumber("privateprint"), 0);
    EXPECT_EQ(jobSpoolingNumber(""), 0);
}

TEST(PrintTicketParser, WatermarkTextCleanUp) {
    EXPECT_EQ(cleanUpPrintTicketString("A\\ B\\ C"), "A B C");
    // Of two backslashes before a space one goes and the other stays; a backslash before a
    // parenthesis is kept.
    EXPECT_EQ(cleanUpPrintTicketString("a\\\\ b"), "a\\ b");
    EXPECT_EQ(cleanUpPrintTicketString("\\(x\\)"), "\\(x\\)");
}

} // namespace
