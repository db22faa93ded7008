// The page list of page insert: every parser result as one table, with the
// default panel arguments (maximum 511, limit 10), then the helpers and the
// field formatter.
#include "CustomTextFieldFormatter.hpp"
#include "parseNum.hpp"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace orv;

// With two-sided printing this cover mode raises the lowest accepted page from 2 to 3. With
// one-sided printing it changes nothing: "2-4" passes below.
constexpr int kFrontBothSides = 3;

// One row of the table. The members with defaults may be left out, which means no pages expected,
// one-sided printing and cover mode 0.
struct ParseCase {
    const char* name;
    const char* text;
    int code;
    std::vector<int> pages = {}; // checked on success only
    bool twoSided = false;
    int coverMode = 0;
};

// Rows with two faults fix the order of the checks. "505-520" holds 16 pages and also passes 511,
// and the range error wins over the page limit. "511-511" is out of range, not "not ascending",
// because the start is judged first. The limit counts distinct pages: "2-6,4-8" is 5 + 5 entries
// but 7 pages, while "2-6,4-12" makes 11 and fails.
const ParseCase kParseCases[] = {
    {"SortedSingles", "5,3,9", kPageListOK, {3, 5, 9}},
    {"RepeatedSingleCostsNothing", "5,5,5", kPageListOK, {5}},
    {"PageOneIsCover", "1", kPageListOutOfRange},
    {"LowestPage", "2", kPageListOK, {2}},
    {"HighestPage", "511", kPageListOK, {511}},
    {"AboveHighest", "512", kPageListOutOfRange},
    {"Zero", "0", kPageListOutOfRange},
    {"LeadingZeros", "007", kPageListOK, {7}},
    {"FrontBothSidesMovesLowestTo3", "2", kPageListOutOfRange, {}, true, kFrontBothSides},
    {"FrontBothSidesAllows3", "3", kPageListOK, {3}, true, kFrontBothSides},
    {"OneSidedRangeStartsAt2", "2-4", kPageListOK, {2, 3, 4}, false, kFrontBothSides},
    {"TwoSidedRangeStartsAtLowerBound", "2-4", kPageListOutOfRange, {}, true, kFrontBothSides},
    {"Range", "4-7", kPageListOK, {4, 5, 6, 7}},
    {"DescendingRange", "7-4", kPageListRangeNotAscending},
    {"OnePageRange", "5-5", kPageListRangeNotAscending},
    {"RangeWithoutEnd", "5-", kPageListRangeNotAscending},
    {"RangeWithoutStart", "-5", kPageListOutOfRange},
    {"TwoDashes", "3-5-7", kPageListMalformed},
    {"Letter", "3a", kPageListMalformed},
    {"TenPageRange", "2-11", kPageListOK, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"ElevenPageRange", "2-12", kPageListTooMany},
    {"RangeThenEleventhPage", "2-11,12", kPageListTooMany},
    {"TwoRangesOfTen", "2-6,10-14", kPageListOK, {2, 3, 4, 5, 6, 10, 11, 12, 13, 14}},
    {"TwoRangesOfEleven", "2-6,10-15", kPageListTooMany},
    {"TenSingles", "2,3,4,5,6,7,8,9,10,11", kPageListOK, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"EleventhSingle", "2,3,4,5,6,7,8,9,10,11,12", kPageListTooMany},
    {"TenSinglesAndARepeat",
     "2,3,4,5,6,7,8,9,10,11,7",
     kPageListOK,
     {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"FirstPieceFailsFirst", "1,abc", kPageListOutOfRange},
    {"MalformedPieceFirst", "abc,1", kPageListMalformed},
    {"EmptyPiecesIgnored", ",,3,,4,", kPageListOK, {3, 4}},
    {"OnlyCommas", ",,,", kPageListOK, {}},
    {"TopRange", "510-511", kPageListOK, {510, 511}},
    {"RangeStartingAtMaximum", "511-511", kPageListOutOfRange},
    {"RangeStartingAbove", "511-512", kPageListOutOfRange},
    // Numbers too large for the integer type fail the range check.
    {"HugeSingle", "99999999999999999999", kPageListOutOfRange},
    {"IntMaxPlusOne", "2147483648", kPageListOutOfRange},
    {"HugeRangeEnd", "3-99999999999999999999", kPageListOutOfRange},
    {"HugeRangeStart", "99999999999999999999-3", kPageListOutOfRange},
    // A range across the limit of pages or across the highest page.
    {"RangeAcrossHighestPage", "505-520", kPageListOutOfRange},
    {"RangeAcrossPageLimit", "2-5,6,7,8-20", kPageListTooMany},
    // Pages a range repeats cost nothing, as repeated single pages do.
    {"RangeRepeatsSingle", "3,2-11", kPageListOK, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"RangeInsideRange", "2-11,5-8", kPageListOK, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"OverlappingRanges", "2-6,4-8", kPageListOK, {2, 3, 4, 5, 6, 7, 8}},
    {"OverlapStillTooMany", "2-6,4-12", kPageListTooMany},
    {"SpaceIsMalformed", "3, 5", kPageListMalformed},
};

class ParsePageNumberTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsePageNumberTable, GivesTheCodeAndTheSortedPages) {
    const ParseCase& c = GetParam();
    std::array<int, kPageInsertPageLimit> pages{};
    // Starts at a value no parse can give, so a count that the parser never wrote cannot pass for
    // a result.
    int count = -1;
    int code = ParsePageNumber(c.text, pages, count, c.twoSided, c.coverMode,
                               kPageInsertMaximumPage, kPageInsertPageLimit);
    EXPECT_EQ(code, c.code);
    // After a failure the array is not compared, since the parser promises nothing about it. A
    // wrong code has already been reported above.
    if (code == kPageListOK) {
        EXPECT_EQ(std::vector<int>(pages.begin(), pages.begin() + count), c.pages);
    }
}

