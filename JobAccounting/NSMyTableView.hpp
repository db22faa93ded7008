#pragma once

#include "TableView.hpp"

namespace orv {

// The account windows' table: the up and down arrow keys move the single
// selection one row, and never past either end or onto no selection.
class NSMyTableView : public TableView {
  public:
    // Arrow keys carry the numeric-keypad flag and go to the key bindings
    // (moveUp, moveDown); other keys get the table's own behaviour.
    void keyDown(Key key, unsigned long modifierFlags) override;
    void moveUp() override;
    void moveDown() override;
};

} // namespace orv
