#pragma once

#include "CustomBoxPrompt.hpp"

namespace orv {

// The custom box settings dialog: give box number and password now, or ask
// for them when printing.
class CustomBoxSettings : public CustomBoxPrompt {
  public:
    CustomBoxSettings();

    // Selects the specify button when a number is given, else the prompt
    // button; fills both fields; then initializeUI.
    void setBoxNumberAndPassword(const std::optional<std::string>& number,
                                 const std::optional<std::string>& password) override;
    // Selects that button and deselects the other; the fields are enabled
    // exactly when the specify button is selected.
    void setRadioButtonSelectionTo(RadioButton& button);

  protected:
    void okAction(Control& sender) override;

  private:
    void radioButtonAction(Control& sender);

    Outlet<RadioButton> specifyBoxNumberRadioButton{*this, "specifyBoxNumberRadioButton"};
    Outlet<RadioButton> promptAtPrintRadioButton{*this, "promptAtPrintRadioButton"};
};

} // namespace orv
