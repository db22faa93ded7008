/*
 * Shows one tab of a tab view at a time. A tab's index is its place in subviews(), and selected_
 * holds the index of the shown one. Adding, removing and selecting a tab end in showSelected(),
 * which hides the others, but only selectTabViewItemAtIndex() sends the action.
 */
#include "TabView.hpp"

namespace orv {

std::string_view TabViewItem::kind() const {
    return "tab";
}

TabViewItem* TabView::tabViewItemAtIndex(int index) const {
    if (index < 0 || index >= numberOfTabViewItems()) return nullptr;
    // The cast is unchecked, so every subview of a TabView has to be a TabViewItem.
    return static_cast<TabViewItem*>(subviews()[static_cast<std::size_t>(index)].get());
}

int TabView::indexOfTabViewItemWithLabel(std::string_view label) const {
    for (int i = 0; i < numberOfTabViewItems(); ++i)
        if (tabViewItemAtIndex(i)->title() == label) return i;
    return -1;
}

TabViewItem& TabView::addTabViewItem(std::unique_ptr<TabViewItem> item) {
    auto& added = static_cast<TabViewItem&>(addSubview(std::move(item)));
    if (selected_ < 0) selected_ = 0;
    showSelected();
    return added;
}

void TabView::removeTabViewItemAtIndex(int index) {
    TabViewItem* item = tabViewItemAtIndex(index);
    if (!item) return;
    removeSubview(*item);
    // With tabs A, B, C and C selected (2), removing A gives 1 and C stays shown; removing C also
    // gives 1 and shows B. Removing a selected B keeps 1, which is now C.
    if (numberOfTabViewItems() == 0)
        selected_ = -1;
    else if (index < selected_ || selected_ >= numberOfTabViewItems())
        --selected_;
    showSelected();
}

void TabView::selectTabViewItemAtIndex(int index) {
    if (!tabViewItemAtIndex(index) || index == selected_) return;
    selected_ = index;
    showSelected();
    sendAction();
}

bool TabView::clickTab(int index) {
    // A click on the tab already selected still returns true, though no action goes out.
    if (!beginUserGesture() || !tabViewItemAtIndex(index)) return false;
    selectTabViewItemAtIndex(index);
    return true;
}

void TabView::showSelected() {
    for (int i = 0; i < numberOfTabViewItems(); ++i)
        tabViewItemAtIndex(i)->setHidden(i != selected_);
}

void TabView::describeState(std::ostream& out) const {
    out << "selected=" << selected_ << ' ';
    Control::describeState(out);
}

} // namespace orv
