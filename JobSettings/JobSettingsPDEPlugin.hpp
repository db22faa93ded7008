#pragma once

#include "JobSettingsPDE.hpp"
#include "PDEPlugin.hpp"

namespace orv {

// The plug-in object of the OrvantaJobSettings deliverable: it gives the
// bundle the panel's two layouts and makes one JobSettingsPDE per print dialog.
class JobSettingsPDEPlugin : public PDEPluginFor<JobSettingsPDE> {
  public:
    explicit JobSettingsPDEPlugin(Bundle& bundle);
};

} // namespace orv
