#include "JobAccountingPDE.hpp"

#include "AccountPreferences.hpp"
#include "Alert.hpp"
#include "Application.hpp"
#include "NSMyTextFormatter.hpp"
#include "Preferences.hpp"

namespace orv {

std::optional<std::string> glJobAccountingOptionName;
std::optional<std::string> glJobAccountingNonDefaultChoiceName;

bool accountIDIsValid(std::string_view accountID, const Bundle& bundle, bool showAlert) {
    bool valid = isValidAccountID(accountID);
    if (!valid && showAlert)
        NSRunAlertPanel(bundle.localizedString("IDError"), bundle.localizedString("EnterID"), "OK");
    return valid;
}

std::unique_ptr<NSMyTextFormatter> makeAccountIDFormatter() {
    auto formatter = std::make_unique<NSMyTextFormatter>();
    formatter->allowsOnlyNumericCharacters(true);
    formatter->setMaximumStringLength(kAccountIDMaxLength);
    return formatter;
}

JobAccountingPDE::JobAccountingPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : PDEPanel(callback, bundle,
               {.panelKind = "com.orvanta.pde.OXAccountID.JobAccountingKind",
                .nameKey = "JobAccountingPanelName",
                .layoutName = std::string(kJobAccountingNibName),
                .helpBook = "Job Accounting Help",
                .ppdOptionKeys = {std::string(kOxManagment), std::string(kOXManagement)}}),
      accountList(std::make_shared<AccountTableDataSource>()), chooser(*this), idList(*this) {
    registerAction("changeEnableState", &JobAccountingPDE::changeEnableState);
    registerAction("changeAccountID", &JobAccountingPDE::changeAccountID);
    registerAction("loadChooseWindow", &JobAccountingPDE::loadChooseWindow);
    registerAction("loadIDListWindow", &JobAccountingPDE::loadIDListWindow);
    registerAction("tabViewDidSelectTabViewItem", &JobAccountingPDE::tabViewDidSelectTabViewItem);
    setGlobalFeatureAndOptionName();
}

JobAccountingPDE::~JobAccountingPDE() = default;

void JobAccountingPDE::setGlobalFeatureAndOptionName() {
    PPDView ppd = hostPPD();
    if (!ppd) return;
    auto option = ppd.option(kOxManagment);
    if (!option) option = ppd.option(kOXManagement);
    if (!option) {
        glJobAccountingOptionName = std::string(kOxManagment);
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
        return;
    }
    glJobAccountingOptionName = option->keyword;
    if (option->choice(kNonDefault1))
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
    else if (option->choice(kNonDefault2))
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault2);
    else
        glJobAccountingNonDefaultChoiceName = std::string(kNonDefault1);
}

void JobAccountingPDE::panelViewDidLoad() {
    chooser.loadWindow(pluginBundle, kChooseWindowNibName);
    idList.loadWindows(pluginBundle);
    chooseIDWindow = chooser.window();
    idListWindow = idList.window();
}

void JobAccountingPDE::initializeUI() {
    accountIDTextField->setFormatter(makeAccountIDFormatter());
    initialized = true;
}

void JobAccountingPDE::setAccountID(std::optional<std::string_view> accountID) {
    if (accountID) accountIDValue = std::string(*accountID);
}

void JobAccountingPDE::setAccountDataSource(std::shared_ptr<AccountTableDataSource> model) {
    if (model) accountList = std::move(model);
}

void JobAccountingPDE::showListAlert(std::string_view titleKey, const std::string& reason) {
    std::string message = reason;
    std::string detailKey = std::string(titleKey) + "Detail";
    if (pluginBundle.stringTable().contains(detailKey))
        message += "\n" + localizedString(detailKey);
    NSRunAlertPanel(localizedString(titleKey), message, "OK");
}

void JobAccountingPDE::populateDataSource() {
    if (unsavedAccountList) return;
    AccountListReading reading = readAccountList();
    if (reading.error) {
        // Redraws read the list again and again: say it once per fault.
        if (reading.error != lastReadError) showListAlert("ListNotRead", *reading.error);
        lastReadError = reading.error;
        return;
    }
    lastReadError.reset();
    accountList->setEntries(std::move(reading.entries));
    // Entries of another shape are left out of the table, once said; the
    // store keeps a copy of the file before a save replaces them.
    if (reading.unreadable > 0 && !unreadableEntriesReported)
        showListAlert(
            "ListPartlyRead",
            currentUserPreferences().file().string() + ": " + std::to_string(reading.unreadable) +
                " " +
                localizedString(reading.unreadable == 1 ? "UnreadableEntry" : "UnreadableEntries"));
    unreadableEntriesReported = reading.unreadable > 0;
}

