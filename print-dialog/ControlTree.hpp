#pragma once

#include "View.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A view tree as the page renders it: one JSON object per view, in layout
// order, each naming its parent. A node's id is its path of subview indexes
// from the root ("" for the root, "0.2" for the third subview of the first),
// so an id found again in a later tree of the same shape names the same
// control, and an id from a request can only ever reach a view that exists.
//
// Every node has "id", "parent", "kind", "name" (the layout's outlet name),
// "title", "enabled" and "hidden" (its own flag; a hidden ancestor hides it on
// the page too), plus what its kind shows:
//   checkbox, radiobutton  "state" (0 or 1)
//   popup                  "items" [{title, enabled}], "selected" (index or -1)
//   radio                  "rows", "columns", "cells" [{title, enabled}] row by row,
//                          "selected" [row, column] or null
//   textfield, securefield "text", "editable"; a secure field's text is sent as
//                          its length in "length" only
//   stepper                "value", "min", "max", "increment"
//   tabview                "selected" (index)
//   table                  "columns" [{id, title, indicator}], "rows" [[text]],
//                          "selectedRows" [index], "menu" [{title, enabled}]
//   box                    "border"
nlohmann::json describeTree(View& root);

// The view at `id` below `root`, or none when the path leaves the tree.
View* viewAtId(View& root, std::string_view id);

} // namespace orv
