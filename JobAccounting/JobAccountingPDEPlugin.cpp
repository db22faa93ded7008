#include "JobAccountingPDEPlugin.hpp"

#include "JobAccountingLayout.hpp"

namespace orv {

JobAccountingPDEPlugin::JobAccountingPDEPlugin(Bundle& bundle)
    : PDEPluginFor<JobAccountingPDE>(bundle) {
    registerJobAccountingLayouts(bundle);
}

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::JobAccountingPDEPlugin)