bool JobAccountingPDE::savePreferences() {
    AccountListWriting writing = writeAccountEdits(listBaseline, accountList->dataSource());
    unsavedAccountList = !writing.saved;
    if (writing.saved) {
        // What other dialogs stored meanwhile shows here from now on.
        accountList->setEntries(writing.stored);
        listBaseline = std::move(writing.stored);
    }
    if (!writing.saved)
        showListAlert("ListNotSaved", *writing.problem);
    else if (writing.problem) // stored, but the file it replaced was set aside
        showListAlert("ListNotRead", *writing.problem);
    return writing.saved;
}

void JobAccountingPDE::commitEditing() {
    if (Window* window = accountIDTextField ? accountIDTextField->window() : nullptr)
        window->flickerFirstResponder();
}

bool JobAccountingPDE::restoreValuesAndReturnError() {
    std::optional<std::string> state = printSettingValue(kJobAccounting);
    if (!state || *state != "On") {
        jobAccountEnableState = 0;
        accountIDValue.clear();
    } else {
        jobAccountEnableState = 1;
        accountIDValue = printSettingValue(kManagementCodeValue).value_or("");
    }
    updateUI();
    return true;
}

bool JobAccountingPDE::saveValuesAndReturnError() {
    commitEditing();
    if (jobAccountEnableState == 1) {
        // Before the layout is loaded there is no field: the restored ID is the text.
        std::string text = accountIDTextField ? accountIDTextField->stringValue() : accountIDValue;
        if (!accountIDIsValid(text, pluginBundle, true)) return false;
        setAccountID(text);
        setPrintSettingValue(kJobAccounting, "On");
        setPrintSettingValue(kManagementCodeValue, accountIDValue);
        if (glJobAccountingOptionName && glJobAccountingNonDefaultChoiceName)
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(
                *glJobAccountingOptionName, *glJobAccountingNonDefaultChoiceName);
        return true;
    }
    setPrintSettingValue(kJobAccounting, "Off");
    setPrintSettingValue(kManagementCodeValue, std::nullopt);
    if (glJobAccountingOptionName)
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(*glJobAccountingOptionName,
                                                                     kDefault);
    return true;
}

bool JobAccountingPDE::shouldPrint() {
    commitEditing();
    if (jobAccountEnableState == 1 && !accountIDIsValid(accountIDValue, pluginBundle, false)) {
        NSRunAlertPanel(localizedString("CannotAddID"), localizedString("EnterID"), "OK");
        return false;
    }
    return true;
}

SummaryInfo JobAccountingPDE::summaryInfo() {
    return {{localizedString("AccountID"),
             jobAccountEnableState == 1 ? accountIDValue : localizedString("None")}};
}

void JobAccountingPDE::updateUI() {
    if (!initialized && accountIDTextField) initializeUI();
    bool on = jobAccountEnableState == 1;
    jobAccountingCheckBox->setState(on ? 1 : 0);
    accountIDTextField->setEnabled(on);
    accountIDTextField->setStringValue(on ? accountIDValue : std::string());
    if (on) populateDataSource();
    chooseButton->setEnabled(on && accountList->count() > 0);
}

void JobAccountingPDE::changeEnableState(Control& sender) {
    jobAccountEnableState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

void JobAccountingPDE::changeAccountID(Control& sender) {
    setAccountID(static_cast<TextField&>(sender).stringValue());
}

void JobAccountingPDE::loadChooseWindow(Control&) {
    setAccountID(accountIDTextField->stringValue());
    populateDataSource();
    chooser.setTableDataSource(accountList);
    if (chooseIDWindow) runModalForWindow(*chooseIDWindow);
    updateUI();
}

void JobAccountingPDE::loadIDListWindow(Control&) {
    populateDataSource();
    // The edit is told apart from other dialogs' changes by the list it
    // starts from; a list not saved yet keeps the one it was made from.
    if (!unsavedAccountList) listBaseline = accountList->dataSource();
    idList.setTableDataSource(accountList->copyWithZone());
    if (idListWindow) runModalForWindow(*idListWindow);
    updateUI();
}

} // namespace orv
