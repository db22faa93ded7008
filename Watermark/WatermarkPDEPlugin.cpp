/*
 * Registers the layout under the same name, "Watermark", that the WatermarkPDE constructor loads
 * it by.
 */
#include "WatermarkPDEPlugin.hpp"

#include "WatermarkLayout.hpp"

namespace orv {

WatermarkPDEPlugin::WatermarkPDEPlugin(Bundle& bundle) : PDEPluginFor<WatermarkPDE>(bundle) {
    bundle.registerLayout("Watermark", watermarkLayout(bundle));
}

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::WatermarkPDEPlugin)
