#pragma once

#include "AccountTableDataSource.hpp"
#include "ChooseWindow.hpp"
#include "IDListWindow.hpp"
#include "JobAccountingKeys.hpp"
#include "PDEPanel.hpp"
#include "TabView.hpp"
#include "TextField.hpp"
#include "ValueRules.hpp"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class NSMyTextFormatter;

// The PPD names for every panel of the process: unset until a panel is made
// with a PPD, then chosen again at each panel creation.
extern std::optional<std::string> glJobAccountingOptionName;
extern std::optional<std::string> glJobAccountingNonDefaultChoiceName;

// Valid: not empty and every character a decimal digit (no length limit).
// When invalid and `showAlert`, the "IDError" / "EnterID" alert with the bundle's texts.
bool accountIDIsValid(std::string_view accountID, const Bundle& bundle, bool showAlert);
// The formatter of the account ID fields.
std::unique_ptr<NSMyTextFormatter> makeAccountIDFormatter();

// The job accounting panel: switches job accounting on, takes the account ID
// (typed, or picked from the user's list in the chooser) and writes it as the
// job's management code with the PPD's account management choice. The list
// is kept in the user's preferences, shared by every application.
class JobAccountingPDE : public PDEPanel {
  public:
    JobAccountingPDE(PDEPluginCallback& callback, const Bundle& bundle);
    ~JobAccountingPDE() override;

    // ---- Frame and actions (JobAccountingPDE.cpp) ----
    // None is ignored: the ID stays.
    void setAccountID(std::optional<std::string_view> accountID);
    const std::string& accountID() const { return accountIDValue; }
    bool isJobAccountingOn() const { return jobAccountEnableState == 1; }
    bool hasShouldPrint() const override { return true; }
    bool shouldPrint() override;
    SummaryInfo summaryInfo() override;
    void willShow() override { updateUI(); }
    void changeEnableState(Control& sender);
    void changeAccountID(Control& sender);
    void loadChooseWindow(Control& sender);
    void loadIDListWindow(Control& sender);
    void tabViewDidSelectTabViewItem(Control&) {}
    std::string localizedText(std::string_view key) const { return localizedString(key); }
    const Bundle& bundle() const { return pluginBundle; }
    ChooseWindow& chooseWindowController() { return chooser; }
    IDListWindow& idListWindowController() { return idList; }

    // ---- Restore and save, the stored account list (JobAccountingPDE_settings.cpp) ----
    bool restoreValuesAndReturnError() override;
    bool saveValuesAndReturnError() override;
    const std::shared_ptr<AccountTableDataSource>& accountDataSource() const { return accountList; }
    void setAccountDataSource(std::shared_ptr<AccountTableDataSource> model);
    // Refills the list from the preferences (a missing list keeps it). While
    // the panel holds a list that could not be saved, that list stays.
    void populateDataSource();
    // Stores the list as edited in the list window, merged with what other
    // dialogs stored since it opened; the panel's list becomes the stored
    // one. On failure an alert says why, the panel keeps the list for this
    // dialog, and false is answered.
    bool savePreferences();
    bool holdsUnsavedAccountList() const { return unsavedAccountList; }

    // ---- Control rules and the PPD option (JobAccountingPDE_rules.cpp) ----
    void updateUI();
    // Kept by design: the accounting option is "OxManagment", else
    // "OXManagement", and its account choice "MG00000000", else "MG0000";
    // without either option the first spellings are used.
    void setGlobalFeatureAndOptionName();

  protected:
    void panelViewDidLoad() override;

  private:
    void initializeUI();
    // Makes the field's action store what is being typed, as the platform
    // does when the first responder resigns and is restored.
    void commitEditing();
    void showListAlert(std::string_view titleKey, const std::string& reason);

    std::shared_ptr<AccountTableDataSource> accountList;
    int jobAccountEnableState = 0;
    std::string accountIDValue;
    bool unsavedAccountList = false;
    // The list as it was when the list window's edit began.
    std::vector<AccountEntry> listBaseline;
    std::optional<std::string> lastReadError;
    bool unreadableEntriesReported = false;

    ChooseWindow chooser;
    IDListWindow idList;
    Window* chooseIDWindow = nullptr;
    Window* idListWindow = nullptr;

    Outlet<CheckBox> jobAccountingCheckBox{*this, "jobAccountingCheckBox"};
    Outlet<TextField> accountIDTextField{*this, "accountIDTextField"};
    Outlet<Button> chooseButton{*this, "chooseButton"};
    Outlet<Button> codeListButton{*this, "codeListButton"};
    Outlet<TabView> tabView{*this, "tabView"};
};

} // namespace orv
