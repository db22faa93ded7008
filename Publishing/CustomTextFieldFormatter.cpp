/*
 * Accepts or refuses text for a field by checking it against a fixed character set, but only while
 * the flag is on. Typing and conversion to a value share textIsValid, so both apply the same rule.
 */
#include "CustomTextFieldFormatter.hpp"

namespace orv {

namespace {
constexpr std::string_view kPageListCharacters = "1234567890-,";
}

bool CustomTextFieldFormatter::textIsValid(std::string_view text) const {
    if (!onlyNumericsAndSpecialCharacters) return true;
    return text.find_first_not_of(kPageListCharacters) == std::string_view::npos;
}

bool CustomTextFieldFormatter::isPartialStringValidNewEditingString(
    std::optional<std::string_view> partial, std::optional<std::string>* newString) {
    // Missing text counts as empty, and empty text passes, so the field can be cleared.
    std::string_view text = partial.value_or(std::string_view());
    if (!textIsValid(text)) return false;
    if (newString) *newString = std::string(text);
    return true;
}

bool CustomTextFieldFormatter::getObjectValueForString(ObjectValue* value, std::string_view text) {
    if (!textIsValid(text)) return false;
    if (value) *value = std::string(text);
    return true;
}

std::optional<std::string>
CustomTextFieldFormatter::stringForObjectValue(const ObjectValue& value) {
    // A value that holds no string gives no text.
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

} // namespace orv
