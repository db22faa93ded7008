#include "NSMyTextFormatter.hpp"

#include <algorithm>

namespace orv {

std::int32_t integerValueOfText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        value = std::min<std::int64_t>(value, std::int64_t{INT32_MAX} + 1); // saturate early
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t n = lead < 0x80                   ? 1
                        : lead >= 0xF0 && lead < 0xF8 ? 4
                        : lead >= 0xE0                ? 3
                        : lead >= 0xC0                ? 2
                                                      : 1;
        bool whole = i + n <= utf8.size();
        for (std::size_t k = 1; whole && k < n; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) n = 1;
        units += n == 4 ? 2 : 1; // beyond the basic plane a character takes a surrogate pair
        i += n;
    }
    return units;
}

bool NSMyTextFormatter::textIsValid(std::string_view text) {
    lastFailCondition = 0;
    if (onlyNumerics &&
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        lastFailCondition = 1;
        return false;
    }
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
