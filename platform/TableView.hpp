#pragma once

#include "Control.hpp"
#include "Menu.hpp"

#include <memory>
#include <optional>
#include <set>

namespace orv {

// Width of one character in the headless layer's text measure.
inline constexpr double kCharacterWidth = 7;
double widthOfText(std::string_view text);

enum class TextAlignment { Natural, Left, Right, Center };

struct TableColumn {
    std::string identifier;
    std::string title;
    double width = 100;
    TextAlignment alignment = TextAlignment::Natural;
    // Name of the header's indicator image ("NSAscendingSortIndicator"...), or empty.
    std::string indicatorImage;
};

// A sort order: a key, a direction and the name of the comparison to use.
struct SortDescriptor {
    std::string key;
    bool ascending = true;
    std::string selector;
    SortDescriptor reversedSortDescriptor() const { return {key, !ascending, selector}; }
    bool operator==(const SortDescriptor&) const = default;
};

class TableView;

// What a table asks for its rows; `tableViewSortDescriptorsDidChange` is told
// when the table's sort order changes.
class TableDataSource {
  public:
    virtual ~TableDataSource() = default;
    virtual int numberOfRowsInTableView(TableView& table) = 0;
    virtual std::string
    tableViewObjectValueForTableColumnRow(TableView& table, const TableColumn& column, int row) = 0;
    virtual void tableViewSortDescriptorsDidChange(TableView&, const std::vector<SortDescriptor>&) {
    }
};

// A table of text columns with sort orders, header indicators, row selection,
// double-click and a context menu. The action goes out on a row click.
class TableView : public Control {
  public:
    std::string_view kind() const override { return "table"; }
    void describeState(std::ostream& out) const override;

    std::vector<TableColumn>& tableColumns() { return columns_; }
    TableColumn* tableColumnWithIdentifier(std::string_view identifier);
    int columnWithIdentifier(std::string_view identifier) const;

    TableDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableDataSource* source) { dataSource_ = source; }
    int numberOfRows() const;
    std::string valueAt(int column, int row) const;
    // Counts a reload; the headless table asks its source on every read anyway.
    void reloadData() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

    const std::vector<SortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
    // Tells the data source when the order changes.
    void setSortDescriptors(std::vector<SortDescriptor> descriptors);

    int selectedRow() const { return selected_.empty() ? -1 : *selected_.begin(); }
    const std::set<int>& selectedRowIndexes() const { return selected_; }
    void selectRowIndexes(std::set<int> rows, bool extend = false);
    void deselectAll() { selected_.clear(); }
    // The row of the click that sent the current action or menu, else -1.
    int clickedRow() const { return clickedRow_; }
    int scrolledToRow() const { return scrolledTo_; }
    void scrollRowToVisible(int row) { scrolledTo_ = row; }

    void setDoubleAction(Action action) { doubleAction_ = std::move(action); }
    void setHeaderClickHandler(std::function<void(TableView&, TableColumn&)> handler) {
        headerClick_ = std::move(handler);
    }
    Menu* menu() const { return menu_.get(); }
    void setMenu(std::unique_ptr<Menu> menu) { menu_ = std::move(menu); }

    // User input. A row of -1 is a click below the rows.
    bool clickRow(int row);
    bool doubleClickRow(int row);
    bool clickHeaderOfColumn(int column);
    // Opens the context menu over `row` and picks the item with that index.
    bool pickContextMenuItem(int row, int item);
    bool performClick() override { return false; }

    // Keys: the arrow keys arrive with the numeric-keypad flag set.
    enum class Key { Up, Down, Other };
    static constexpr unsigned long kNumericPadKeyMask = 1ul << 21;
    virtual void keyDown(Key key, unsigned long modifierFlags);
    virtual void moveUp() {}
    virtual void moveDown() {}

  private:
    std::vector<TableColumn> columns_;
    TableDataSource* dataSource_ = nullptr;
    std::vector<SortDescriptor> sortDescriptors_;
    std::set<int> selected_;
    int clickedRow_ = -1;
    int scrolledTo_ = -1;
    int reloadCount_ = 0;
    Action doubleAction_;
    std::function<void(TableView&, TableColumn&)> headerClick_;
    std::unique_ptr<Menu> menu_;
};

} // namespace orv
