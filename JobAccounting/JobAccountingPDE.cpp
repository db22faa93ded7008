// The job accounting panel: frame and actions, and the shared account ID rule.
#include "JobAccountingPDE.hpp"

#include "Alert.hpp"
#include "Application.hpp"
#include "JobAccountingKeys.hpp"
#include "NSMyTextFormatter.hpp"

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
    // The limit applies to the formatter alone; accountIDIsValid accepts longer IDs, such as one
    // restored from the print settings.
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

void JobAccountingPDE::panelViewDidLoad() {
    chooser.loadWindow(pluginBundle, kChooseWindowNibName);
    idList.loadWindows(pluginBundle);
    // These are plain pointers into windows the two controllers manage; the load actions test them
    // for null before running a window.
    chooseIDWindow = chooser.window();
    idListWindow = idList.window();
}

void JobAccountingPDE::initializeUI() {
    accountIDTextField->setFormatter(makeAccountIDFormatter());
    initialized = true;
}

void JobAccountingPDE::commitEditing() {
    if (Window* window = accountIDTextField ? accountIDTextField->window() : nullptr)
        window->flickerFirstResponder();
}

bool JobAccountingPDE::shouldPrint() {
    commitEditing();
    // The check is silent because this method shows an alert with a different title. With
    // accounting off, the ID is not looked at.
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

void JobAccountingPDE::changeEnableState(Control& sender) {
    jobAccountEnableState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

void JobAccountingPDE::changeAccountID(Control& sender) {
    setAccountID(static_cast<TextField&>(sender).stringValue());
}

void JobAccountingPDE::loadChooseWindow(Control&) {
    // The closing updateUI rewrites the field from accountIDValue, so text not yet stored would be
    // lost without this line.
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

void JobAccountingPDE::showListAlert(std::string_view titleKey, const std::string& reason) {
    std::string message = reason;
    // The key is built from the title: "ListNotRead" looks for "ListNotReadDetail", and the extra
    // line is added just when the string table has it.
    std::string detailKey = std::string(titleKey) + "Detail";
    if (pluginBundle.stringTable().contains(detailKey))
        message += "\n" + localizedString(detailKey);
    NSRunAlertPanel(localizedString(titleKey), message, "OK");
}

void JobAccountingPDE::setAccountID(std::optional<std::string_view> accountID) {
    if (accountID) accountIDValue = std::string(*accountID);
}

} // namespace orv
