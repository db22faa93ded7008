#pragma once

#include "ErrorText.hpp"
#include "View.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Drives any control as a user would, without knowing the panel: each call
// answers an error text when the control is of the wrong kind, cannot be
// reached (disabled or hidden) or lacks the item.
namespace drive {

using Error = ErrorText;

Error click(View& view);
Error press(View& view); // a button only
Error tick(View& view, bool on);
// Pop-up: item title or #index. Radio matrix: cell title or #row,column.
// Tab view: tab label or #index. Table: #row.
Error select(View& view, std::string_view item);
// Types the text and presses Return: the edit ends and the field's action goes out.
Error type(View& view, std::string_view text);
// Types the text and leaves the field editing (an edit in progress).
Error edit(View& view, std::string_view text);
Error step(View& view, std::string_view direction); // up or down
Error clickHeader(View& view, std::string_view column);
Error doubleClick(View& view, std::string_view row);
Error contextMenu(View& view, std::string_view row, std::string_view item);
Error key(View& view, std::string_view direction); // up or down

} // namespace drive

} // namespace orv
