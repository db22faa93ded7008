#include "JobSettingsPDE.hpp"

#include "Alert.hpp"
#include "Application.hpp"
#include "DefaultAccessCode.hpp"
#include "JobSettingsKeys.hpp"
#include "NSMyTextFormatter.hpp"
#include "NotificationCenter.hpp"

#include <algorithm>

namespace orv {

namespace {

const PanelFrameSettings kFrame = {.panelKind =
                                       "com.orvanta.pde.OrvantaJobSettings.JobSettingsKind",
                                   .nameKey = "JobSettingPanelName",
                                   .layoutName = "JobSettings",
                                   .helpBook = "Job Settings Help",
                                   .ppdOptionKeys = {std::string(kZRCollate)}};

constexpr std::string_view kPromptWindowsLayout = "PromptWindows";

bool isEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

} // namespace

JobSettingsPDE::JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : JobSettingsPDE(callback, bundle, [] { return userDefaultAccessCode(); }) {}

JobSettingsPDE::JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle,
                               DefaultAccessCodeSource defaultAccessCode)
    : PDEPanel(callback, bundle, kFrame), defaultAccessCode_(std::move(defaultAccessCode)) {
    registerAction("changeJobSettingEnableState", &JobSettingsPDE::changeJobSettingEnableState);
    registerAction("changeSelectedFeature", &JobSettingsPDE::changeSelectedFeature);
    registerAction("changeAccessCodeState", &JobSettingsPDE::changeAccessCodeState);
    registerAction("changeJobNameState", &JobSettingsPDE::changeJobNameState);
    registerAction("changeAccesCodeValue", &JobSettingsPDE::changeAccesCodeValue);
    registerAction("changeCustomJobNameValue", &JobSettingsPDE::changeCustomJobNameValue);
    registerAction("loadCustomBoxSettingWindow", &JobSettingsPDE::loadCustomBoxSettingWindow);

    customBoxSettingsController.setMainPDE(this);
    customBoxPromptController.setMainPDE(this);
    loadNibNamed(pluginBundle, kPromptWindowsLayout,
                 {{"customBoxSettingsController", &customBoxSettingsController},
                  {"customBoxPromptController", &customBoxPromptController}});
    panelView();
    // The handler looks at the flag only, so updates of any window may reach it.
    NotificationCenter::defaultCenter().addObserver(this,
                                                    std::string(Window::kDidUpdateNotification),
                                                    nullptr, [this] { updateUIOnlyIfNeeded(); });
    needToRefreshUI = true;
    restoreValuesAndReturnError();
}

JobSettingsPDE::~JobSettingsPDE() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Host to panel ----

void JobSettingsPDE::willShow() {
    if (!initialized) initializeUI();
    ppdInfo.reloadMarkedChoices(ppdFile);
    updateConstraints();
    if (pdeView) pdeView->setNeedsDisplay(true);
    needToRefreshUI = true;
}

