#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orv {

// A field's value: none, a text or a number.
using ObjectValue = std::variant<std::monostate, std::string, std::int64_t>;

// What a text field consults for every edit, to turn its final text into the
// field's value, and to show a value as text.
class TextFormatter {
  public:
    virtual ~TextFormatter() = default;

    // Checks the text the field would hold after an edit. A refused edit with
    // a replacement makes the field show the replacement; without one the field
    // keeps its text.
    virtual bool isPartialStringValidNewEditingString(std::optional<std::string_view> partial,
                                                      std::optional<std::string>* newString) = 0;
    // Turns the final text into the value; may set a value while answering false.
    virtual bool getObjectValueForString(ObjectValue* value, std::string_view text) = 0;
    virtual std::optional<std::string> stringForObjectValue(const ObjectValue& value) = 0;
};

} // namespace orv
