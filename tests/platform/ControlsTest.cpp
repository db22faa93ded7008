// The controls as a user meets them: what a click does, and when it does nothing.
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TableView.hpp"
#include "TextField.hpp"
#include "Window.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace orv;

// The tests build controls in memory, drive them with calls that stand for clicks, keys and
// typing, and compare the returned bool with the state left behind. Action callbacks capture local
// counters, strings or vectors by reference, so a click that ran the action can be told from one
// that was refused. Two helper types stand in for program code: a data source with fixed rows that
// records sort orders, and a table that records arrow moves. Steps within a test depend on their
// order, since each starts from the state the one before it left.
TEST(Controls, AClickActsOnlyWhenTheControlCanBeReached) {
    View root;
    auto& box = static_cast<CheckBox&>(root.addSubview(std::make_unique<CheckBox>()));
    int actions = 0;
    box.setAction([&](Control&) { ++actions; });

    EXPECT_TRUE(box.performClick());
    EXPECT_EQ(box.state(), 1);
    box.setEnabled(false);
    EXPECT_FALSE(box.performClick());
    box.setEnabled(true);
    // The parent is hidden and not the box itself, so the click has to be judged by the ancestors
    // too.
    root.setHidden(true);
    EXPECT_FALSE(box.performClick()) << "inside a hidden view";
    root.setHidden(false);
    EXPECT_TRUE(box.performClick());
    EXPECT_EQ(box.state(), 0);
    // Four clicks were tried; a count of 2 shows that neither the disabled nor the hidden one ran
    // the action.
    EXPECT_EQ(actions, 2);

    RadioButton radio;
    EXPECT_TRUE(radio.performClick());
    // The second click is accepted although the state stays 1: the result says that the click was
    // taken, not that something changed.
    EXPECT_TRUE(radio.performClick());
    EXPECT_EQ(radio.state(), 1) << "a radio button does not turn itself off";
}

TEST(Controls, PopUpItemsHaveTheirOwnEnabledFlagWhenAutoEnablingIsOff) {
    PopUpButton menu;
    EXPECT_EQ(menu.indexOfSelectedItem(), -1);
    menu.addItemWithTitle("Auto");
    menu.addItemWithTitle("Tray 1");
    // The order becomes Top, Auto, Tray 1. The selection follows the item, so its index moves from
    // 0 to 1.
    menu.insertItemWithTitleAtIndex("Top", 0);
    EXPECT_EQ(menu.indexOfSelectedItem(), 1) << "the first item added stays selected";
    // The flag is stored at once but has no effect until automatic enabling is switched off below.
    menu.itemAtIndex(2)->enabled = false;
    EXPECT_TRUE(menu.isItemEnabled(2)) << "automatic enabling overrides the flag";
    menu.setAutoenablesItems(false);
    EXPECT_FALSE(menu.isItemEnabled(2));
    EXPECT_FALSE(menu.clickItem(2));
    menu.selectItemAtIndex(2);
    EXPECT_EQ(menu.titleOfSelectedItem(), "Tray 1") << "the program may select it";
    // Removing "Top" moves the selected "Tray 1" from index 2 to 1, and the selected index moves
    // with it.
    menu.removeItemAtIndex(0);
    EXPECT_EQ(menu.indexOfSelectedItem(), 1);
    menu.removeAllItems();
    EXPECT_EQ(menu.indexOfSelectedItem(), -1);
    EXPECT_EQ(menu.selectedItem(), nullptr);
}

TEST(Controls, RadioMatrixSelectionMayBeEmptyOnlyWhenAllowed) {
    RadioMatrix matrix(1, 2);
    EXPECT_EQ(matrix.selectedColumn(), 0);
    // Without permission for an empty selection this call is quietly ignored, and column 0 stays
    // selected.
    matrix.deselectAllCells();
    EXPECT_EQ(matrix.selectedColumn(), 0);
    matrix.setAllowsEmptySelection(true);
    matrix.deselectAllCells();
    EXPECT_EQ(matrix.selectedColumn(), -1);
    matrix.cellAt(0, 1)->enabled = false;
    EXPECT_FALSE(matrix.clickCell(0, 1));
    // The matrix has columns 0 and 1 only; a click outside them is refused like one on a disabled
    // cell.
    EXPECT_FALSE(matrix.clickCell(0, 2));
    EXPECT_TRUE(matrix.clickCell(0, 0));
    EXPECT_EQ(matrix.selection(), (RadioMatrix::Position{0, 0}));
}

TEST(Controls, TabViewShowsOnlyTheSelectedTabAndTellsItsOwner) {
    TabView tabs;
    for (const char* label : {"Cover Mode", "Interleave", "Page Insert"}) {
        auto item = std::make_unique<TabViewItem>();
        item->setTitle(label);
        tabs.addTabViewItem(std::move(item));
    }
    std::vector<int> told;
    tabs.setAction([&](Control& sender) {
        told.push_back(static_cast<TabView&>(sender).indexOfSelectedTabViewItem());
    });
    EXPECT_TRUE(tabs.tabViewItemAtIndex(2)->isHidden());
    EXPECT_TRUE(tabs.clickTab(2));
    EXPECT_FALSE(tabs.tabViewItemAtIndex(2)->isHidden());
    // The removed tab lies before the selected one, so "Page Insert" slides from index 2 to 1. The
    // list still holds just the 2 from the click: the shift does not run the action.
    tabs.removeTabViewItemAtIndex(1);
    EXPECT_EQ(tabs.numberOfTabViewItems(), 2);
    EXPECT_EQ(tabs.selectedTabViewItem()->title(), "Page Insert");
    EXPECT_EQ(told, (std::vector<int>{2}));
}

