#pragma once

#include "ChooseWindow.hpp"
#include "EditIDWindow.hpp"

namespace orv {

// The list window: add, edit and delete entries of a copy of the panel's
// list. OK hands a changed copy back to the panel, which saves it; Cancel
// drops every change.
class IDListWindow : public ChooseWindow {
  public:
    explicit IDListWindow(JobAccountingPDE& mainPDE);

    // Also loads the edit dialog's layout.
    void loadWindows(const Bundle& bundle);
    // A new copy to work on: nothing is modified yet.
    void setTableDataSource(std::shared_ptr<AccountTableDataSource> model) override;
    void updateUI() override;
    void initializeTableViewContextMenu();
    void addAction(Control& sender);
    void editAction(Control& sender);
    void deleteAction(Control& sender);
    void filterDoubleClickAction(Control& sender) override;
    void okAction(Control& sender) override;

    bool isAccountListModified() const { return accountListModified; }
    EditIDWindow& editIDWindowController() { return editController; }

  protected:
    void initializeUI() override;

  private:
    // The row under the mouse for a click or the context menu, else the
    // selected row; none when that is no row of the list.
    std::optional<int> targetRow() const;
    // Runs the edit dialog on the copy; a result other than Cancel counts as a change.
    void runEditDialog(int target);
    void listChanged();

    EditIDWindow editController;
    bool menuBuilt = false;
    bool accountListModified = false;
    Outlet<Button> addButton{*this, "addButton"};
    Outlet<Button> deleteButton{*this, "deleteButton"};
    Outlet<Button> editButton{*this, "editButton"};
};

} // namespace orv
