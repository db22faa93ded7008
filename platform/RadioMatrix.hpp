#pragma once

#include "Control.hpp"

#include <optional>

namespace orv {

// A grid of radio cells with at most one selected; the selection may be empty
// when the matrix allows it. A click on a cell selects it and sends the action.
class RadioMatrix : public Control {
  public:
    struct Cell {
        std::string title;
        bool enabled = true;
        int tag = 0;
    };
    struct Position {
        int row = 0;
        int column = 0;
        bool operator==(const Position&) const = default;
    };

    RadioMatrix(int rows = 0, int columns = 0);
    std::string_view kind() const override { return "radio"; }
    void describeState(std::ostream& out) const override;

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    Cell* cellAt(int row, int column);
    // Position of the first cell with that title, or none.
    std::optional<Position> findCell(std::string_view title) const;

    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool flag) { allowsEmptySelection_ = flag; }
    std::optional<Position> selection() const { return selection_; }
    int selectedRow() const { return selection_ ? selection_->row : -1; }
    int selectedColumn() const { return selection_ ? selection_->column : -1; }
    // Out-of-range positions are ignored.
    void selectCellAtRowColumn(int row, int column);
    // Without an allowed empty selection the first cell stays selected.
    void deselectAllCells();
    // A user click on one cell: needs the matrix and the cell enabled.
    bool clickCell(int row, int column);
    bool performClick() override { return false; } // a click always names a cell

  private:
    int rows_;
    int columns_;
    std::vector<Cell> cells_;
    std::optional<Position> selection_;
    bool allowsEmptySelection_ = false;
};

} // namespace orv
