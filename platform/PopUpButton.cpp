/*
 * Keeps a menu's items and a selected index that is -1 or names an existing item. Inserting and
 * removing shift the index so that it stays with the same item. Code may select any item, while a
 * user's click must pass the enabled checks and sends the action.
 */
#include "PopUpButton.hpp"

namespace orv {

PopUpButton::Item* PopUpButton::itemAtIndex(int index) {
    if (index < 0 || index >= numberOfItems()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

const PopUpButton::Item* PopUpButton::itemAtIndex(int index) const {
    return const_cast<PopUpButton*>(this)->itemAtIndex(index);
}

int PopUpButton::indexOfItemWithTitle(std::string_view title) const {
    for (int i = 0; i < numberOfItems(); ++i)
        if (items_[static_cast<std::size_t>(i)].title == title) return i;
    return -1;
}

void PopUpButton::addItemWithTitle(std::string title) {
    insertItemWithTitleAtIndex(std::move(title), numberOfItems());
}

void PopUpButton::insertItemWithTitleAtIndex(std::string title, int index) {
    // An index equal to the item count is valid and appends.
    if (index < 0 || index > numberOfItems()) return;
    items_.insert(items_.begin() + index, Item{std::move(title)});
    // With item 1 selected, inserting at 1 moves the selection to 2; inserting at 2 leaves it.
    if (selected_ < 0)
        selected_ = 0;
    else if (index <= selected_)
        ++selected_;
}

void PopUpButton::removeItemAtIndex(int index) {
    if (!itemAtIndex(index)) return;
    items_.erase(items_.begin() + index);
    // With item 2 selected, removing item 0 gives 1. Removing the selected item falls back to the
    // first, or to -1 when none remain.
    if (index < selected_)
        --selected_;
    else if (index == selected_)
        selected_ = items_.empty() ? -1 : 0;
}

void PopUpButton::removeAllItems() {
    items_.clear();
    selected_ = -1;
}

bool PopUpButton::isItemEnabled(int index) const {
    const Item* item = itemAtIndex(index);
    return item && (autoenablesItems_ || item->enabled);
}

std::string PopUpButton::titleOfSelectedItem() const {
    const Item* item = selectedItem();
    return item ? item->title : std::string();
}

void PopUpButton::selectItemAtIndex(int index) {
    selected_ = itemAtIndex(index) ? index : -1;
}

bool PopUpButton::clickItem(int index) {
    // The gesture comes first because committing another field's edit may run an action that
    // changes these items; the index is checked against the result.
    if (!beginUserGesture() || !isItemEnabled(index)) return false;
    selected_ = index;
    sendAction();
    return true;
}

void PopUpButton::describeState(std::ostream& out) const {
    out << "selected=" << selected_ << " items=[";
    for (int i = 0; i < numberOfItems(); ++i) {
        if (i) out << ", ";
        writeQuoted(out, items_[static_cast<std::size_t>(i)].title);
        if (!isItemEnabled(i)) out << "(disabled)";
    }
    out << "] ";
    Control::describeState(out);
}

} // namespace orv
