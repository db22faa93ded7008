/*
 * Keeps a table's columns, sort order and selection, and turns user input into actions. Cell texts
 * are not stored: the row count and each value are asked of the data source when needed, and
 * without a source the table has no rows. The input methods first need beginUserGesture() to
 * succeed, and the row clicks and the menu set clickedRow_ only while their handler runs.
 */
#include "TableView.hpp"

#include "Utf8Text.hpp"

namespace orv {

// Counts characters, not bytes: "é" takes two bytes in UTF-8 but measures 7, the same as "e".
double widthOfText(std::string_view text) {
    double characters = 0;
    for (char c : text)
        if (!isUtf8Continuation(c)) characters += 1; // UTF-8 lead bytes only
    return characters * kCharacterWidth;
}

// The pointer goes into columns_, so adding or removing columns can leave it dangling.
TableColumn* TableView::tableColumnWithIdentifier(std::string_view identifier) {
    int index = columnWithIdentifier(identifier);
    return index < 0 ? nullptr : &columns_[static_cast<std::size_t>(index)];
}

int TableView::columnWithIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].identifier == identifier) return static_cast<int>(i);
    return -1;
}

int TableView::numberOfRows() const {
    return dataSource_ ? dataSource_->numberOfRowsInTableView(const_cast<TableView&>(*this)) : 0;
}

std::string TableView::valueAt(int column, int row) const {
    if (!dataSource_ || column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 ||
        row >= numberOfRows())
        return {};
    return dataSource_->tableViewObjectValueForTableColumnRow(
        const_cast<TableView&>(*this), columns_[static_cast<std::size_t>(column)], row);
}

void TableView::setSortDescriptors(std::vector<SortDescriptor> descriptors) {
    if (descriptors == sortDescriptors_) return;
    // The new order is in place before the source is told, so it can read sortDescriptors() for
    // the new order and its argument for the old one.
    std::vector<SortDescriptor> old = std::move(sortDescriptors_);
    sortDescriptors_ = std::move(descriptors);
    if (dataSource_) dataSource_->tableViewSortDescriptorsDidChange(*this, old);
}

void TableView::selectRowIndexes(std::set<int> rows, bool extend) {
    // Rows outside the table are dropped, so an empty set without extend just clears the
    // selection. No action is sent.
    if (!extend) selected_.clear();
    int count = numberOfRows();
    for (int row : rows)
        if (row >= 0 && row < count) selected_.insert(row);
}

bool TableView::clickRow(int row) {
    if (!beginUserGesture()) return false;
    // A row past the end counts as a click below the rows, which clears the selection but still
    // sends the action with clickedRow() at -1.
    clickedRow_ = row < numberOfRows() ? row : -1;
    if (clickedRow_ >= 0)
        selected_ = {clickedRow_};
    else
        selected_.clear();
    sendAction();
    clickedRow_ = -1;
    return true;
}

bool TableView::doubleClickRow(int row) {
    if (!beginUserGesture()) return false;
    clickedRow_ = row < numberOfRows() ? row : -1;
    // Unlike a single click, a double click below the rows keeps the selection; the double action
    // runs either way.
    if (clickedRow_ >= 0) selected_ = {clickedRow_};
    // Runs a copy, so the action may replace doubleAction_ while it is running.
    if (Action action = doubleAction_) action(*this);
    clickedRow_ = -1;
    return true;
}

bool TableView::clickHeaderOfColumn(int column) {
    if (!beginUserGesture() || column < 0 || column >= static_cast<int>(columns_.size()))
        return false;
    if (auto handler = headerClick_) handler(*this, columns_[static_cast<std::size_t>(column)]);
    return true;
}

bool TableView::pickContextMenuItem(int row, int item) {
    if (!beginUserGesture() || !menu_) return false;
    // The menu's action can read clickedRow() to learn which row it was opened over; the selection
    // is left alone.
    clickedRow_ = row < numberOfRows() ? row : -1;
    bool acted = menu_->performActionForItemAtIndex(item);
    clickedRow_ = -1;
    return acted;
}

void TableView::keyDown(Key key, unsigned long modifierFlags) {
    // Arrow keys without the keypad flag are ignored. moveUp() and moveDown() do nothing here and
    // are there for subclasses to override.
    if (!(modifierFlags & kNumericPadKeyMask) || !beginUserGesture()) return;
    if (key == Key::Up) moveUp();
    if (key == Key::Down) moveDown();
}

// Writes, for example, columns=[name^, size] rows=[["a", "1"]] selected=0, where ^ marks an
// ascending and v a descending header indicator.
void TableView::describeState(std::ostream& out) const {
    out << "columns=[";
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c) out << ", ";
        out << columns_[c].identifier;
        if (columns_[c].indicatorImage == "NSAscendingSortIndicator") out << "^";
        if (columns_[c].indicatorImage == "NSDescendingSortIndicator") out << "v";
    }
    out << "] rows=[";
    for (int r = 0, rows = numberOfRows(); r < rows; ++r) {
        out << (r ? ", [" : "[");
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (c) out << ", ";
            writeQuoted(out, valueAt(static_cast<int>(c), r));
        }
        out << ']';
    }
    out << "] selected=" << selectedRow() << ' ';
    Control::describeState(out);
}

} // namespace orv
