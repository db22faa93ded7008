// The job settings panel: frame and actions.
#include "JobSettingsPDE.hpp"

#include "Alert.hpp"
#include "Application.hpp"
#include "DefaultAccessCode.hpp"
#include "JobSettingsKeys.hpp"
#include "NotificationCenter.hpp"

namespace orv {

namespace {

// The layout name must match the one JobSettingsPDEPlugin registers for the panel view.
const PanelFrameSettings kFrame = {.panelKind =
                                       "com.orvanta.pde.OrvantaJobSettings.JobSettingsKind",
                                   .nameKey = "JobSettingPanelName",
                                   .layoutName = "JobSettings",
                                   .helpBook = "Job Settings Help",
                                   .ppdOptionKeys = {std::string(kZRCollate)}};

// Must match the name under which JobSettingsPDEPlugin registers the dialogs.
constexpr std::string_view kPromptWindowsLayout = "PromptWindows";

} // namespace

// The source is a function, not a stored code, so the user's default is looked up each time a code
// is needed.
JobSettingsPDE::JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : JobSettingsPDE(callback, bundle, [] { return userDefaultAccessCode(); }) {}

JobSettingsPDE::JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle,
                               DefaultAccessCodeSource defaultAccessCode)
    : PDEPanel(callback, bundle, kFrame), defaultAccessCode_(std::move(defaultAccessCode)) {
    // The names are the action strings of the layout and must be spelled exactly as they are
    // there.
    registerAction("changeJobSettingEnableState", &JobSettingsPDE::changeJobSettingEnableState);
    registerAction("changeSelectedFeature", &JobSettingsPDE::changeSelectedFeature);
    registerAction("changeAccessCodeState", &JobSettingsPDE::changeAccessCodeState);
    registerAction("changeJobNameState", &JobSettingsPDE::changeJobNameState);
    registerAction("changeAccesCodeValue", &JobSettingsPDE::changeAccesCodeValue);
    registerAction("changeCustomJobNameValue", &JobSettingsPDE::changeCustomJobNameValue);
    registerAction("loadCustomBoxSettingWindow", &JobSettingsPDE::loadCustomBoxSettingWindow);

    // Both controllers know the panel before the layout that names them as owners is loaded.
    customBoxSettingsController.setMainPDE(this);
    customBoxPromptController.setMainPDE(this);
    loadNibNamed(pluginBundle, kPromptWindowsLayout,
                 {{"customBoxSettingsController", &customBoxSettingsController},
                  {"customBoxPromptController", &customBoxPromptController}});
    // The view is requested before the restore below, which already reaches controls through the
    // outlets.
    panelView();
    // The handler looks at the flag only, so updates of any window may reach it.
    NotificationCenter::defaultCenter().addObserver(this,
                                                    std::string(Window::kDidUpdateNotification),
                                                    nullptr, [this] { updateUIOnlyIfNeeded(); });
    needToRefreshUI = true;
    restoreValuesAndReturnError();
}

// The observer's callback holds this pointer, so it must be gone before the panel is.
JobSettingsPDE::~JobSettingsPDE() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The marked choices are read again before the constraints, since the constraints are judged
// against them and they may have changed while the panel was not shown.
void JobSettingsPDE::willShow() {
    if (!initialized) initializeUI();
    ppdInfo.reloadMarkedChoices(ppdFile);
    updateConstraints();
    if (pdeView) pdeView->setNeedsDisplay(true);
    needToRefreshUI = true;
}

SummaryInfo JobSettingsPDE::summaryInfo() {
    std::string status = jobSettingEnableState == 1 && selectedFeature
                             ? localizedString(*selectedFeature)
                             : localizedString(kNoneText);
    return {{localizedString(kSetting), status}};
}

