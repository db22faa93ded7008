#pragma once

#include "Geometry.hpp"
#include "Stepper.hpp"
#include "TableView.hpp"
#include "View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

// A deliverable's window layout, written as data:
//
//     {.kind = LayoutKind::CheckBox, .outlet = "CmCheckBox", .title = "Cover Mode",
//      .action = "changeCmEnableState"}
//
// Loading it with an owner builds the controls, binds each `outlet` to the
// owner's outlet field of that name, binds each `action` to the owner's
// handler of that name, and then calls the owner's awakeFromNib.
enum class LayoutKind {
    View,
    Box,
    Window,
    Button,
    CheckBox,
    RadioButton,
    RadioMatrix,
    PopUp,
    TextField,
    SecureField,
    Stepper,
    TabView,
    Tab,
    Table,
};

struct LayoutNode {
    LayoutKind kind = LayoutKind::View;
    std::string outlet;
    std::string title;
    std::string action;
    // Whose outlet and action these are: empty for the file's owner, else the
    // name under which another owner was handed to the loader (a dialog controller).
    std::string owner;
    Size size;
    int tag = 0;
    bool enabled = true;
    bool hidden = false;
    int state = 0; // check box state, stepper value
    // Pop-up items; radio cell titles, row by row; a text field's first text.
    std::vector<std::string> items;
    int rows = 1; // radio matrix
    int columns = 1;
    std::vector<TableColumn> tableColumns;
    // The layout's custom class: builds the view in place of the kind's own
    // class (it must derive from it).
    std::function<std::unique_ptr<View>()> make;
    std::vector<LayoutNode> children;
    // A stepper's range and step; none keeps the stepper's default (0 to 59 by 1).
    std::optional<StepperRange> range;
    // A text field that follows a stepper: the stepper's outlet in the same layout.
    std::string follows;
    // A text field whose text dumps show as stars (see TextField).
    bool concealedInDumps = false;
};

// A fault in a layout or its owner (an outlet or action the owner lacks, a
// control of the wrong kind). Layouts are fixed at build time, so this is a
// programming error that a test of the panel shows at once.
class LayoutError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

} // namespace orv
