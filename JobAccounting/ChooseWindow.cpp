/*
 * Runs the window in which the user picks an account from a sortable table. The first redrawTable
 * sets up columns, sort order and handlers; later ones only reload, sort and fit the width. Header
 * clicks switch or reverse the order by way of two remembered descriptors and one flag for the
 * active column. OK and a double click both end in okAction, which passes the selected row's ID to
 * mainPDE and closes the window.
 */
#include "ChooseWindow.hpp"

#include "JobAccountingPDE.hpp"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr std::string_view kAscendingSortIndicator = "NSAscendingSortIndicator";
constexpr std::string_view kDescendingSortIndicator = "NSDescendingSortIndicator";

std::string indicatorFor(const SortDescriptor& order) {
    return std::string(order.ascending ? kAscendingSortIndicator : kDescendingSortIndicator);
}

} // namespace

ChooseWindow::ChooseWindow(JobAccountingPDE& pde)
    : OrWindowController(pde), idSortDescriptor(ascendingIDOrder()),
      descriptionSortDescriptor(ascendingDescriptionOrder()) {
    registerAction("okAction", [this](Control& sender) { okAction(sender); });
}

void ChooseWindow::initializeUI() {
    // Taken before resizeDescriptionColumnWidthToFit first changes the width, since it serves
    // there as the lower limit.
    if (TableColumn* column = tableView->tableColumnWithIdentifier(kDescriptionID))
        defaultDescriptionColumnWidth = static_cast<int>(column->width);
    // With the flag cleared, toggleSortByID applies the ascending order as it stands instead of
    // reversing it.
    tableSortedByID = false;
    toggleSortByID();
    // The list opens in ascending ID order; its header shows so from the start.
    if (TableColumn* column = tableView->tableColumnWithIdentifier(kCodeID))
        column->indicatorImage = indicatorFor(idSortDescriptor);
    tableView->setDoubleAction([this](Control& sender) { filterDoubleClickAction(sender); });
    tableView->setHeaderClickHandler([this](TableView& table, TableColumn& column) {
        tableViewMouseDownInHeaderOfTableColumn(table, column);
    });
    initialized = true;
}

void ChooseWindow::setTableDataSource(std::shared_ptr<AccountTableDataSource> model) {
    OrWindowController::setTableDataSource(std::move(model));
    // The table receives a bare pointer, so accounts_ has to keep the model alive for as long as
    // the table uses it.
    tableView->setDataSource(accounts_.get());
}

bool ChooseWindow::redrawTable() {
    // Setup has to come first: it gives the table the sort descriptors that the sort below reads
    // back.
    if (!initialized) initializeUI();
    tableView->reloadData();
    if (accounts_) accounts_->tableViewSortDescriptorsDidChange(*tableView, {});
    bool hasEntries = accounts_ && accounts_->count() > 0;
    if (hasEntries) {
        if (TableColumn* column = tableView->tableColumnWithIdentifier(kCodeID))
            column->alignment = TextAlignment::Right;
        resizeDescriptionColumnWidthToFit();
    }
    return hasEntries;
}

void ChooseWindow::updateUI() {
    // An empty or absent list leaves OK disabled, as there is nothing to choose.
    okButton->setEnabled(redrawTable());
}

void ChooseWindow::toggleSortByID() {
    // Reverses only when the list is already in ID order. Coming back from the description order
    // restores the direction last used for IDs.
    if (tableSortedByID) idSortDescriptor = idSortDescriptor.reversedSortDescriptor();
    tableSortedByID = true;
    tableView->setSortDescriptors({idSortDescriptor});
}

void ChooseWindow::toggleSortByDescription() {
    // The flag reads the other way round here: false means that the description order is already
    // active. The first click after opening finds it true and so sorts ascending.
    if (!tableSortedByID)
        descriptionSortDescriptor = descriptionSortDescriptor.reversedSortDescriptor();
    tableSortedByID = false;
    tableView->setSortDescriptors({descriptionSortDescriptor});
}

void ChooseWindow::tableViewMouseDownInHeaderOfTableColumn(TableView& table, TableColumn& column) {
    TableColumn* idColumn = table.tableColumnWithIdentifier(kCodeID);
    if (column.identifier == kCodeID) {
        toggleSortByID();
        column.indicatorImage = indicatorFor(idSortDescriptor);
        if (TableColumn* other = table.tableColumnWithIdentifier(kDescriptionID))
            other->indicatorImage.clear();
    } else {
        // A click on any column other than the ID column counts as a click on the description.
        toggleSortByDescription();
        column.indicatorImage = indicatorFor(descriptionSortDescriptor);
        if (idColumn) idColumn->indicatorImage.clear();
    }
}

void ChooseWindow::resizeDescriptionColumnWidthToFit() {
    TableColumn* column = tableView->tableColumnWithIdentifier(kDescriptionID);
    if (!column || !accounts_) return;
    // Starting from the default width each time lets the column shrink again once a long text is
    // gone, but not below the default. With a default of 100 and a widest text of 140.2, the width
    // becomes 141.
    double widest = defaultDescriptionColumnWidth;
    for (const AccountEntry& entry : accounts_->dataSource())
        widest = std::max(widest, widthOfText(entry.descriptionID));
    column->width = std::ceil(widest);
}

void ChooseWindow::filterDoubleClickAction(Control&) {
    int row = tableView->clickedRow();
    // A negative row means that the double click hit no entry.
    if (row < 0) return;
    // okAction reads the selection, not the clicked row, so the row is selected first. Passing
    // okButton makes the window close with that button's tag.
    tableView->selectRowIndexes({row});
    okAction(*okButton);
}

void ChooseWindow::okAction(Control& sender) {
    // Without a selected row the index is out of range, and mainPDE is given none as the account
    // ID.
    if (accounts_) mainPDE.setAccountID(accounts_->accountIDForIndex(tableView->selectedRow()));
    closeWithCode(sender.tag());
}

} // namespace orv
