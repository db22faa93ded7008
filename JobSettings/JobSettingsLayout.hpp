#pragma once

#include "Layout.hpp"

namespace orv {

// The panel view: master switch, function menu and job name in the plain
// part; the access code and the custom box button in the two parts that
// only some functions show.
LayoutNode jobSettingsLayout();
// The two custom box dialogs, owned by the panel, their controls by the two
// controllers ("customBoxSettingsController", "customBoxPromptController").
LayoutNode promptWindowsLayout();

} // namespace orv
