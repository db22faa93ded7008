#include "CustomBoxPrompt.hpp"

#include "Alert.hpp"
#include "Application.hpp"
#include "JobSettingsKeys.hpp"
#include "JobSettingsPDE.hpp"
#include "NSMyTextFormatter.hpp"

namespace orv {

CustomBoxPrompt::CustomBoxPrompt() {
    // The lambda calls a virtual method, so in a CustomBoxSettings object the OK button reaches
    // that class's okAction.
    registerAction("okAction", [this](Control& sender) { okAction(sender); });
    registerAction("cancelAction", [this](Control& sender) { cancelAction(sender); });
}

void CustomBoxPrompt::initializeUI() {
    if (initialized) return;
    initialized = true;
    if (mainPDE) pluginBundle = &mainPDE->bundle();
    auto number = std::make_unique<NSMyTextFormatter>();
    number->allowsOnlyNumericCharacters(true);
    number->setMaximumStringLength(kBoxNumberMaxLength);
    number->setMaximumIntegerValue(kBoxNumberMaxValue);
    boxNumberTextField->setFormatter(std::move(number));
    auto password = std::make_unique<NSMyTextFormatter>();
    password->setMaximumStringLength(kBoxPasswordMaxLength);
    passwordSecureTextField->setFormatter(std::move(password));
}

bool CustomBoxPrompt::customBoxNumberIsValid(bool showAlert) {
    const std::string& text = boxNumberTextField->stringValue();
    bool valid = isValidBoxNumber(text);
    if (!valid && showAlert) {
        auto lookUp = [this](std::string_view key) {
            return pluginBundle ? pluginBundle->localizedString(key) : std::string(key);
        };
        NSRunAlertPanel(lookUp(kCustomBoxNumberAlertTitle), lookUp(kCustomBoxNumberAlertMessage),
                        kAlertButton);
    }
    return valid;
}

void CustomBoxPrompt::setBoxNumberAndPassword(const std::optional<std::string>& number,
                                              const std::optional<std::string>& password) {
    boxNumberTextField->setStringValue(number.value_or(""));
    passwordSecureTextField->setStringValue(password.value_or(""));
    initializeUI();
}

void CustomBoxPrompt::okAction(Control& sender) {
    // An invalid number leaves the window open and the modal run going, so the user can correct it
    // after the alert.
    if (!customBoxNumberIsValid(true)) return;
    if (mainPDE) {
        mainPDE->setCustomBoxNumber(boxNumberTextField->stringValue());
        mainPDE->setCustomBoxPassword(passwordSecureTextField->stringValue());
    }
    closeWithSender(sender);
}

void CustomBoxPrompt::cancelAction(Control& sender) {
    closeWithSender(sender);
}

void CustomBoxPrompt::closeWithSender(Control& sender) {
    if (Window* w = window()) w->orderOut();
    stopModalWithCode(sender.tag());
}

} // namespace orv
