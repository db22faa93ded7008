// The code fields' formatter, alone and in a text field.
#include "NSMyTextFormatter.hpp"

#include "TextField.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace orv;

enum class Field { AccessCode, BoxNumber, BoxPassword, AccountID, AtLeastTen };

// Limits that a case does not set keep the formatter's defaults, so BoxPassword accepts letters
// and spaces as well as digits.
std::unique_ptr<NSMyTextFormatter> formatterFor(Field field) {
    auto f = std::make_unique<NSMyTextFormatter>();
    switch (field) {
    case Field::AccessCode:
        f->allowsOnlyNumericCharacters(true);
        f->setMaximumStringLength(4);
        break;
    case Field::BoxNumber:
        f->allowsOnlyNumericCharacters(true);
        f->setMaximumStringLength(4);
        // Four digits reach 9999, so the length alone would let 1001 to 9999 through; the value
        // limit stops them.
        f->setMaximumIntegerValue(1000);
        break;
    case Field::BoxPassword:
        f->setMaximumStringLength(16);
        break;
    case Field::AccountID:
        f->allowsOnlyNumericCharacters(true);
        f->setMaximumStringLength(8);
        break;
    case Field::AtLeastTen:
        f->setMinimumIntegerValue(10);
        break;
    }
    return f;
}

// The candidate is the whole text as it would stand after the edit, not just the typed key. The
// replacement is what the check hands back: the candidate itself if valid, the limit if the number
// is out of range, nothing if a character or the length is refused. The condition is 0 for valid,
// 1 for a non-digit, 2 for too long, 3 for above the maximum and 4 for below the minimum.
struct EditCase {
    const char* name;
    Field field;
    std::string candidate;
    bool valid;
    std::optional<std::string> replacement;
    int condition;
};

