// The job settings panel: the control rules and the constraint rules.
#include "JobSettingsKeys.hpp"
#include "JobSettingsPDE.hpp"

namespace orv {

// Copies the model to the controls. The fallback for unavailable functions runs first, so the part
// shown below belongs to the function that will be used.
void JobSettingsPDE::updateUI() {
    if (!initialized) initializeUI();
    unavailableFunctionPrintsNormally();
    showSettingsViewOfFunction();
    // Passing the current state applies its side effects again. While off, this sets the function
    // to "PrnDef", so it must come before the menu item is selected.
    setJobSettingEnableState(jobSettingEnableState);
    if (auto i = selectedFeature ? menuIndexOf(*selectedFeature) : std::nullopt)
        featuresPopUpButton->selectItemAtIndex(*i);

    accessCodeCheckBox->setState(accessCodeState);
    accessCodeTextField->setStringValue(accessCodeValue.value_or(""));
    accessCodeTextField->setEnabled(accessCodeState == 1);
    showCustomJobName();
}

void JobSettingsPDE::unavailableFunctionPrintsNormally() {
    std::optional<int> index = selectedFeature ? menuIndexOf(*selectedFeature) : std::nullopt;
    if (!index || !featuresPopUpButton->isItemEnabled(*index))
        setSelectedFeature(std::string(kPrnDef));
}

// Both functions that can take an access code share one part. Each branch also hides the other
// part, whichever function was selected before.
void JobSettingsPDE::showSettingsViewOfFunction() {
    if (selectedFeature == kPrivatePrint || selectedFeature == kJobStorage) {
        resizeMainPanelToView(*accessCodeSettingsView);
        accessCodeSettingsView->setHidden(false);
        customBoxSettingsView->setHidden(true);
    } else if (selectedFeature == kCustomBox) {
        resizeMainPanelToView(*customBoxSettingsView);
        customBoxSettingsView->setHidden(false);
        accessCodeSettingsView->setHidden(true);
    } else {
        resizeMainPanelToView(*defaultView);
        accessCodeSettingsView->setHidden(true);
        customBoxSettingsView->setHidden(true);
    }
}

void JobSettingsPDE::showCustomJobName() {
    if (customJobNameState == 1) {
        jobNameRadioButtons->selectCellAtRowColumn(1, 0);
        customJobNameTextField->setEnabled(true);
        customJobNameTextField->setStringValue(customJobNameValue.value_or(""));
    } else {
        jobNameRadioButtons->selectCellAtRowColumn(0, 0);
        customJobNameTextField->setEnabled(false);
        customJobNameTextField->setStringValue(std::string());
    }
}

// Only menu items change here. A selected function that becomes disabled is replaced at the next
// updateUI.
void JobSettingsPDE::updateConstraints() {
    if (!initialized) initializeUI();
    for (std::size_t i = 0; i < supportedChoices.size(); ++i)
        if (auto* item = featuresPopUpButton->itemAtIndex(static_cast<int>(i)))
            item->enabled =
                ppdInfo.willAllowChangeOfOptionToChoice(kZRCollate, supportedChoices[i]);
}

// Must run before selectedFeature is assigned, because it compares with the old value. Setting the
// same function again returns at once and so keeps the codes already entered.
void JobSettingsPDE::featureWillChangeTo(const std::optional<std::string>& keyword) {
    if (keyword == selectedFeature) return;
    if (keyword == kPrivatePrint) {
        // Private print requires a code: the check box is set and locked, and the user's default
        // code is filled in. A stored job unlocks the box and starts without a code.
        accessCodeState = 1;
        accessCodeCheckBox->setEnabled(false);
        accessCodeValue = defaultAccessCodeText();
        disableCustomBoxSettings();
    } else if (keyword == kJobStorage) {
        accessCodeState = 0;
        accessCodeCheckBox->setEnabled(true);
        accessCodeValue = std::string();
        disableCustomBoxSettings();
    } else if (keyword == kCustomBox) {
        // An old number and password never carry over into a newly chosen custom box.
        customBoxNumber = std::string();
        customBoxPassword = std::string();
        disableAccessCodeSettings();
    } else {
        disableAccessCodeSettings();
        disableCustomBoxSettings();
    }
}

void JobSettingsPDE::disableAccessCodeSettings() {
    accessCodeState = 0;
    accessCodeCheckBox->setState(0);
    accessCodeValue = std::string();
}

void JobSettingsPDE::disableCustomBoxSettings() {
    customBoxNumber = std::string();
    customBoxPassword = std::string();
    customBoxPromptState = 0;
}

// Used when job storage is switched off; setJobSettingEnableState enables the radio buttons again
// when it is on.
void JobSettingsPDE::disableCustomJobNameSettings() {
    jobNameRadioButtons->selectCellAtRowColumn(0, 0);
    jobNameRadioButtons->setEnabled(false);
    customJobNameState = 0;
    customJobNameValue = std::string();
}

// A missing code is invalid, just like a malformed one. Callers ask only while accessCodeState is
// 1.
bool JobSettingsPDE::accessCodeIsValid(bool showAlert) {
    bool valid = accessCodeValue && isValidAccessCode(*accessCodeValue);
    if (!valid && showAlert) runAlert(kAccessCodeAlertTitle, kAccessCodeAlertMessage);
    return valid;
}

bool JobSettingsPDE::customJobNameIsValid(bool showAlert) {
    bool valid = customJobNameValue && isValidJobName(*customJobNameValue);
    if (!valid && showAlert) runAlert(kCustomJobNameAlertTitle, kCustomJobNameAlertMessage);
    return valid;
}

// This also changes the model: without a box number the prompt state becomes 1, and a later save
// records it. For a custom box, an empty number gives true, while number "12" with prompt state 0
// gives false.
bool JobSettingsPDE::shouldPromptForCustomBoxNumberAndPassword() {
    if (selectedFeature != kCustomBox) return false;
    if (isEmpty(customBoxNumber)) customBoxPromptState = 1;
    return customBoxPromptState == 1;
}

} // namespace orv
