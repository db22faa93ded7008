/*
 * Checks the text of job settings, one predicate per rule, with followsRule picking the predicate
 * for a ValueRule. Values are tested as given, without trimming, so a space fails the digit rules.
 * Page lists go through ParsePageNumber and are rewritten in one form.
 */
#include "ValueRules.hpp"

#include "DecimalText.hpp"
#include "Utf8Text.hpp"
#include "parseNum.hpp"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// True for an empty text, so callers test the length or emptiness themselves.
bool allDigits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool isValidAccessCode(std::string_view code) {
    return code.size() == kAccessCodeLength && allDigits(code);
}

bool isValidBoxNumber(std::string_view number) {
    // Bounding the length first means at most 9999 reaches the conversion. "0000" passes this line
    // and fails the range test below, while "0012" is box 12.
    if (number.empty() || number.size() > kBoxNumberMaxLength || !allDigits(number)) return false;
    const int64_t box = leadingInteger(number);
    return box >= 1 && box <= kBoxNumberMaxValue;
}

bool isValidBoxPassword(std::string_view password) {
    return isValidUtf8(password) && utf16Length(password) <= kBoxPasswordMaxLength;
}

bool isValidJobName(std::string_view name) {
    return !name.empty();
}

bool isValidAccountID(std::string_view id) {
    return !id.empty() && allDigits(id);
}

bool isValidWatermarkText(std::string_view text) {
    return !text.empty() && isValidUtf8(text);
}

std::optional<std::string> canonicalPageList(std::string_view list, bool twoSided,
                                             int coverModeValue) {
    std::array<int, kPageInsertPageLimit> pages{};
    int count = 0;
    // A list of commas alone parses without error but holds no page, hence the count test. "7,3-5"
    // becomes "3,4,5,7,".
    if (ParsePageNumber(list, pages, count, twoSided, coverModeValue, kPageInsertMaximumPage,
                        kPageInsertPageLimit) != kPageListOK ||
        count == 0)
        return std::nullopt;
    std::string canonical;
    for (int i = 0; i < count; ++i)
        canonical += std::to_string(pages[static_cast<std::size_t>(i)]) + ",";
    return canonical;
}

bool followsRule(ValueRule rule, std::string_view value) {
    switch (rule) {
    case ValueRule::accessCode:
        return isValidAccessCode(value);
    case ValueRule::boxNumber:
        return isValidBoxNumber(value);
    case ValueRule::boxPassword:
        return isValidBoxPassword(value);
    case ValueRule::jobName:
        return isValidJobName(value);
    case ValueRule::accountID:
        return isValidAccountID(value);
    case ValueRule::pageList:
        // One-sided with cover mode 0 is the most lenient layout, so "2" passes here but
        // canonicalPageList refuses it when the front cover is printed on both sides.
        return canonicalPageList(value, false, 0).has_value();
    case ValueRule::watermarkText:
        return isValidWatermarkText(value);
    }
    return false;
}

} // namespace orv