// Returning false refuses the print. The name result is kept while the access code is checked, so
// one attempt can report both problems.
bool JobSettingsPDE::shouldPrint() {
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    bool ok = customJobNameState != 1 || customJobNameIsValid(true);
    if (accessCodeState == 1 && !accessCodeIsValid(true)) return false;
    if (!ok) return false;
    if (shouldPromptForCustomBoxNumberAndPassword()) {
        // The dialog starts without a number or password. If the panel still has no box number
        // once it closes, the print is refused.
        customBoxPromptController.setBoxNumberAndPassword(std::nullopt, std::nullopt);
        if (customBoxPromptWindow) runModalForWindow(*customBoxPromptWindow);
        if (isEmpty(customBoxNumber)) return false;
        // The prompt changes only the model, so it has to be saved again for the job to carry the
        // box number.
        saveValuesAndReturnError();
        return true;
    }
    return ok;
}

// Runs on window updates, hence the early return. The flag is cleared after the flicker, so a
// change made by an action during it is covered by this same refresh.
void JobSettingsPDE::updateUIOnlyIfNeeded() {
    if (!needToRefreshUI) return;
    flickerFirstResponderForWindow(pdeView ? pdeView->window() : nullptr);
    needToRefreshUI = false;
    updateUI();
}

void JobSettingsPDE::flickerFirstResponderForWindow(Window* window) {
    if (window) window->flickerFirstResponder();
}

void JobSettingsPDE::changeJobSettingEnableState(Control& sender) {
    jobSettingEnableState = static_cast<CheckBox&>(sender).state() ? 1 : 0;
    if (jobSettingEnableState == 0) {
        // Switching off goes through the same path as a user's pick of "PrnDef", so the host hears
        // of it too. A menu without that item skips this, and resetSettings clears the model
        // either way.
        if (auto index = menuIndexOf(kPrnDef)) {
            featuresPopUpButton->selectItemAtIndex(*index);
            changeSelectedFeature(*featuresPopUpButton);
        }
        resetSettings();
    }
    needToRefreshUI = true;
}

// The menu index is also the index into supportedChoices. If a constraint or the host refuses the
// choice, selectedFeature keeps its old value and the refresh moves the menu back to it.
void JobSettingsPDE::changeSelectedFeature(Control& sender) {
    int index = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
    if (index >= 0 && index < static_cast<int>(supportedChoices.size())) {
        std::string keyword = supportedChoices[static_cast<std::size_t>(index)];
        if (ppdInfo.willAllowChangeOfOptionToChoice(kZRCollate, keyword) &&
            savePrintSettingChoiceForOptionWhichIsNonPPD(keyword, kZRCollate, false)) {
            // Picking the same function again leaves the access code as it is; only a real change
            // starts with it off.
            if (keyword != selectedFeature && keyword == kJobStorage) accessCodeState = 0;
            setSelectedFeature(keyword);
        }
    }
    needToRefreshUI = true;
}

void JobSettingsPDE::changeAccessCodeState(Control& sender) {
    accessCodeState = static_cast<CheckBox&>(sender).state() ? 1 : 0;
    accessCodeTextField->setEnabled(accessCodeState == 1);
    // Switching on replaces the text with the user's default code; switching off empties it, so no
    // old code is saved.
    accessCodeValue = accessCodeState == 1 ? defaultAccessCodeText() : std::string();
    needToRefreshUI = true;
}

void JobSettingsPDE::changeJobNameState(Control& sender) {
    // Row 0 is the document name and row 1 the custom name. Going back to row 0 discards the typed
    // name.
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
    // The dialog is given the current values before it runs, so it opens on what the panel holds.
    customBoxSettingsController.setBoxNumberAndPassword(customBoxNumber, customBoxPassword);
    if (customBoxSettingsWindow) runModalForWindow(*customBoxSettingsWindow);
}

std::string JobSettingsPDE::defaultAccessCodeText() {
    std::optional<std::string> code = defaultAccessCode_ ? defaultAccessCode_() : std::nullopt;
    return code.value_or(std::string());
}

void JobSettingsPDE::runAlert(std::string_view titleKey, std::string_view messageKey) {
    NSRunAlertPanel(localizedString(titleKey), localizedString(messageKey), kAlertButton);
}

} // namespace orv
