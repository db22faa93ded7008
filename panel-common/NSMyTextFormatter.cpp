/*
 * Checks what is typed into a number or code field against the digit, value and length limits.
 * Both overrides run textIsValid first and then use the lastFailCondition it left to pick a
 * replacement text, so the check has to come before the replacement.
 */
#include "NSMyTextFormatter.hpp"

#include <algorithm>

namespace orv {

std::int32_t integerValueOfText(std::string_view text) {
    return leadingInteger32(text);
}

bool NSMyTextFormatter::textIsValid(std::string_view text) {
    // Cleared on each call, because the callers test for 3 and 4 even after a valid text. An empty
    // text passes every check below.
    lastFailCondition = 0;
    if (onlyNumerics &&
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        lastFailCondition = 1;
        return false;
    }
    // The parsed number is saturated, so with a maximum of 9999 the text "99999999999" reads as
    // 2147483647 and still fails as too large instead of wrapping.
    if (maxIntegerValue != kNoMaximum && !text.empty() &&
        std::int64_t{integerValueOfText(text)} > maxIntegerValue) {
        lastFailCondition = 3;
        return false;
    }
    if (minIntegerValue != kNoMinimum && !text.empty() &&
        std::int64_t{integerValueOfText(text)} < minIntegerValue) {
        lastFailCondition = 4;
        return false;
    }
    if (maxLength != 0 && utf16Length(text) > maxLength) {
        lastFailCondition = 2;
        return false;
    }
    return true;
}

bool NSMyTextFormatter::isPartialStringValidNewEditingString(
    std::optional<std::string_view> partial, std::optional<std::string>* newString) {
    bool valid = textIsValid(partial.value_or(std::string_view()));
    if (newString) {
        // A non-digit or an overlong text leaves newString untouched; a limit failure returns
        // false but still hands back the limit.
        if (valid && partial) *newString = std::string(*partial);
        if (lastFailCondition == 3) *newString = std::to_string(maxIntegerValue);
        if (lastFailCondition == 4) *newString = std::to_string(minIntegerValue);
    }
    return valid;
}

bool NSMyTextFormatter::getObjectValueForString(ObjectValue* value, std::string_view text) {
    bool valid = textIsValid(text);
    if (value) {
        if (valid) *value = std::string(text);
        if (lastFailCondition == 3) *value = std::to_string(maxIntegerValue);
        if (lastFailCondition == 4) *value = std::to_string(minIntegerValue);
    }
    return valid;
}

std::optional<std::string> NSMyTextFormatter::stringForObjectValue(const ObjectValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

} // namespace orv
