/*
 * Registers the layout as the plug-in is constructed, under the layoutName the panel gives its
 * base.
 */
#include "PublishingPDEPlugin.hpp"

#include "PublishingLayout.hpp"

namespace orv {

PublishingPDEPlugin::PublishingPDEPlugin(Bundle& bundle) : PDEPluginFor<PublishingPDE>(bundle) {
    bundle.registerLayout("Publishing", publishingLayout());
}

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::PublishingPDEPlugin)
