#pragma once

#include "Layout.hpp"

namespace orv {

// The layout "Publishing", with the third tab (transparency interleaving)
// that the panel removes.
LayoutNode publishingLayout();

} // namespace orv
