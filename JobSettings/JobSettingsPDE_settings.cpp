// The job settings panel: restore and save of the settings, and the model setters.
#include "JobSettingsKeys.hpp"
#include "JobSettingsPDE.hpp"

namespace orv {

// Without the enabled flag set to "On", the other saved keys are not read and the model is reset.
bool JobSettingsPDE::restoreValuesAndReturnError() {
    if (getPPDSettingForOption(kJobSettingsEnabled) != kFlagOn) {
        resetSettings();
    } else {
        jobSettingEnableState = 1;
        // Switched on without a function: print normally.
        setSelectedFeature(getPPDSettingForOption(kZRCollate).value_or(std::string(kPrnDef)));
        // The function has to be set before these values, because changing it clears the access
        // code and the box fields.
        setAccessCode(getPPDSettingForOption(kAccessCodeValue));
        // No separate state is saved for the code or the job name: a text that is not empty means
        // switched on, an empty or missing one off.
        accessCodeState = isEmpty(accessCodeValue) ? 0 : 1;
        accessCodeTextField->setEnabled(accessCodeState == 1);
        setCustomBoxNumber(getPPDSettingForOption(kCustomBoxNumberValue));
        setCustomBoxPassword(getPPDSettingForOption(kCustomBoxPasswordValue));
        customBoxPromptState = getPPDSettingForOption(kCustomBoxPromptFlag) == kFlagOn ? 1 : 0;
        setCustomJobName(getPPDSettingForOption(kCustomJobNameValue));
        customJobNameState = isEmpty(customJobNameValue) ? 0 : 1;
        customJobNameTextField->setEnabled(customJobNameState == 1);
    }
    updateConstraints();
    needToRefreshUI = true;
    return true;
}

// Both checks come before the first write, so a refused save leaves the print settings as they
// were.
bool JobSettingsPDE::saveValuesAndReturnError() {
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    if (accessCodeState == 1 && !accessCodeIsValid(true)) return false;
    if (customJobNameState == 1 && !customJobNameIsValid(true)) return false;

    bool on = jobSettingEnableState == 1;
    // Keeps a missing value distinct from an empty one. The view points into the model's own
    // string, which outlives the call.
    auto text = [](const std::optional<std::string>& value) -> std::optional<std::string_view> {
        if (!value) return std::nullopt;
        return std::string_view(*value);
    };
    savePrintSettingChoiceForOptionWhichIsNonPPD(on ? kFlagOn : kFlagOff, kJobSettingsEnabled,
                                                 true);
    // While job storage is off, the printer option is saved as "PrnDef" whatever function the
    // model holds.
    savePrintSettingChoiceForOptionWhichIsNonPPD(
        on ? std::string_view(selectedFeature ? *selectedFeature : kPrnDef) : kPrnDef, kZRCollate,
        false);
    savePrintSettingChoiceForOptionWhichIsNonPPD(text(accessCodeValue), kAccessCodeValue, true);
    savePrintSettingChoiceForOptionWhichIsNonPPD(text(customJobNameValue), kCustomJobNameValue,
                                                 true);
    savePrintSettingChoiceForOptionWhichIsNonPPD(text(customBoxNumber), kCustomBoxNumberValue,
                                                 true);
    savePrintSettingChoiceForOptionWhichIsNonPPD(text(customBoxPassword), kCustomBoxPasswordValue,
                                                 true);
    savePrintSettingChoiceForOptionWhichIsNonPPD(customBoxPromptState == 1 ? kFlagOn : kFlagOff,
                                                 kCustomBoxPromptFlag, true);
    return true;
}

// Unlike the check box action, this does not tell the host; it brings the model and controls in
// line with the state.
void JobSettingsPDE::setJobSettingEnableState(int state) {
    jobSettingEnableState = state ? 1 : 0;
    jobStorageCheckBox->setState(jobSettingEnableState);
    if (jobSettingEnableState) {
        featuresPopUpButton->setEnabled(true);
        jobNameRadioButtons->setEnabled(true);
    } else {
        setSelectedFeature(std::string(kPrnDef));
        featuresPopUpButton->setEnabled(false);
        disableCustomJobNameSettings();
    }
}

// The old function must still be in place during the first call, which clears whatever the new one
// does not use.
void JobSettingsPDE::setSelectedFeature(std::optional<std::string> keyword) {
    featureWillChangeTo(keyword);
    selectedFeature = std::move(keyword);
}

std::optional<std::string> JobSettingsPDE::getPPDSettingForOption(std::string_view key) {
    return printSettingValue(key);
}

// There are two routes: panel settings are written directly, while the PPD option is offered to
// the host, which may refuse it. A missing value is not offered at all.
bool JobSettingsPDE::savePrintSettingChoiceForOptionWhichIsNonPPD(
    std::optional<std::string_view> value, std::string_view key, bool nonPPD) {
    if (nonPPD)
        return PMPrintSettingsSetValue(printSettings(), key, value, false) == kPrintSettingsNoError;
    if (!value) return false;
    bool accepted = pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(key, *value);
    if (accepted) {
        // An accepted choice changes what the constraints allow, so the marks are read again
        // before the menu items are updated.
        ppdInfo.reloadMarkedChoices(ppdFile);
        updateConstraints();
    }
    return accepted;
}

void JobSettingsPDE::resetSettings() {
    jobSettingEnableState = 0;
    // If the function already is "PrnDef", this clears nothing, and it never touches the job name.
    // The fields are therefore emptied one by one below.
    setSelectedFeature(std::string(kPrnDef));
    accessCodeState = 0;
    accessCodeValue = std::string();
    customJobNameState = 0;
    customJobNameValue = std::string();
    customBoxNumber = std::string();
    customBoxPassword = std::string();
}

} // namespace orv
