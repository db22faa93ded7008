// The OrvantaJobSettings deliverable: its plug-in makes the job settings
// panel and gives the bundle the panel's two layouts.
#include "JobSettingsLayouts.hpp"
#include "JobSettingsPDE.hpp"
#include "PDEPlugin.hpp"

namespace orv {

class JobSettingsPDEPlugin : public PDEPluginFor<JobSettingsPDE> {
  public:
    explicit JobSettingsPDEPlugin(Bundle& bundle) : PDEPluginFor<JobSettingsPDE>(bundle) {
        bundle.registerLayout("JobSettings", jobSettingsLayout());
        bundle.registerLayout("PromptWindows", promptWindowsLayout());
    }
};

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::JobSettingsPDEPlugin)
