#pragma once

#include "PDEPlugin.hpp"
#include "WatermarkPDE.hpp"

namespace orv {

// The plug-in object of the OXWatermark deliverable: it registers the panel's
// layout with the bundle and makes one WatermarkPDE per print dialog.
class WatermarkPDEPlugin : public PDEPluginFor<WatermarkPDE> {
  public:
    explicit WatermarkPDEPlugin(Bundle& bundle);
};

} // namespace orv
