#pragma once

#include "Bundle.hpp"
#include "Layout.hpp"

namespace orv {

// The layout "Watermark": the panel's controls under the outlet names the
// panel binds, with their labels taken from the bundle's string table.
LayoutNode watermarkLayout(const Bundle& bundle);

} // namespace orv
