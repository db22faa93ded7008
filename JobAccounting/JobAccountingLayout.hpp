#pragma once

namespace orv {

class Bundle;

// Registers the deliverable's layouts with its bundle: the panel
// ("JobAccounting") and the chooser, list and edit windows.
void registerJobAccountingLayouts(Bundle& bundle);

} // namespace orv
