#include "PDEPlugin.hpp"
#include "PublishingPDE.hpp"

namespace orv {

namespace {

// The plug-in of OXPublishing: one PublishingPDE per print dialog.
class PublishingPDEPlugin : public PDEPluginFor<PublishingPDE> {
  public:
    explicit PublishingPDEPlugin(Bundle& bundle) : PDEPluginFor<PublishingPDE>(bundle) {
        bundle.registerLayout("Publishing", publishingLayout());
    }
};

} // namespace

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::PublishingPDEPlugin)
