// The text rules shared by the filter, the dialog layer, the panels and the
// host: one decimal reader, one UTF-8 check and codec.
#include "DecimalText.hpp"
#include "Utf8Text.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Holds the shared readers to fixed tables of inputs and expected results. The decimal tests go
// from the lenient leadingInteger, which saturates, through readDecimalNumber, which reports where
// it stopped, to wholeDecimalNumber, which refuses what is not a number from end to end. The UTF-8
// tests set a strict validity check beside length functions that still give an answer for a broken
// sequence.
struct LeadingCase {
    const char* name;
    std::string_view text;
    std::int64_t value;
    std::int32_t value32;
};

// The 32-bit value saturates on its own: 99999999999 fits in 64 bits and stays, yet becomes
// 2147483647 in 32. The smallest value is written -2147483647 - 1 because 2147483648 does not fit
// an int.
constexpr LeadingCase kLeading[] = {
    {"Plain", "1000", 1000, 1000},
    {"SpaceAndSign", " \t\n\v\f\r-42x", -42, -42},
    {"Plus", "+7", 7, 7},
    {"NoDigits", "abc", 0, 0},
    {"SignAlone", "-", 0, 0},
    {"SpaceAfterSign", "- 5", 0, 0},
    {"StopsAtOtherByte", "12a345", 12, 12},
    {"Above32Bits", "99999999999", 99999999999, 2147483647},
    {"Below32Bits", "-99999999999", -99999999999, -2147483647 - 1},
    {"Largest64", "9223372036854775807", INT64_MAX, 2147483647},
    {"Above64Bits", "99999999999999999999999", INT64_MAX, 2147483647},
    {"Smallest64", "-9223372036854775808", INT64_MIN, -2147483647 - 1},
    {"Below64Bits", "-99999999999999999999999", INT64_MIN, -2147483647 - 1},
};

TEST(DecimalText, LeadingIntegerReadsAsAtoiAndSaturates) {
    for (const auto& c : kLeading) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leadingInteger(c.text), c.value);
        EXPECT_EQ(leadingInteger32(c.text), c.value32);
    }
}

TEST(DecimalText, ReadDecimalNumberTellsWhereTheDigitsEnd) {
    // Two spaces, a sign and two digits put the end at 5, the index of the x.
    DecimalNumber n = readDecimalNumber("  -12x", true, true);
    EXPECT_EQ(n.value, -12);
    EXPECT_EQ(n.end, 5u);
    EXPECT_TRUE(n.hasDigits);
    EXPECT_FALSE(n.overflowed);
    n = readDecimalNumber(" 12", false, true);
    EXPECT_FALSE(n.hasDigits) << "no white space skipped when not asked";
    n = readDecimalNumber("-12", true, false);
    EXPECT_FALSE(n.hasDigits) << "no sign read when not asked";
    n = readDecimalNumber("123456789012345678901234 ", false, false);
    EXPECT_TRUE(n.overflowed);
    EXPECT_EQ(n.end, 24u) << "the digits are read to their end all the same";
}

TEST(DecimalText, WholeDecimalNumberAcceptsOnlyANumberAndNothingElse) {
    EXPECT_EQ(wholeDecimalNumber("12"), 12);
    EXPECT_EQ(wholeDecimalNumber("-3"), -3);
    EXPECT_EQ(wholeDecimalNumber("007"), 7);
    // Blanks and a plus sign, which leadingInteger takes, are refused here, and a value too large
    // for 64 bits gives nullopt instead of a saturated number.
    for (std::string_view bad : {"", "-", "+3", " 3", "3 ", "3x", "99999999999999999999"})
        EXPECT_EQ(wholeDecimalNumber(bad), std::nullopt) << bad;
}

TEST(Utf8Text, StrictCheckAndUtf16Length) {
    // The bytes e0 80 af would decode to 2F, which needs one byte only, ed a0 80 to U+D800, and f4
    // 90 80 80 to U+110000, one past the last code point.
    const std::pair<std::string_view, bool> checks[] = {
        {"", true},
        {"plain", true},
        {"Bj\xc3\xb6rk", true},
        {"\xe2\x82\xac", true},      // euro sign
        {"\xf0\x9f\x98\x80", true},  // beyond the basic plane
        {"\xc0\xaf", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xc3", false},             // cut short
        {"\x80", false},             // stray continuation byte
        {"\xff", false},
    };
    for (const auto& [bytes, valid] : checks)
        EXPECT_EQ(isValidUtf8(bytes), valid) << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(utf16Length("Bj\xc3\xb6rk"), 5u);
    EXPECT_EQ(utf16Length("\xf0\x9f\x98\x80"), 2u) << "a surrogate pair";
    EXPECT_EQ(utf16Length("\xc3"), 1u) << "a cut sequence counts as one";
    EXPECT_EQ(utf8SequenceLength(0xe2), 3u);
    EXPECT_EQ(utf8SequenceLength(0x80), 1u);
}

TEST(Utf8Text, DecodesAndEncodesEveryLengthAndTellsContinuationBytes) {
    const std::string_view text = "A\xc3\xb6\xe2\x82\xac\xf0\x9f\x98\x80";
    const std::u32string characters = {U'A', U'\u00f6', U'\u20ac', U'\U0001F600'};
    EXPECT_EQ(decodeUtf8(text), characters);
    EXPECT_EQ(encodeUtf8(characters), text);
    // These are the limits of the lengths: U+10FFFF is the last code point, U+07FF the last of two
    // bytes and U+0800 the first of three.
    EXPECT_EQ(encodeUtf8(U"\U0010FFFF\u07ff\u0800"), "\xf4\x8f\xbf\xbf\xdf\xbf\xe0\xa0\x80");
    EXPECT_TRUE(isUtf8Continuation('\x80'));
    EXPECT_TRUE(isUtf8Continuation('\xbf'));
    EXPECT_FALSE(isUtf8Continuation('\xc3'));
    EXPECT_FALSE(isUtf8Continuation('A'));
}

} // namespace
