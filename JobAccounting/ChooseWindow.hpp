#pragma once

#include "NSMyTableView.hpp"
#include "OrWindowController.hpp"

namespace orv {

// The chooser: the user picks an account ID for the job from the panel's own
// list (which it never changes), sorted by ID or by description; a click on a
// column header sorts by that column and a second click reverses it.
class ChooseWindow : public OrWindowController {
  public:
    explicit ChooseWindow(JobAccountingPDE& mainPDE);

    void setTableDataSource(std::shared_ptr<AccountTableDataSource> model) override;
    void updateUI() override;

    void toggleSortByID();
    void toggleSortByDescription();
    // The table's delegate: a click in a column header.
    void tableViewMouseDownInHeaderOfTableColumn(TableView& table, TableColumn& column);
    // The description column is as wide as its layout made it, or as the widest description.
    void resizeDescriptionColumnWidthToFit();
    // A double click on a row picks it as OK does; elsewhere it does nothing.
    virtual void filterDoubleClickAction(Control& sender);
    virtual void okAction(Control& sender);

    bool isSortedByID() const { return tableSortedByID; }

  protected:
    virtual void initializeUI();
    // Reloads and re-sorts the table; with entries, right-aligns the IDs and
    // fits the description column. Answers whether there are entries.
    bool redrawTable();

    int defaultDescriptionColumnWidth = 0;
    bool tableSortedByID = false;
    SortDescriptor idSortDescriptor;
    SortDescriptor descriptionSortDescriptor;
    Outlet<NSMyTableView> tableView{*this, "tableView"};
    Outlet<Button> cancelButton{*this, "cancelButton"};
    Outlet<Button> okButton{*this, "okButton"};
};

} // namespace orv
