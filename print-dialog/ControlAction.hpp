#pragma once

#include "View.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orv {

// One user action from the page on one control, applied as a user's input
// through the dialog layer (pdehost's control driver), never by setting a
// control's state behind the panel's back:
//   {"verb": "click"}                           buttons, check boxes, radio buttons
//   {"verb": "tick", "on": true|false}          check boxes
//   {"verb": "select", "item": "#3"}            pop-up item, tab, table row;
//                                               "#row,column" for a radio matrix
//   {"verb": "edit", "text": "47"}              a keystroke: the whole text as typed
//                                               so far, through the formatter; the
//                                               field keeps editing
//   {"verb": "commit"}                          Return or leaving the field
//   {"verb": "step", "direction": "up"|"down"}  steppers
//   {"verb": "header", "column": "id"}          table header click
//   {"verb": "doubleclick", "row": "#2"}        table row
//   {"verb": "menu", "row": "#2", "item": "#0"} table context menu
//   {"verb": "key", "direction": "up"|"down"}   arrow keys on a table
// Answers an error text for a malformed action or one the control refused.
std::optional<std::string> applyControlAction(View& view, const nlohmann::json& action);

} // namespace orv
