#pragma once

#include "CustomBoxSettings.hpp"
#include "PDEPanel.hpp"
#include "PPDInfo.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The job settings panel: sends a job to one of the printer's job storage
// functions (the PPD's "ZRCollate" choices) with an access code, a custom job
// name, or a custom box given now or asked for at print time. The model lives
// in plain fields; the controls follow it at the next update of the view's
// window after any change.
class JobSettingsPDE : public PDEPanel {
  public:
    // Where the panel gets the user's default access code (four digits, or
    // none when the user's preferences cannot give one).
    using DefaultAccessCodeSource = std::function<std::optional<std::string>()>;

    JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle);
    JobSettingsPDE(PDEPluginCallback& callback, const Bundle& bundle,
                   DefaultAccessCodeSource defaultAccessCode);
    ~JobSettingsPDE() override;

    // ---- Host to panel (JobSettingsPDE.cpp) ----
    void willShow() override;
    SummaryInfo summaryInfo() override;
    bool hasShouldPrint() const override { return true; }
    bool shouldPrint() override;
    void updateUIOnlyIfNeeded();
    void flickerFirstResponderForWindow(Window* window);

    // ---- Restore, save and the model (JobSettingsPDE_settings.cpp) ----
    bool restoreValuesAndReturnError() override;
    bool saveValuesAndReturnError() override;
    void setJobSettingEnableState(int state);
    void setSelectedFeature(std::optional<std::string> keyword);
    void setAccessCode(std::optional<std::string> code) { accessCodeValue = std::move(code); }
    void setCustomJobName(std::optional<std::string> name) { customJobNameValue = std::move(name); }
    void setCustomBoxNumber(std::optional<std::string> number) {
        customBoxNumber = std::move(number);
    }
    void setCustomBoxPassword(std::optional<std::string> password) {
        customBoxPassword = std::move(password);
    }
    void setCustomBoxPromptState(int state) { customBoxPromptState = state ? 1 : 0; }
    const Bundle& bundle() const { return pluginBundle; }
    std::optional<std::string> getPPDSettingForOption(std::string_view key);
    bool savePrintSettingChoiceForOptionWhichIsNonPPD(std::optional<std::string_view> value,
                                                      std::string_view key, bool nonPPD);
    void resetSettings();

    // ---- Control and constraint rules (JobSettingsPDE_rules.cpp) ----
    void updateUI();
    void updateConstraints();
    void featureWillChangeTo(const std::optional<std::string>& keyword);
    void disableAccessCodeSettings();
    void disableCustomBoxSettings();
    void disableCustomJobNameSettings();
    bool accessCodeIsValid(bool showAlert);
    bool customJobNameIsValid(bool showAlert);
    bool shouldPromptForCustomBoxNumberAndPassword();

    // ---- Menus (JobSettingsPDE_menus.cpp) ----
    void initializeUI();
    void populateChoices();
    void addChoiceIfSupported(std::string_view keyword);

    // Read-only views of the model, for the host's tests.
    int jobSettingEnableStateValue() const { return jobSettingEnableState; }
    const std::optional<std::string>& selectedFeatureValue() const { return selectedFeature; }
    int accessCodeStateValue() const { return accessCodeState; }
    const std::optional<std::string>& accessCode() const { return accessCodeValue; }
    int customJobNameStateValue() const { return customJobNameState; }
    const std::optional<std::string>& customJobName() const { return customJobNameValue; }
    const std::optional<std::string>& customBoxNumberValue() const { return customBoxNumber; }
    const std::optional<std::string>& customBoxPasswordValue() const { return customBoxPassword; }
    int customBoxPromptStateValue() const { return customBoxPromptState; }
    const std::vector<std::string>& supportedChoicesList() const { return supportedChoices; }
    bool needsRefresh() const { return needToRefreshUI; }

  private:
    // Kept by design: a function whose menu item a constraint disabled (or
    // that the menu lacks) falls back to printing normally ("PrnDef").
    void unavailableFunctionPrintsNormally();
    // The view of the selected function: access code, custom box, or plain.
    void showSettingsViewOfFunction();
    void showCustomJobName();
    static bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    // Control actions (JobSettingsPDE.cpp).
    void changeJobSettingEnableState(Control& sender);
    void changeSelectedFeature(Control& sender);
    void changeAccessCodeState(Control& sender);
    void changeJobNameState(Control& sender);
    void changeAccesCodeValue(Control& sender);
    void changeCustomJobNameValue(Control& sender);
    void loadCustomBoxSettingWindow(Control& sender);

    // The text the access code takes where the user switches it on: the user's
    // own default code, or empty when there is none (validation then asks).
    std::string defaultAccessCodeText();
    void runAlert(std::string_view titleKey, std::string_view messageKey);
    std::optional<int> menuIndexOf(std::string_view keyword) const;

    PPDView ppdFile; // the host's, taken at the first initializeUI
    std::optional<PPDOption> ppdOption;
    PPDInfo ppdInfo;
    bool ppdInfoLoaded = false;

    bool needToRefreshUI = true;
    std::vector<std::string> supportedChoices;
    int jobSettingEnableState = 0;
    std::optional<std::string> selectedFeature;
    int accessCodeState = 0;
    std::optional<std::string> accessCodeValue;
    int customJobNameState = 0;
    std::optional<std::string> customJobNameValue;
    std::optional<std::string> customBoxNumber;
    std::optional<std::string> customBoxPassword;
    int customBoxPromptState = 0;

    DefaultAccessCodeSource defaultAccessCode_;

    Outlet<CheckBox> jobStorageCheckBox{*this, "jobStorageCheckBox"};
    Outlet<PopUpButton> featuresPopUpButton{*this, "featuresPopUpButton"};
    Outlet<CheckBox> accessCodeCheckBox{*this, "accessCodeCheckBox"};
    Outlet<TextField> accessCodeTextField{*this, "accessCodeTextField"};
    Outlet<RadioMatrix> jobNameRadioButtons{*this, "jobNameRadioButtons"};
    Outlet<TextField> customJobNameTextField{*this, "customJobNameTextField"};
    Outlet<Button> customBoxSettingsButton{*this, "customBoxSettingsButton"};
    Outlet<Box> defaultView{*this, "defaultView"};
    Outlet<Box> accessCodeSettingsView{*this, "accessCodeSettingsView"};
    Outlet<Box> customBoxSettingsView{*this, "customBoxSettingsView"};
    Outlet<Window> customBoxSettingsWindow{*this, "customBoxSettingsWindow"};
    Outlet<Window> customBoxPromptWindow{*this, "customBoxPromptWindow"};

    CustomBoxSettings customBoxSettingsController;
    CustomBoxPrompt customBoxPromptController;
};

} // namespace orv