// The name column becomes part of the test name, so it must be unique in the table and hold
// letters, digits or underscores; GoogleTest rejects other characters.
INSTANTIATE_TEST_SUITE_P(Cases, ParsePageNumberTable, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParsePageNumber, NoTextIsMalformedAndAnotherCallStartsAfresh) {
    std::array<int, kPageInsertPageLimit> pages{};
    // A leftover count of 7 shows that a call without text still resets the count to 0 before it
    // fails.
    int count = 7;
    EXPECT_EQ(ParsePageNumber(std::nullopt, pages, count, false, 0, 511, 10), kPageListMalformed);
    EXPECT_EQ(count, 0);
    // Fills the array up to its limit. If these ten pages survived into the next call, "4" would
    // repeat one of them and the count would be 10, not 1.
    ASSERT_EQ(ParsePageNumber("2-11", pages, count, false, 0, 511, 10), kPageListOK);
    ASSERT_EQ(ParsePageNumber("4", pages, count, false, 0, 511, 10), kPageListOK);
    EXPECT_EQ(count, 1) << "no state is kept between calls";
}

TEST(PageListHelpers, CheckForIsValidNumberIsExistAndSort) {
    // Empty text counts as a number because no character in it fails. Whoever needs at least one
    // digit has to test for emptiness separately, as kCheckEmpty does.
    EXPECT_TRUE(isValidNumber(""));
    EXPECT_TRUE(isValidNumber("0123456789"));
    EXPECT_FALSE(isValidNumber("12-"));
    EXPECT_FALSE(isValidNumber("\xd9\xa3")); // an Arabic-Indic digit is not a digit here

    // The value 2 sits at index 2: a count of 3 reaches it, a count of 2 stops after 9. A null
    // list gives false even with a count above zero.
    const int list[] = {4, 9, 2};
    EXPECT_TRUE(isExist(list, 3, 2));
    EXPECT_FALSE(isExist(list, 2, 2)) << "only the first count entries";
    EXPECT_FALSE(isExist(nullptr, 3, 4));

    int unsorted[] = {9, 3, 7, 3, 1, 8};
    // Sorts five of the six entries. The 8 has to stay last, although a sort of the whole array
    // would put it before the 9.
    insertion_sort(unsorted, 5);
    EXPECT_EQ(std::vector<int>(unsorted, unsorted + 6), (std::vector<int>{1, 3, 3, 7, 9, 8}));

    struct CheckCase {
        const char* text;
        unsigned flags;
        // What checkFor returns: true means that the text fails at least one of the requested
        // checks.
        bool fails;
    };
    // The flags are bits and can be combined, and 0 requests no check, so "12a" passes. Four
    // accented letters are 8 bytes in UTF-8, just within the limit of eight. Empty text passes the
    // digit check and fails once kCheckEmpty is added.
    for (CheckCase c : {CheckCase{"", kCheckEmpty, true}, CheckCase{"3", kCheckEmpty, false},
                        CheckCase{"123456789", kCheckLongerThanEight, true},
                        CheckCase{"12345678", kCheckLongerThanEight, false},
                        CheckCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", kCheckLongerThanEight, false},
                        CheckCase{"12a", kCheckNonDigit, true}, CheckCase{"12a", 0, false},
                        CheckCase{"", kCheckNonDigit, false},
                        CheckCase{"", kCheckEmpty | kCheckNonDigit, true}}) {
        SCOPED_TRACE(std::string(c.text) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(checkFor(c.text, c.flags), c.fails);
    }
}

TEST(CustomTextFieldFormatter, LetsOnlyDigitsDashesAndCommasThroughWhenAsked) {
    CustomTextFieldFormatter formatter;
    EXPECT_TRUE(formatter.textIsValid("any text")) << "off after creation";
    formatter.allowsonlyNumericsAndSpecialCharacters(true);
    // The formatter judges characters, not the syntax of the list: ",,," passes here, and the
    // meaning of a list is left to ParsePageNumber.
    for (const char* valid : {"", "3,5-9", "1234567890-,", ",,,"})
        EXPECT_TRUE(formatter.textIsValid(valid)) << valid;
    for (const char* invalid : {"3 5", "3;5", "a", "3\n", "\xd9\xa3"})
        EXPECT_FALSE(formatter.textIsValid(invalid)) << invalid;

    std::optional<std::string> replacement;
    EXPECT_TRUE(formatter.isPartialStringValidNewEditingString("3,4", &replacement));
    EXPECT_EQ(replacement, "3,4");
    // Emptied so that the check after the refusal can tell an untouched replacement from the "3,4"
    // of the accepted edit.
    replacement.reset();
    EXPECT_FALSE(formatter.isPartialStringValidNewEditingString("3 4", &replacement));
    EXPECT_EQ(replacement, std::nullopt);

    ObjectValue value;
    EXPECT_TRUE(formatter.getObjectValueForString(&value, "2-6"));
    EXPECT_EQ(std::get<std::string>(value), "2-6");
    EXPECT_FALSE(formatter.getObjectValueForString(&value, "2 6"));
    // A caller that wants just the verdict may pass no place for the value.
    EXPECT_TRUE(formatter.getObjectValueForString(nullptr, "2"));
    EXPECT_EQ(formatter.stringForObjectValue(std::string("7,8")), "7,8");
    // A value that does not hold a string has no text form, so the result is empty rather than
    // "7".
    EXPECT_EQ(formatter.stringForObjectValue(std::int64_t{7}), std::nullopt);
}

} // namespace