bool JobSettingsPDE::restoreValuesAndReturnError() {
    if (getPPDSettingForOption(kJobSettingsEnabled) != kFlagOn) {
        resetSettings();
    } else {
        jobSettingEnableState = 1;
        // Switched on without a function: print normally.
        setSelectedFeature(getPPDSettingForOption(kZRCollate).value_or(std::string(kPrnDef)));
        setAccessCode(getPPDSettingForOption(kAccessCodeValue));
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

bool JobSettingsPDE::saveValuesAndReturnError() {
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    if (accessCodeState == 1 && !accessCodeIsValid(true)) return false;
    if (customJobNameState == 1 && !customJobNameIsValid(true)) return false;

    bool on = jobSettingEnableState == 1;
    auto text = [](const std::optional<std::string>& value) -> std::optional<std::string_view> {
        if (!value) return std::nullopt;
        return std::string_view(*value);
    };
    savePrintSettingChoiceForOptionWhichIsNonPPD(on ? kFlagOn : kFlagOff, kJobSettingsEnabled,
                                                 true);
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

SummaryInfo JobSettingsPDE::summaryInfo() {
    std::string status = jobSettingEnableState == 1 && selectedFeature
                             ? localizedString(*selectedFeature)
                             : localizedString(kNoneText);
    return {{localizedString(kSetting), status}};
}

bool JobSettingsPDE::shouldPrint() {
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    bool ok = customJobNameState != 1 || customJobNameIsValid(true);
    if (accessCodeState == 1 && !accessCodeIsValid(true)) return false;
    if (!ok) return false;
    if (shouldPromptForCustomBoxNumberAndPassword()) {
        customBoxPromptController.setBoxNumberAndPassword(std::nullopt, std::nullopt);
        if (customBoxPromptWindow) runModalForWindow(*customBoxPromptWindow);
        if (isEmpty(customBoxNumber)) return false;
        saveValuesAndReturnError();
        return true;
    }
    return ok;
}

// ---- Model ----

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

void JobSettingsPDE::setSelectedFeature(std::optional<std::string> keyword) {
    featureWillChangeTo(keyword);
    selectedFeature = std::move(keyword);
}

std::optional<std::string> JobSettingsPDE::getPPDSettingForOption(std::string_view key) {
    return printSettingValue(key);
}

bool JobSettingsPDE::savePrintSettingChoiceForOptionWhichIsNonPPD(
    std::optional<std::string_view> value, std::string_view key, bool nonPPD) {
    if (nonPPD)
        return PMPrintSettingsSetValue(printSettings(), key, value, false) == kPrintSettingsNoError;
    if (!value) return false;
    bool accepted = pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(key, *value);
    if (accepted) {
        ppdInfo.reloadMarkedChoices(ppdFile);
        updateConstraints();
    }
    return accepted;
}

void JobSettingsPDE::resetSettings() {
    jobSettingEnableState = 0;
    setSelectedFeature(std::string(kPrnDef));
    accessCodeState = 0;
    accessCodeValue = std::string();
    customJobNameState = 0;
    customJobNameValue = std::string();
    customBoxNumber = std::string();
    customBoxPassword = std::string();
}

// ---- Rules ----

void JobSettingsPDE::initializeUI() {
    if (initialized) return;
    initialized = true;
    ppdFile = hostPPD();
    if (ppdFile) {
        ppdOption = ppdFile.option(kZRCollate);
        ppdInfo = PPDInfo();
        ppdInfo.loadPPDFile(ppdFile);
        ppdInfo.loadConstraintsOnlyFor({std::string(kZRCollate)}, ppdFile);
    }
    populateChoices();
    if (accessCodeTextField && !accessCodeTextField->formatter()) {
        auto formatter = std::make_unique<NSMyTextFormatter>();
        formatter->allowsOnlyNumericCharacters(true);
        formatter->setMaximumStringLength(kAccessCodeLength);
        accessCodeTextField->setFormatter(std::move(formatter));
    }
    defaultView->setBorder(false);
    accessCodeSettingsView->setBorder(false);
    customBoxSettingsView->setBorder(false);
}

void JobSettingsPDE::populateChoices() {
    supportedChoices.clear();
    featuresPopUpButton->removeAllItems();
    featuresPopUpButton->setAutoenablesItems(false);
    for (std::string_view keyword : kFeatureMenuOrder)
        addChoiceIfSupported(keyword);
}

void JobSettingsPDE::addChoiceIfSupported(std::string_view keyword) {
    if (!ppdFile || !ppdOption || !ppdOption->choice(keyword)) return;
    featuresPopUpButton->addItemWithTitle(localizedString(keyword));
    supportedChoices.emplace_back(keyword);
}

void JobSettingsPDE::updateConstraints() {
    if (!initialized) initializeUI();
    for (std::size_t i = 0; i < supportedChoices.size(); ++i)
        if (auto* item = featuresPopUpButton->itemAtIndex(static_cast<int>(i)))
            item->enabled =
                ppdInfo.willAllowChangeOfOptionToChoice(kZRCollate, supportedChoices[i]);
}

void JobSettingsPDE::featureWillChangeTo(const std::optional<std::string>& keyword) {
    if (keyword == selectedFeature) return;
    if (keyword == kPrivatePrint) {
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

void JobSettingsPDE::disableCustomJobNameSettings() {
    jobNameRadioButtons->selectCellAtRowColumn(0, 0);
    jobNameRadioButtons->setEnabled(false);
    customJobNameState = 0;
    customJobNameValue = std::string();
}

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

bool JobSettingsPDE::shouldPromptForCustomBoxNumberAndPassword() {
    if (selectedFeature != kCustomBox) return false;
    if (isEmpty(customBoxNumber)) customBoxPromptState = 1;
    return customBoxPromptState == 1;
}

void JobSettingsPDE::updateUI() {
    if (!initialized) initializeUI();
    // A function whose menu item a constraint disabled (or that the menu
    // lacks) falls back to printing normally.
    std::optional<int> index = selectedFeature ? menuIndexOf(*selectedFeature) : std::nullopt;
    if (!index || !featuresPopUpButton->isItemEnabled(*index))
        setSelectedFeature(std::string(kPrnDef));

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

    setJobSettingEnableState(jobSettingEnableState);
    if (auto i = selectedFeature ? menuIndexOf(*selectedFeature) : std::nullopt)
        featuresPopUpButton->selectItemAtIndex(*i);

    accessCodeCheckBox->setState(accessCodeState);
    accessCodeTextField->setStringValue(accessCodeValue.value_or(""));
    accessCodeTextField->setEnabled(accessCodeState == 1);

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

void JobSettingsPDE::updateUIOnlyIfNeeded() {
    if (!needToRefreshUI) return;
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    needToRefreshUI = false;
    updateUI();
}

void JobSettingsPDE::flickerFirstResponderForWindow(Window* window) {
    if (window) window->flickerFirstResponder();
}

// ---- Control actions ----

void JobSettingsPDE::changeJobSettingEnableState(Control& sender) {
    jobSettingEnableState = static_cast<CheckBox&>(sender).state() ? 1 : 0;
    if (jobSettingEnableState == 0) {
        if (auto index = menuIndexOf(kPrnDef)) {
            featuresPopUpButton->selectItemAtIndex(*index);
            changeSelectedFeature(*featuresPopUpButton);
        }
        resetSettings();
    }
    needToRefreshUI = true;
}

void JobSettingsPDE::changeSelectedFeature(Control& sender) {
    int index = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
    if (index >= 0 && index < static_cast<int>(supportedChoices.size())) {
        std::string keyword = supportedChoices[static_cast<std::size_t>(index)];
        if (ppdInfo.willAllowChangeOfOptionToChoice(kZRCollate, keyword) &&
            savePrintSettingChoiceForOptionWhichIsNonPPD(keyword, kZRCollate, false)) {
            if (keyword != selectedFeature && keyword == kJobStorage) accessCodeState = 0;
            setSelectedFeature(keyword);
        }
    }
    needToRefreshUI = true;
}

void JobSettingsPDE::changeAccessCodeState(Control& sender) {
    accessCodeState = static_cast<CheckBox&>(sender).state() ? 1 : 0;
    accessCodeTextField->setEnabled(accessCodeState == 1);
    accessCodeValue = accessCodeState == 1 ? defaultAccessCodeText() : std::string();
    needToRefreshUI = true;
}

void JobSettingsPDE::changeJobNameState(Control& sender) {
    customJobNameState = static_cast<RadioMatrix&>(sender).selectedRow() == 1 ? 1 : 0;
    if (customJobNameState == 0) customJobNameValue = std::string();
    needToRefreshUI = true;
}

void JobSettingsPDE::changeAccesCodeValue(Control& sender) {
    accessCodeValue = static_cast<TextField&>(sender).stringValue();
    needToRefreshUI = true;
}

void JobSettingsPDE::changeCustomJobNameValue(Control& sender) {
    customJobNameValue = static_cast<TextField&>(sender).stringValue();
    needToRefreshUI = true;
}

void JobSettingsPDE::loadCustomBoxSettingWindow(Control&) {
    customBoxSettingsController.setBoxNumberAndPassword(customBoxNumber, customBoxPassword);
    if (customBoxSettingsWindow) runModalForWindow(*customBoxSettingsWindow);
}

// ---- Helpers ----

std::string JobSettingsPDE::defaultAccessCodeText() {
    std::optional<std::string> code = defaultAccessCode_ ? defaultAccessCode_() : std::nullopt;
    return code.value_or(std::string());
}

void JobSettingsPDE::runAlert(std::string_view titleKey, std::string_view messageKey) {
    NSRunAlertPanel(localizedString(titleKey), localizedString(messageKey), kAlertButton);
}

std::optional<int> JobSettingsPDE::menuIndexOf(std::string_view keyword) const {
    auto it = std::find(supportedChoices.begin(), supportedChoices.end(), keyword);
    if (it == supportedChoices.end()) return std::nullopt;
    return static_cast<int>(it - supportedChoices.begin());
}

} // namespace orv
