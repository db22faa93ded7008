#pragma once

#include "TextFormatter.hpp"

namespace orv {

// The filter of the page list field: when asked to, it refuses any text with
// a character other than digits, '-' and ','. A pasted text is checked whole.
// There is no length limit.
class CustomTextFieldFormatter : public TextFormatter {
  public:
    void allowsonlyNumericsAndSpecialCharacters(bool flag) {
        onlyNumericsAndSpecialCharacters = flag;
    }
    bool textIsValid(std::string_view text) const;

    bool isPartialStringValidNewEditingString(std::optional<std::string_view> partial,
                                              std::optional<std::string>* newString) override;
    bool getObjectValueForString(ObjectValue* value, std::string_view text) override;
    std::optional<std::string> stringForObjectValue(const ObjectValue& value) override;

    bool onlyNumericsAndSpecialCharacters = false;
};

} // namespace orv
