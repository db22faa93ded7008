#pragma once

#include "JobAccountingPDE.hpp"
#include "PDEPlugin.hpp"

namespace orv {

// The plug-in object of the OXAccountID deliverable: it registers the layouts
// (panel, chooser, list and edit windows) and makes one JobAccountingPDE per
// print dialog.
class JobAccountingPDEPlugin : public PDEPluginFor<JobAccountingPDE> {
  public:
    explicit JobAccountingPDEPlugin(Bundle& bundle);
};

} // namespace orv
