#pragma once

#include "Control.hpp"

namespace orv {

// A pop-up menu. Items carry their own enabled flag, which counts only while
// automatic enabling is off (with it on, every item is enabled).
class PopUpButton : public Control {
  public:
    struct Item {
        std::string title;
        bool enabled = true;
        int tag = 0;
    };

    std::string_view kind() const override { return "popup"; }
    void describeState(std::ostream& out) const override;

    int numberOfItems() const { return static_cast<int>(items_.size()); }
    Item* itemAtIndex(int index);
    const Item* itemAtIndex(int index) const;
    int indexOfItemWithTitle(std::string_view title) const;
    // Adding to an empty menu selects the new item, as the platform does.
    void addItemWithTitle(std::string title);
    void insertItemWithTitleAtIndex(std::string title, int index);
    void removeItemAtIndex(int index);
    void removeAllItems();

    bool autoenablesItems() const { return autoenablesItems_; }
    void setAutoenablesItems(bool flag) { autoenablesItems_ = flag; }
    bool isItemEnabled(int index) const;

    // -1 when nothing is selected.
    int indexOfSelectedItem() const { return selected_; }
    const Item* selectedItem() const { return itemAtIndex(selected_); }
    std::string titleOfSelectedItem() const;
    // Programmatic: any item, enabled or not; out of range selects nothing.
    void selectItemAtIndex(int index);
    // A user choice: the control and the item must be enabled; sends the action.
    bool clickItem(int index);
    bool performClick() override { return false; } // a choice always names an item

  private:
    std::vector<Item> items_;
    int selected_ = -1;
    bool autoenablesItems_ = true;
};

} // namespace orv
