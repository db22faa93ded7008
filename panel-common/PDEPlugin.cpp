/*
 * Makes the panel for the print dialog and owns it through pdePanels, which stays empty when
 * makePanel yields none or throws a standard exception.
 */
#include "PDEPlugin.hpp"

#include "HelpBooks.hpp"

namespace orv {

PDEPlugin::PDEPlugin(Bundle& bundle) : pluginBundle(bundle) {
    AHRegisterHelpBook(bundle.bundlePath());
}

PDEPlugin::~PDEPlugin() = default;

const PDEPanelList* PDEPlugin::PDEPanelsForTypeWithHostInfo(std::string_view type,
                                                            PDEPluginCallback& host) {
    if (type != kPrintDialogPDEType) return pdePanels.get();
    // The old panel is destroyed before its successor is made, so pointers from an earlier answer
    // end here.
    pdePanels.reset();
    auto panels = std::make_unique<PDEPanelList>();
    try {
        if (auto panel = makePanel(host, pluginBundle)) panels->push_back(std::move(panel));
    } catch (const std::exception&) {
        // A panel that cannot be made is simply not offered.
    }
    if (!panels->empty()) pdePanels = std::move(panels);
    return pdePanels.get();
}

} // namespace orv
