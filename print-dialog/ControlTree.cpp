/*
 * Flattens a view tree into a JSON array for the page and finds a view again from the id given
 * there. Both directions use the same scheme, subview indexes joined by dots, so a change to one
 * needs the same change to the other. describeInto adds the common members and describeKind those
 * of the view's class, with a helper for each larger kind. Nothing is kept between calls.
 */
#include "ControlTree.hpp"

#include "Control.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "Stepper.hpp"
#include "TabView.hpp"
#include "TableView.hpp"
#include "TextField.hpp"

#include <charconv>

namespace orv {

namespace {

using nlohmann::json;

void describePopUp(PopUpButton& popUp, json& node) {
    json items = json::array();
    for (int i = 0; i < popUp.numberOfItems(); ++i)
        items.push_back(
            {{"title", popUp.itemAtIndex(i)->title}, {"enabled", popUp.isItemEnabled(i)}});
    node["items"] = std::move(items);
    node["selected"] = popUp.indexOfSelectedItem();
}

void describeMatrix(RadioMatrix& matrix, json& node) {
    node["rows"] = matrix.numberOfRows();
    node["columns"] = matrix.numberOfColumns();
    json cells = json::array();
    // The outer loop runs over rows, so cell (r, c) lands at r * columns + c: in a matrix of 3
    // columns, (1, 2) is entry 5.
    for (int r = 0; r < matrix.numberOfRows(); ++r)
        for (int c = 0; c < matrix.numberOfColumns(); ++c) {
            const RadioMatrix::Cell* cell = matrix.cellAt(r, c);
            cells.push_back({{"title", cell->title}, {"enabled", cell->enabled}});
        }
    node["cells"] = std::move(cells);
    // No selection is sent as null, so the member is present either way.
    if (auto selected = matrix.selection())
        node["selected"] = {selected->row, selected->column};
    else
        node["selected"] = nullptr;
}

void describeField(TextField& field, json& node) {
    // A secure field's text never leaves the process: the page shows dots.
    if (field.isSecure())
        node["length"] = field.stringValue().size();
    else
        node["text"] = field.stringValue();
    node["editable"] = field.isEditable();
}

void describeStepper(Stepper& stepper, json& node) {
    node["value"] = stepper.intValue();
    node["min"] = stepper.minValue();
    node["max"] = stepper.maxValue();
    node["increment"] = stepper.increment();
}

void describeTable(TableView& table, json& node) {
    json columns = json::array();
    for (const TableColumn& column : table.tableColumns())
        columns.push_back({{"id", column.identifier},
                           {"title", column.title},
                           {"indicator", column.indicatorImage}});
    node["columns"] = std::move(columns);
    json rows = json::array();
    int columnCount = static_cast<int>(table.tableColumns().size());
    for (int r = 0; r < table.numberOfRows(); ++r) {
        json row = json::array();
        // valueAt takes the column first, while the JSON nests cells within rows.
        for (int c = 0; c < columnCount; ++c)
            row.push_back(table.valueAt(c, r));
        rows.push_back(std::move(row));
    }
    node["rows"] = std::move(rows);
    node["selectedRows"] = table.selectedRowIndexes();
    // A table without a menu sends an empty array.
    json menu = json::array();
    if (Menu* m = table.menu())
        for (int i = 0; i < m->numberOfItems(); ++i)
            menu.push_back(
                {{"title", m->itemAtIndex(i)->title}, {"enabled", m->itemAtIndex(i)->enabled}});
    node["menu"] = std::move(menu);
}

// What the page needs of the view's kind, beyond what every view has.
void describeKind(View& view, json& node) {
    // A Box is finished here and gets no "enabled".
    if (auto* box = dynamic_cast<Box*>(&view)) {
        node["border"] = box->hasBorder();
        return;
    }
    auto* control = dynamic_cast<Control*>(&view);
    if (!control) return;
    node["enabled"] = control->isEnabled();
    // The first cast that succeeds decides, so a class derived from another in this chain must be
    // tested ahead of it. A control that matches none keeps just "enabled".
    if (auto* check = dynamic_cast<CheckBox*>(control))
        node["state"] = check->state();
    else if (auto* popUp = dynamic_cast<PopUpButton*>(control))
        describePopUp(*popUp, node);
    else if (auto* matrix = dynamic_cast<RadioMatrix*>(control))
        describeMatrix(*matrix, node);
    else if (auto* field = dynamic_cast<TextField*>(control))
        describeField(*field, node);
    else if (auto* stepper = dynamic_cast<Stepper*>(control))
        describeStepper(*stepper, node);
    else if (auto* tabs = dynamic_cast<TabView*>(control))
        node["selected"] = tabs->indexOfSelectedTabViewItem();
    else if (auto* table = dynamic_cast<TableView*>(control))
        describeTable(*table, node);
}

void describeInto(View& view, const std::string& id, const std::string& parent, json& nodes) {
    json node = {{"id", id},
                 {"parent", parent},
                 {"kind", view.kind()},
                 {"name", view.identifier()},
                 {"title", view.title()},
                 {"hidden", view.isHidden()}};
    describeKind(view, node);
    // Added before the children, so a parent precedes its descendants in the array.
    nodes.push_back(std::move(node));
    const auto& children = view.subviews();
    // The root's id is empty, so its children are "0", "1" and so on without a leading dot; the
    // third child of "0" becomes "0.2".
    for (std::size_t i = 0; i < children.size(); ++i)
        describeInto(*children[i], id.empty() ? std::to_string(i) : id + "." + std::to_string(i),
                     id, nodes);
}

} // namespace

nlohmann::json describeTree(View& root) {
    json nodes = json::array();
    describeInto(root, "", "", nodes);
    // Only controls carry "enabled"; the page treats a plain view as enabled.
    return nodes;
}

// Takes one index per round: "0.2" goes to subview 0, then to its subview 2. The empty id skips
// the loop and gives the root.
View* viewAtId(View& root, std::string_view id) {
    View* view = &root;
    while (!id.empty()) {
        std::size_t dot = id.find('.');
        std::string_view part = id.substr(0, dot);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The number must fill the whole part: "2x", "-1", an empty part and a number too large
        // for size_t all fail here.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return nullptr;
        if (index >= view->subviews().size()) return nullptr;
        view = view->subviews()[index].get();
        if (dot == std::string_view::npos) break;
        id.remove_prefix(dot + 1);
        // Without this, "0." would end the loop and pass for "0".
        if (id.empty()) return nullptr; // a trailing dot
    }
    return view;
}

} // namespace orv
