/*
 * Turns arrow keys into one-row moves of the selection and scrolls the new row into view.
 */
#include "NSMyTableView.hpp"

namespace orv {

void NSMyTableView::keyDown(Key key, unsigned long modifierFlags) {
    if (!acceptsUserInput()) return;
    if (modifierFlags & kNumericPadKeyMask) {
        // interpretKeyEvents: the key bindings map the arrows to the moves.
        if (key == Key::Up) moveUp();
        if (key == Key::Down) moveDown();
        // Other keys with the keypad flag end here and do nothing.
        return;
    }
    TableView::keyDown(key, modifierFlags);
}

void NSMyTableView::moveUp() {
    int row = selectedRow();
    // Covers both the first row (0) and no selection (below 0).
    if (row <= 0) return;
    selectRowIndexes({row - 1});
    scrollRowToVisible(row - 1);
}

void NSMyTableView::moveDown() {
    int row = selectedRow();
    if (row < 0 || row + 1 >= numberOfRows()) return;
    selectRowIndexes({row + 1});
    scrollRowToVisible(row + 1);
}

} // namespace orv
