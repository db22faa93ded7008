/*
 * Keeps titled actions in the order they were added; itemAtIndex does the range check on which
 * enabling and performing rely.
 */
#include "Menu.hpp"

namespace orv {

void Menu::addItem(std::string title, std::function<void()> action, int tag) {
    items_.push_back(Item{std::move(title), std::move(action), true, tag});
}

const Menu::Item* Menu::itemAtIndex(int index) const {
    if (index < 0 || index >= numberOfItems()) return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

int Menu::indexOfItemWithTitle(std::string_view title) const {
    for (int i = 0; i < numberOfItems(); ++i)
        if (items_[static_cast<std::size_t>(i)].title == title) return i;
    return -1;
}

void Menu::setItemEnabled(int index, bool enabled) {
    if (itemAtIndex(index)) items_[static_cast<std::size_t>(index)].enabled = enabled;
}

bool Menu::performActionForItemAtIndex(int index) {
    const Item* item = itemAtIndex(index);
    if (!item || !item->enabled) return false;
    // Runs a copy, so an action may add items without moving itself in mid-call. An item without
    // an action still answers true.
    if (auto action = item->action) action();
    return true;
}

} // namespace orv
