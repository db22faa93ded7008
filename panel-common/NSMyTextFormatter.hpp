#pragma once

#include "DecimalText.hpp"
#include "TextFormatter.hpp"
#include "Utf8Text.hpp"

#include <cstdint>

namespace orv {

// The formatter of the short code fields (access code, box number, box
// password, account ID): refuses non-digits in a digits-only field and texts
// over the maximum length, and replaces a value beyond a limit by the limit.
class NSMyTextFormatter : public TextFormatter {
  public:
    // The unset bounds are the 32-bit extremes in reverse order.
    static constexpr std::int64_t kNoMaximum = INT32_MIN;
    static constexpr std::int64_t kNoMinimum = INT32_MAX;

    NSMyTextFormatter() = default;

    void allowsOnlyNumericCharacters(bool flag) { onlyNumerics = flag; }
    void setMaximumStringLength(std::uint64_t length) { maxLength = length; }
    void setMaximumIntegerValue(std::int64_t value) { maxIntegerValue = value; }
    void setMinimumIntegerValue(std::int64_t value) { minIntegerValue = value; }

    // The check; records lastFailCondition (0 passed, 1 non-digit, 2 too long,
    // 3 above the maximum, 4 below the minimum). Value checks come before the
    // length check.
    bool textIsValid(std::string_view text);

    bool isPartialStringValidNewEditingString(std::optional<std::string_view> partial,
                                              std::optional<std::string>* newString) override;
    bool getObjectValueForString(ObjectValue* value, std::string_view text) override;
    std::optional<std::string> stringForObjectValue(const ObjectValue& value) override;

    std::int32_t lastFailCondition = -1;
    bool onlyNumerics = false;
    std::uint64_t maxLength = 0;
    std::int64_t maxIntegerValue = kNoMaximum;
    std::int64_t minIntegerValue = kNoMinimum;
};

// The leading decimal number of a text: white space skipped, an optional
// sign, digits up to the first other character; 0 without digits; saturated
// to the 32-bit range (leadingInteger32). utf16Length is in Utf8Text.hpp.
std::int32_t integerValueOfText(std::string_view text);

} // namespace orv
