#pragma once

#include "Control.hpp"

namespace orv {

// One tab: its label is the title, its subviews are the tab's content.
class TabViewItem : public View {
  public:
    std::string_view kind() const override;
    void describeState(std::ostream&) const override {}
};

// A tab view. Its subviews are its TabViewItems; only the selected one is
// shown. A change of selection sends the action (the platform's
// tabView:didSelectTabViewItem: to the delegate).
class TabView : public Control {
  public:
    std::string_view kind() const override { return "tabview"; }
    void describeState(std::ostream& out) const override;

    int numberOfTabViewItems() const { return static_cast<int>(subviews().size()); }
    TabViewItem* tabViewItemAtIndex(int index) const;
    int indexOfTabViewItemWithLabel(std::string_view label) const;
    TabViewItem& addTabViewItem(std::unique_ptr<TabViewItem> item);
    // Removes the tab and its content; the selection moves to a remaining tab.
    void removeTabViewItemAtIndex(int index);

    int indexOfSelectedTabViewItem() const { return selected_; }
    TabViewItem* selectedTabViewItem() const { return tabViewItemAtIndex(selected_); }
    void selectTabViewItemAtIndex(int index);
    // A user click on a tab label.
    bool clickTab(int index);
    bool performClick() override { return false; }

  private:
    void showSelected();
    int selected_ = -1;
};

} // namespace orv
