// The OXAccountID deliverable's plug-in: it registers the layouts and makes
// one job accounting panel per print dialog.
#include "JobAccountingLayouts.hpp"
#include "JobAccountingPDE.hpp"
#include "PDEPlugin.hpp"

namespace {

class JobAccountingPDEPlugin : public orv::PDEPluginFor<orv::JobAccountingPDE> {
  public:
    explicit JobAccountingPDEPlugin(orv::Bundle& bundle)
        : orv::PDEPluginFor<orv::JobAccountingPDE>(bundle) {
        orv::registerJobAccountingLayouts(bundle);
    }
};

} // namespace

ORV_PDE_PLUGIN_ENTRY_POINT(JobAccountingPDEPlugin)
