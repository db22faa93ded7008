#include "RadioMatrix.hpp"

namespace orv {

// Negative sizes become 0. The cell count is computed from the members rather than the arguments,
// which relies on rows_ and columns_ being declared before cells_.
RadioMatrix::RadioMatrix(int rows, int columns)
    : rows_(rows < 0 ? 0 : rows), columns_(columns < 0 ? 0 : columns),
      cells_(static_cast<std::size_t>(rows_ * columns_)) {
    if (!cells_.empty()) selection_ = Position{0, 0};
}

RadioMatrix::Cell* RadioMatrix::cellAt(int row, int column) {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
    // Cells lie row by row: with 3 columns, row 1 and column 2 give index 1 * 3 + 2 = 5.
    return &cells_[static_cast<std::size_t>(row * columns_ + column)];
}

std::optional<RadioMatrix::Position> RadioMatrix::findCell(std::string_view title) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (cells_[static_cast<std::size_t>(r * columns_ + c)].title == title)
                return Position{r, c};
    return std::nullopt;
}

void RadioMatrix::selectCellAtRowColumn(int row, int column) {
    if (cellAt(row, column)) selection_ = Position{row, column};
}

void RadioMatrix::deselectAllCells() {
    // Where an empty selection is not allowed, an existing selection stays on its cell; the first
    // cell is chosen only if nothing was selected, as after the flag was turned off again.
    if (allowsEmptySelection_)
        selection_.reset();
    else if (!cells_.empty() && !selection_)
        selection_ = Position{0, 0};
}

bool RadioMatrix::clickCell(int row, int column) {
    if (!cellAt(row, column) || !beginUserGesture()) return false;
    Cell* cell = cellAt(row, column);
    if (!cell || !cell->enabled) return false;
    selection_ = Position{row, column};
    sendAction();
    return true;
}

void RadioMatrix::describeState(std::ostream& out) const {
    out << "selected=";
    if (selection_)
        out << selection_->row << ',' << selection_->column;
    else
        out << "none";
    out << " cells=[";
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (i) out << ", ";
        writeQuoted(out, cells_[i].title);
        if (!cells_[i].enabled) out << "(disabled)";
    }
    out << "] ";
    Control::describeState(out);
}

} // namespace orv
