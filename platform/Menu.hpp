#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

// A menu of titled items, each with its own action (a table's context menu).
class Menu {
  public:
    struct Item {
        std::string title;
        std::function<void()> action;
        bool enabled = true;
        int tag = 0;
    };

    void addItem(std::string title, std::function<void()> action, int tag = 0);
    int numberOfItems() const { return static_cast<int>(items_.size()); }
    const Item* itemAtIndex(int index) const;
    int indexOfItemWithTitle(std::string_view title) const;
    void setItemEnabled(int index, bool enabled);
    // The user picks an item: acts only when it is enabled.
    bool performActionForItemAtIndex(int index);

  private:
    std::vector<Item> items_;
};

} // namespace orv