TEST(Controls, StepperStaysInItsRange) {
    Stepper stepper;
    stepper.setRange(0, 10, 5);
    int actions = 0;
    stepper.setAction([&](Control&) { ++actions; });
    // With a step of 5 the clicks give 5 and then 10; a third would give 15, so it is refused and
    // runs no action.
    EXPECT_TRUE(stepper.clickUp());
    EXPECT_TRUE(stepper.clickUp());
    EXPECT_FALSE(stepper.clickUp());
    EXPECT_EQ(stepper.intValue(), 10);
    EXPECT_EQ(actions, 2);
}

TEST(Controls, TextFieldEndsEditingWhenItGivesUpFocus) {
    Window window;
    // The window takes ownership of the field; the reference stays usable for as long as the
    // window keeps it.
    auto& field = static_cast<TextField&>(window.addSubview(std::make_unique<TextField>()));
    auto& other = static_cast<TextField&>(window.addSubview(std::make_unique<TextField>()));
    std::string committed;
    field.setAction(
        [&](Control& sender) { committed = static_cast<TextField&>(sender).stringValue(); });
    EXPECT_TRUE(field.typeReplacingText("abc"));
    EXPECT_TRUE(field.isEditing());
    EXPECT_EQ(window.firstResponder(), &field);
    EXPECT_EQ(committed, "");
    // The click moves the focus, which ends the edit in the first field and runs its action. Until
    // then the typed text is in the field but not committed.
    other.performClick();
    EXPECT_EQ(committed, "abc");
    EXPECT_FALSE(field.isEditing());

    field.setEditable(false);
    EXPECT_FALSE(field.typeReplacingText("x"));
    EXPECT_EQ(field.stringValue(), "abc");
}

// Serves three rows in fixed order and never sorts them; a changed order is only recorded. The row
// numbers in the test therefore keep their meaning after a sort request.
struct Rows : TableDataSource {
    std::vector<std::pair<std::string, std::string>> rows = {{"10", "b"}, {"9", "a"}, {"100", "c"}};
    std::vector<SortDescriptor> told;
    int numberOfRowsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
    std::string tableViewObjectValueForTableColumnRow(TableView&, const TableColumn& column,
                                                      int row) override {
        // The row must lie within the vector, as it is used as an index unchecked. Columns other
        // than "CodeID" read the second string.
        const auto& r = rows[static_cast<std::size_t>(row)];
        return column.identifier == "CodeID" ? r.first : r.second;
    }
    void tableViewSortDescriptorsDidChange(TableView& table,
                                           const std::vector<SortDescriptor>&) override {
        // The new order is read from the table, which already holds it when this is called.
        told = table.sortDescriptors();
    }
};

TEST(Controls, TableTellsItsSourceOfNewOrdersAndReportsTheClickedRow) {
    TableView table;
    Rows rows;
    table.setDataSource(&rows);
    table.tableColumns() = {{"CodeID", "ID", 60}, {"DescriptionID", "Description", 100}};
    SortDescriptor byID{"CodeID", true, "compareAsInteger:"};
    table.setSortDescriptors({byID});
    EXPECT_EQ(rows.told, (std::vector<SortDescriptor>{byID}));
    rows.told.clear();
    table.setSortDescriptors({byID});
    EXPECT_TRUE(rows.told.empty()) << "the same order is no change";

    // Starts at a value that is neither a row nor the -1 for no row, so a 2 proves that the menu
    // action ran.
    int seenRow = -2;
    auto menu = std::make_unique<Menu>();
    menu->addItem("Delete", [&] { seenRow = table.clickedRow(); });
    table.setMenu(std::move(menu));
    EXPECT_TRUE(table.pickContextMenuItem(2, 0));
    EXPECT_EQ(seenRow, 2);
    EXPECT_EQ(table.clickedRow(), -1) << "only while the action runs";

    // Row 5 lies beyond the three rows: the double click is still accepted, but the selection
    // stays empty.
    EXPECT_TRUE(table.doubleClickRow(5));
    EXPECT_EQ(table.selectedRow(), -1) << "a double click below the rows selects nothing";
    EXPECT_TRUE(table.clickRow(1));
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_EQ(table.valueAt(1, 1), "a");
    // The text has five bytes but four characters, as the last takes two bytes in UTF-8. The width
    // counts characters.
    EXPECT_EQ(widthOfText("Caf\xc3\xa9"), 4 * kCharacterWidth);
}

struct ArrowTable : TableView {
    std::string moves;
    void moveUp() override { moves += 'u'; }
    void moveDown() override { moves += 'd'; }
};

TEST(Controls, TableArrowKeysNeedTheNumericPadFlag) {
    ArrowTable table;
    // Of the four keys only the first two are both an arrow and flagged, so the record is "du", in
    // the order pressed.
    table.keyDown(TableView::Key::Down, TableView::kNumericPadKeyMask);
    table.keyDown(TableView::Key::Up, TableView::kNumericPadKeyMask);
    table.keyDown(TableView::Key::Down, 0);
    table.keyDown(TableView::Key::Other, TableView::kNumericPadKeyMask);
    EXPECT_EQ(table.moves, "du");
}

} // namespace