// Characters are checked first, then the maximum value, then the length: 99999a reports 1, and
// 123456 reports 3 although it also has more than four digits. Length counts UTF-16 units, of
// which the emoji takes two: 14 + 2 = 16 fits, 15 + 2 = 17 does not. An empty text passes even
// with a minimum set, so a field can be cleared.
TEST(NSMyTextFormatter, PartialEditsOfEveryField) {
    const std::string sixteen(16, 'x');
    const EditCase cases[] = {
        {"AccessEmpty", Field::AccessCode, "", true, "", 0},
        {"AccessFourDigits", Field::AccessCode, "0123", true, "0123", 0},
        {"AccessFifthDigit", Field::AccessCode, "12345", false, std::nullopt, 2},
        {"AccessLetter", Field::AccessCode, "12a", false, std::nullopt, 1},
        {"AccessSpace", Field::AccessCode, "12 ", false, std::nullopt, 1},
        {"BoxEmpty", Field::BoxNumber, "", true, "", 0},
        {"BoxAtMaximum", Field::BoxNumber, "1000", true, "1000", 0},
        {"BoxAboveMaximum", Field::BoxNumber, "1001", false, "1000", 3},
        {"BoxSixDigitsValueBeforeLength", Field::BoxNumber, "123456", false, "1000", 3},
        {"BoxLetterBeforeValue", Field::BoxNumber, "99999a", false, std::nullopt, 1},
        {"BoxZeros", Field::BoxNumber, "0000", true, "0000", 0},
        {"PasswordSixteenOfAnyKind", Field::BoxPassword, "a b-C!\xc3\xa9" + std::string(9, '9'),
         true, "a b-C!\xc3\xa9" + std::string(9, '9'), 0},
        {"PasswordSeventeenth", Field::BoxPassword, sixteen + "y", false, std::nullopt, 2},
        {"PasswordCountsUtf16Units", Field::BoxPassword, std::string(14, 'x') + "\xf0\x9f\x98\x80",
         true, std::string(14, 'x') + "\xf0\x9f\x98\x80", 0},
        {"PasswordSurrogatePairOverflows", Field::BoxPassword,
         std::string(15, 'x') + "\xf0\x9f\x98\x80", false, std::nullopt, 2},
        {"AccountEightDigits", Field::AccountID, "12345678", true, "12345678", 0},
        {"AccountNinthDigit", Field::AccountID, "123456789", false, std::nullopt, 2},
        {"BelowMinimum", Field::AtLeastTen, "9", false, "10", 4},
        {"MinimumSkippedForEmpty", Field::AtLeastTen, "", true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto formatter = formatterFor(c.field);
        std::optional<std::string> replacement;
        EXPECT_EQ(formatter->isPartialStringValidNewEditingString(c.candidate, &replacement),
                  c.valid);
        EXPECT_EQ(replacement, c.replacement);
        EXPECT_EQ(formatter->lastFailCondition, c.condition);
    }
}

TEST(NSMyTextFormatter, EndOfEditingValueAndDisplay) {
    auto box = formatterFor(Field::BoxNumber);
    EXPECT_EQ(box->lastFailCondition, -1) << "no check yet";
    ObjectValue value;
    EXPECT_FALSE(box->getObjectValueForString(&value, "5000"));
    EXPECT_EQ(value, ObjectValue(std::string("1000"))) << "the limit, although refused";
    EXPECT_TRUE(box->getObjectValueForString(&value, "42"));
    EXPECT_EQ(value, ObjectValue(std::string("42")));
    // A null destination is accepted, and the reason for the refusal is still recorded.
    EXPECT_FALSE(box->getObjectValueForString(nullptr, "x"));
    EXPECT_EQ(box->lastFailCondition, 1);

    EXPECT_EQ(box->stringForObjectValue(std::string("7")), "7");
    // A value that holds no text gives no string at all; the number 7 is not converted to "7".
    EXPECT_EQ(box->stringForObjectValue(std::int64_t{7}), std::nullopt);
    EXPECT_EQ(box->stringForObjectValue(std::monostate{}), std::nullopt);
}

// Leading blanks are skipped, one sign may follow, and reading stops at the first non-digit. With
// no digit directly after the sign the result is 0, as for "- 5". Numbers beyond 32 bits stop at
// the nearest limit instead of wrapping round.
TEST(NSMyTextFormatter, IntegerValueOfText) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42},
        {" \t42abc", 42},
        {"-7", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0007", 7},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (auto [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(integerValueOfText(text), value);
    }
}

// What the user sees: a refused keystroke keeps the text, a refused one with
// a replacement shows the replacement.
TEST(NSMyTextFormatter, InAFieldRefusedKeysKeepTheTextAndLimitsReplaceIt) {
    TextField access;
    access.setFormatter(formatterFor(Field::AccessCode));
    // Keys arrive one at a time: the letter and the space are refused, and 5 would be a fifth
    // digit, so 1, 2, 3 and 4 remain.
    access.typeReplacingText("12a3 45");
    EXPECT_EQ(access.stringValue(), "1234");
    int actions = 0;
    access.setAction([&](Control&) { ++actions; });
    access.endEditing();
    EXPECT_EQ(actions, 1);

    TextField box;
    box.setFormatter(formatterFor(Field::BoxNumber));
    box.typeReplacingText("1001");
    EXPECT_EQ(box.stringValue(), "1000");
    // The pasted 7 joins the digits already there, which puts the value over 1000, so the limit is
    // shown again.
    box.pasteText("7");
    EXPECT_EQ(box.stringValue(), "1000");
    box.typeReplacingText("123456");
    EXPECT_EQ(box.stringValue(), "1000") << "six digits are over the limit once the fourth is";
    box.typeReplacingText("");
    // A paste is checked as a single edit; typed one by one, the same characters would have left
    // 12.
    box.pasteText("12x");
    EXPECT_EQ(box.stringValue(), "") << "a pasted letter is refused whole";
}

} // namespace
