/*
 * Lets the user either give a box number and password now or have them asked for at print time.
 * The two radio buttons act as one switch that also enables the fields, and okAction reads that
 * switch to decide what the panel receives. The formatters, the number check and the closing come
 * from the base class.
 */
#include "CustomBoxSettings.hpp"

#include "JobSettingsPDE.hpp"

namespace orv {

CustomBoxSettings::CustomBoxSettings() {
    registerAction("radioButtonAction", [this](Control& sender) { radioButtonAction(sender); });
}

void CustomBoxSettings::setBoxNumberAndPassword(const std::optional<std::string>& number,
                                                const std::optional<std::string>& password) {
    // An empty number counts as none: "12" selects the specify button, "" the prompt button.
    bool given = number && !number->empty();
    RadioButton* button =
        given ? specifyBoxNumberRadioButton.get() : promptAtPrintRadioButton.get();
    if (button) setRadioButtonSelectionTo(*button);
    boxNumberTextField->setStringValue(number.value_or(""));
    passwordSecureTextField->setStringValue(password.value_or(""));
    initializeUI();
}

void CustomBoxSettings::setRadioButtonSelectionTo(RadioButton& button) {
    bool specify = &button == specifyBoxNumberRadioButton.get();
    specifyBoxNumberRadioButton->setState(specify);
    promptAtPrintRadioButton->setState(!specify);
    boxNumberTextField->setEnabled(specify);
    passwordSecureTextField->setEnabled(specify);
}

void CustomBoxSettings::radioButtonAction(Control& sender) {
    if (auto* button = dynamic_cast<RadioButton*>(&sender)) setRadioButtonSelectionTo(*button);
}

void CustomBoxSettings::okAction(Control& sender) {
    if (!mainPDE) return;
    if (specifyBoxNumberRadioButton->state() == 1) {
        if (customBoxNumberIsValid(true)) {
            mainPDE->setCustomBoxNumber(boxNumberTextField->stringValue());
            mainPDE->setCustomBoxPassword(passwordSecureTextField->stringValue());
            closeWithSender(sender);
        }
        mainPDE->setCustomBoxPromptState(0);
    } else if (promptAtPrintRadioButton->state() == 1) {
        // Emptying both values drops any number entered earlier, so the panel holds none until the
        // prompt at print time supplies one.
        mainPDE->setCustomBoxNumber(std::string());
        mainPDE->setCustomBoxPassword(std::string());
        closeWithSender(sender);
        mainPDE->setCustomBoxPromptState(1);
    }
}

} // namespace orv
