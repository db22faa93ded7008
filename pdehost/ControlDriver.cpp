/*
 * Turns textual commands into the clicks and keystrokes of the view classes and turns a refusal
 * into an error text. Each call first casts the view to the kind it needs, then finds the item or
 * row, then performs the action. The control's own answer decides whether the action took place,
 * and only after a refusal is the reason worked out from the view's state. No state is kept
 * between calls, so what one call leaves behind lives in the view.
 */
#include "ControlDriver.hpp"

#include "Control.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TableView.hpp"
#include "TextField.hpp"

#include <charconv>

namespace orv::drive {

namespace {

// Names the view in error texts: the bare identifier, or the title in quotes when the identifier
// is empty.
std::string nameOf(const View& view) {
    return view.identifier().empty() ? "\"" + view.title() + "\"" : view.identifier();
}

// Explains a refusal after the fact, so it is asked only once the control has declined or does not
// accept input. Hidden is tested before disabled and counts hidden ancestors too; the last text
// covers a control that is neither.
Error unreachable(const View& view) {
    auto* control = dynamic_cast<const Control*>(&view);
    if (view.isHiddenOrHasHiddenAncestor()) return nameOf(view) + " is hidden";
    if (control && !control->isEnabled()) return nameOf(view) + " is disabled";
    return nameOf(view) + " did not act";
}

Error wrongKind(const View& view, std::string_view what) {
    return nameOf(view) + " is a " + std::string(view.kind()) + ", not " + std::string(what);
}

// "#12" → 12; anything else → none.
std::optional<int> indexOf(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    // The whole rest must be digits that fit an int: "#12x", "#-1" and an overflowing number all
    // answer none.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Reads a row as "none" (-1), "#3" or plain "3". A plain number may be negative, since only the #
// form refuses a minus sign, so callers must be ready for values below zero.
std::optional<int> rowOf(std::string_view text) {
    if (text == "none") return -1;
    if (auto index = indexOf(text)) return index;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

Error click(View& view) {
    auto* control = dynamic_cast<Control*>(&view);
    if (!control) return wrongKind(view, "a control");
    // These kinds are controls too, but a bare click would not say which item is meant, so they
    // are turned away before performClick.
    if (dynamic_cast<PopUpButton*>(control) || dynamic_cast<RadioMatrix*>(control) ||
        dynamic_cast<TabView*>(control) || dynamic_cast<TableView*>(control))
        return nameOf(view) + " needs an item: use select";
    if (!control->performClick()) return unreachable(view);
    return std::nullopt;
}

Error press(View& view) {
    // A check box passes the cast to Button as well, so it has to be excluded by name; tick is the
    // call for it.
    if (!dynamic_cast<Button*>(&view) || dynamic_cast<CheckBox*>(&view))
        return wrongKind(view, "a button");
    return click(view);
}

Error tick(View& view, bool on) {
    auto* box = dynamic_cast<CheckBox*>(&view);
    if (!box) return wrongKind(view, "a check box");
    // Only state 1 counts as on. A box that already stands as asked is a success without a click,
    // even when it is disabled or hidden, because a click would flip it.
    if ((box->state() == 1) == on) return std::nullopt;
    // Reached only when the radio button is on, since one that is already off has returned above.
    if (!on && dynamic_cast<RadioButton*>(box))
        return nameOf(view) + " is a radio button: choose its partner instead";
    if (!box->performClick()) return unreachable(view);
    return std::nullopt;
}

Error select(View& view, std::string_view item) {
    if (auto* popUp = dynamic_cast<PopUpButton*>(&view)) {
        auto index = indexOf(item);
        // The # form is read before titles, so an item titled "#2" can only be reached by its
        // position. itemAtIndex then judges the index, whichever way it was found.
        int i = index ? *index : popUp->indexOfItemWithTitle(item);
        if (!popUp->itemAtIndex(i)) return nameOf(view) + " has no item " + std::string(item);
        if (!popUp->clickItem(i)) {
            // A disabled item in a reachable menu gets its own text; otherwise the cause is sought
            // in the view.
            if (!popUp->isItemEnabled(i))
                return nameOf(view) + ": item " + std::string(item) + " is disabled";
            return unreachable(view);
        }
        return std::nullopt;
    }
    if (auto* matrix = dynamic_cast<RadioMatrix*>(&view)) {
        std::optional<RadioMatrix::Position> cell = matrix->findCell(item);
        // Here a title wins over the # form, the reverse of the pop-up. "#1,2" becomes row 1,
        // column 2, and "#3" without a comma becomes row 3, column 0.
        if (!cell && item.size() > 1 && item[0] == '#') {
            auto comma = item.find(',');
            auto row = indexOf(item.substr(0, comma));
            auto column = comma == std::string_view::npos ? std::optional<int>(0)
                                                          : rowOf(item.substr(comma + 1));
            if (row && column) cell = RadioMatrix::Position{*row, *column};
        }
        // Positions built from text have not been checked against the matrix yet. This test also
        // makes the dereference of cellAt after a failed click possible.
        if (!cell || !matrix->cellAt(cell->row, cell->column))
            return nameOf(view) + " has no cell " + std::string(item);
        if (!matrix->clickCell(cell->row, cell->column)) {
            if (!matrix->cellAt(cell->row, cell->column)->enabled)
                return nameOf(view) + ": cell " + std::string(item) + " is disabled";
            return unreachable(view);
        }
        return std::nullopt;
    }
    if (auto* tabs = dynamic_cast<TabView*>(&view)) {
        auto index = indexOf(item);
        int i = index ? *index : tabs->indexOfTabViewItemWithLabel(item);
        if (!tabs->tabViewItemAtIndex(i)) return nameOf(view) + " has no tab " + std::string(item);
        if (!tabs->clickTab(i)) return unreachable(view);
        return std::nullopt;
    }
    if (auto* table = dynamic_cast<TableView*>(&view)) {
        auto row = rowOf(item);
        // Only the upper end is checked, so "none" goes on to clickRow as -1.
        if (!row || *row >= table->numberOfRows())
            return nameOf(view) + " has no row " + std::string(item);
        if (!table->clickRow(*row)) return unreachable(view);
        return std::nullopt;
    }
    return wrongKind(view, "a menu, radio matrix, tab view or table");
}

Error edit(View& view, std::string_view text) {
    auto* field = dynamic_cast<TextField*>(&view);
    if (!field) return wrongKind(view, "a text field");
    if (!field->typeReplacingText(text)) {
        // A field that takes input but is read-only would otherwise get the vaguer text of
        // unreachable.
        if (field->acceptsUserInput() && !field->isEditable())
            return nameOf(view) + " is not editable";
        return unreachable(view);
    }
    return std::nullopt;
}

Error type(View& view, std::string_view text) {
    if (Error error = edit(view, text)) return error;
    // edit has already proved that the view is a TextField, so the static cast holds. After a
    // failed edit this line is not reached and no editing is ended.
    static_cast<TextField&>(view).endEditing();
    return std::nullopt;
}

Error step(View& view, std::string_view direction) {
    auto* stepper = dynamic_cast<Stepper*>(&view);
    if (!stepper) return wrongKind(view, "a stepper");
    if (direction != "up" && direction != "down") return "step goes up or down";
    // The stepper is asked beforehand because the clicks below give no result that is looked at
    // here.
    if (!stepper->acceptsUserInput()) return unreachable(view);
    if (direction == "up")
        stepper->clickUp();
    else
        stepper->clickDown();
    return std::nullopt;
}

Error clickHeader(View& view, std::string_view column) {
    auto* table = dynamic_cast<TableView*>(&view);
    if (!table) return wrongKind(view, "a table");
    int index = table->columnWithIdentifier(column);
    if (index < 0) return nameOf(view) + " has no column " + std::string(column);
    if (!table->clickHeaderOfColumn(index)) return unreachable(view);
    return std::nullopt;
}

Error doubleClick(View& view, std::string_view row) {
    auto* table = dynamic_cast<TableView*>(&view);
    if (!table) return wrongKind(view, "a table");
    auto r = rowOf(row);
    if (!r) return "not a row: " + std::string(row);
    // The row is not compared with the row count here; if doubleClickRow declines it, the answer
    // is the text of unreachable.
    if (!table->doubleClickRow(*r)) return unreachable(view);
    return std::nullopt;
}

Error contextMenu(View& view, std::string_view row, std::string_view item) {
    auto* table = dynamic_cast<TableView*>(&view);
    if (!table) return wrongKind(view, "a table");
    auto r = rowOf(row);
    if (!r) return "not a row: " + std::string(row);
    // The menu must be known to exist before its items are searched by title or index below.
    if (!table->menu()) return nameOf(view) + " has no context menu";
    auto index = indexOf(item);
    int i = index ? *index : table->menu()->indexOfItemWithTitle(item);
    if (!table->menu()->itemAtIndex(i))
        return nameOf(view) + "'s menu has no item " + std::string(item);
    if (!table->pickContextMenuItem(*r, i)) return unreachable(view);
    return std::nullopt;
}

Error key(View& view, std::string_view direction) {
    auto* table = dynamic_cast<TableView*>(&view);
    if (!table) return wrongKind(view, "a table");
    if (direction != "up" && direction != "down") return "key is up or down";
    // As in step, reachability is settled first, because the result of keyDown is not used.
    if (!table->acceptsUserInput()) return unreachable(view);
    table->keyDown(direction == "up" ? TableView::Key::Up : TableView::Key::Down,
                   TableView::kNumericPadKeyMask);
    return std::nullopt;
}

} // namespace orv::drive
