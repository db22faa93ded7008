#pragma once

#include "OrWindowController.hpp"
#include "TextField.hpp"

namespace orv {

// The edit dialog of one entry, run from the list window: a new entry
// (target -1) or the description of an existing one, whose ID cannot change.
// OK checks the ID, the description and, for a new entry, duplicates.
class EditIDWindow : public OrWindowController {
  public:
    explicit EditIDWindow(JobAccountingPDE& mainPDE);

    void updateUI() override;
    void setTableDataSourceWithEditTarget(std::shared_ptr<AccountTableDataSource> model,
                                          int target);
    void okAction(Control& sender);

    int target() const { return editTarget; }

  private:
    void initializeUI();
    void refuse(std::string_view messageKey);

    int editTarget = -1;
    Outlet<TextField> accountIDTextField{*this, "accountIDTextField"};
    Outlet<TextField> descriptionTextField{*this, "descriptionTextField"};
    Outlet<Button> okButton{*this, "okButton"};
    Outlet<Button> cancelButton{*this, "cancelButton"};
};

} // namespace orv
