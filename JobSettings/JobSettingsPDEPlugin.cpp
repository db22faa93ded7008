/*
 * Registers the panel's two layouts under the names JobSettingsPDE loads them by, and defines the
 * plug-in's entry point.
 */
#include "JobSettingsPDEPlugin.hpp"

#include "JobSettingsLayout.hpp"

namespace orv {

JobSettingsPDEPlugin::JobSettingsPDEPlugin(Bundle& bundle) : PDEPluginFor<JobSettingsPDE>(bundle) {
    bundle.registerLayout("JobSettings", jobSettingsLayout());
    bundle.registerLayout("PromptWindows", promptWindowsLayout());
}

} // namespace orv

ORV_PDE_PLUGIN_ENTRY_POINT(orv::JobSettingsPDEPlugin)
