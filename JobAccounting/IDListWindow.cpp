/*
 * Lets the user add, edit and delete account entries in a working list, and gives that list to the
 * panel on OK. Each command finds its row through targetRow, changes the list directly or through
 * the edit dialog, and then calls listChanged, whose flag tells OK whether there is something to
 * save.
 */
#include "IDListWindow.hpp"

#include "Application.hpp"
#include "JobAccountingPDE.hpp"

namespace orv {

IDListWindow::IDListWindow(JobAccountingPDE& pde) : ChooseWindow(pde), editController(pde) {
    registerAction("addAction", &IDListWindow::addAction);
    registerAction("editAction", &IDListWindow::editAction);
    registerAction("deleteAction", &IDListWindow::deleteAction);
}

void IDListWindow::loadWindows(const Bundle& bundle) {
    loadWindow(bundle, kIDListWindowNibName);
    // runEditDialog dereferences this window without a test, so it must be loaded before an add or
    // edit.
    editController.loadWindow(bundle, kEditIDWindowNibName);
}

void IDListWindow::setTableDataSource(std::shared_ptr<AccountTableDataSource> model) {
    ChooseWindow::setTableDataSource(std::move(model));
    accountListModified = false;
}

void IDListWindow::initializeUI() {
    ChooseWindow::initializeUI();
    initializeTableViewContextMenu();
}

void IDListWindow::initializeTableViewContextMenu() {
    if (menuBuilt) return;
    auto menu = std::make_unique<Menu>();
    menu->addItem(mainPDE.localizedText("Add"), [this] { addAction(*tableView); });
    menu->addItem(mainPDE.localizedText("Edit"), [this] { editAction(*tableView); });
    menu->addItem(mainPDE.localizedText("Delete"), [this] { deleteAction(*tableView); });
    tableView->setMenu(std::move(menu));
    menuBuilt = true;
}

void IDListWindow::updateUI() {
    bool hasEntries = redrawTable();
    editButton->setEnabled(hasEntries);
    deleteButton->setEnabled(hasEntries);
    addButton->setEnabled(true);
    okButton->setEnabled(true);
}

std::optional<int> IDListWindow::targetRow() const {
    int row = tableView->clickedRow();
    // The clicked row wins over the selection: with row 5 selected and a context menu opened on
    // row 2, the answer is 2.
    if (row < 0) row = tableView->selectedRow();
    if (!accounts_ || row < 0 || row >= accounts_->count()) return std::nullopt;
    return row;
}

void IDListWindow::listChanged() {
    accountListModified = true;
    needToRefreshUI = true;
}

void IDListWindow::runEditDialog(int target) {
    editController.setTableDataSourceWithEditTarget(accounts_, target);
    int result = runModalForWindow(*editController.window());
    if (result != kCancelTag && result != kModalResponseAbort) listChanged();
}

void IDListWindow::addAction(Control&) {
    runEditDialog(-1);
}

void IDListWindow::editAction(Control&) {
    if (auto row = targetRow()) runEditDialog(*row);
}

void IDListWindow::deleteAction(Control&) {
    auto row = targetRow();
    if (!row) return;
    accounts_->removeAccountAtRow(*row);
    listChanged();
}

void IDListWindow::filterDoubleClickAction(Control& sender) {
    // Without this test targetRow would fall back to the selected row, and a double click outside
    // the rows would open that entry.
    if (tableView->clickedRow() < 0) return;
    editAction(sender);
}

void IDListWindow::okAction(Control& sender) {
    // A list the panel could not save is offered to the store again.
    if (accountListModified || mainPDE.holdsUnsavedAccountList()) {
        // The list goes to the panel first because savePreferences writes whatever list the panel
        // holds. The flag is cleared even when saving fails; the panel then remembers the unsaved
        // list, and the next OK tries again.
        mainPDE.setAccountDataSource(accounts_);
        mainPDE.savePreferences();
        accountListModified = false;
    }
    closeWithCode(sender.tag());
}

} // namespace orv
