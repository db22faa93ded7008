/*
 * Adds an account entry or changes the description of an existing one. The caller hands over a
 * list and a target row, which fill the fields and decide which of them can be edited; OK then
 * checks the text, writes it to the list and closes with the button's tag. The target is kept in
 * editTarget between these two steps, so it has to be set before the dialog runs.
 */
#include "EditIDWindow.hpp"

#include "Alert.hpp"
#include "JobAccountingPDE.hpp"
#include "NSMyTextFormatter.hpp"

namespace orv {

EditIDWindow::EditIDWindow(JobAccountingPDE& pde) : OrWindowController(pde) {
    registerAction("okAction", &EditIDWindow::okAction);
}

void EditIDWindow::initializeUI() {
    accountIDTextField->setFormatter(makeAccountIDFormatter());
    initialized = true;
}

void EditIDWindow::updateUI() {
    if (!initialized) initializeUI();
}

void EditIDWindow::setTableDataSourceWithEditTarget(std::shared_ptr<AccountTableDataSource> model,
                                                    int target) {
    editTarget = target;
    setTableDataSource(std::move(model));
    if (target == -1) {
        window_->setTitle(mainPDE.localizedText("AddIDTitle"));
        accountIDTextField->setStringValue("");
        descriptionTextField->setStringValue("");
        accountIDTextField->setEditable(true);
        accountIDTextField->setSelectable(true);
        descriptionTextField->setEditable(true);
        window_->makeFirstResponder(accountIDTextField.get());
    } else if (accounts_ && target >= 0 && target < accounts_->count()) {
        window_->setTitle(mainPDE.localizedText("EditIDTitle"));
        accountIDTextField->setStringValue(accounts_->accountIDForIndex(target).value_or(""));
        descriptionTextField->setStringValue(accounts_->descriptionForIndex(target).value_or(""));
        // With the ID locked, OK hands back the ID the entry already has, so the duplicate check
        // is left to new entries; here it would find the entry itself.
        accountIDTextField->setEditable(false);
        accountIDTextField->setSelectable(false);
        descriptionTextField->setEditable(true);
        window_->makeFirstResponder(descriptionTextField.get());
    }
}

void EditIDWindow::refuse(std::string_view messageKey) {
    NSRunAlertPanel(mainPDE.localizedText("CannotAddID"), mainPDE.localizedText(messageKey), "OK");
}

void EditIDWindow::okAction(Control& sender) {
    // What is being typed counts, as the field's text.
    std::string accountID = accountIDTextField->stringValue();
    std::string description = descriptionTextField->stringValue();
    // Each refusal returns before the list is touched and before the dialog closes, so the user
    // can correct the text and press OK again. The validity check is told to stay silent because
    // refuse shows the alert.
    if (!accountIDIsValid(accountID, mainPDE.bundle(), false)) return refuse("EnterID");
    if (description.empty()) return refuse("EnterDescription");
    if (!accounts_) return;
    if (editTarget == -1) {
        if (accounts_->entryAlreadyExistsForAccountID(accountID)) return refuse("DuplicateID");
        accounts_->addAccountWithDescription(accountID, description);
    } else {
        accounts_->editAccountAtIndexWithAccountIDAndWithDescription(editTarget, accountID,
                                                                     description);
    }
    closeWithCode(sender.tag());
}

} // namespace orv
