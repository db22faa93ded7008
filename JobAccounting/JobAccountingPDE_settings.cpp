// The job accounting panel: restore and save of the settings, and the stored account list.
#include "AccountPreferences.hpp"
#include "JobAccountingKeys.hpp"
#include "JobAccountingPDE.hpp"
#include "Preferences.hpp"

namespace orv {

bool JobAccountingPDE::restoreValuesAndReturnError() {
    std::optional<std::string> state = printSettingValue(kJobAccounting);
    if (!state || *state != optionValue::on) {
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
        setPrintSettingValue(kJobAccounting, optionValue::on);
        setPrintSettingValue(kManagementCodeValue, accountIDValue);
        if (glJobAccountingOptionName && glJobAccountingNonDefaultChoiceName)
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(
                *glJobAccountingOptionName, *glJobAccountingNonDefaultChoiceName);
        return true;
    }
    setPrintSettingValue(kJobAccounting, optionValue::off);
    setPrintSettingValue(kManagementCodeValue, std::nullopt);
    if (glJobAccountingOptionName)
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(*glJobAccountingOptionName,
                                                                     kDefault);
    return true;
}

void JobAccountingPDE::setAccountDataSource(std::shared_ptr<AccountTableDataSource> model) {
    if (model) accountList = std::move(model);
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

} // namespace orv
