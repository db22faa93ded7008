#pragma once

#include "PDEPlugin.hpp"
#include "PublishingPDE.hpp"

namespace orv {

// The plug-in object of the OXPublishing deliverable: it registers the
// panel's layout with the bundle and makes one PublishingPDE per print dialog.
class PublishingPDEPlugin : public PDEPluginFor<PublishingPDE> {
  public:
    explicit PublishingPDEPlugin(Bundle& bundle);
};

} // namespace orv
