/*
 * Carries out the shared panel work: name, view and key list are made on first request and then
 * kept, while print settings and size changes go through the host callback.
 */
#include "PDEPanel.hpp"

#include "HelpBooks.hpp"

namespace orv {

PDEPanel::PDEPanel(PDEPluginCallback& callback, const Bundle& bundle, PanelFrameSettings frame)
    : pdePluginCallbackObject(callback), pluginBundle(bundle), frame_(std::move(frame)) {}

PDEPanel::~PDEPanel() = default;

const std::string& PDEPanel::panelName() {
    if (!pdeName) pdeName = pluginBundle.localizedString(frame_.nameKey);
    return *pdeName;
}

View* PDEPanel::panelView() {
    // The load binds pdeView through its outlet, so panelViewDidLoad runs with the controls in
    // place. While pdeView stays unbound, the next call loads again.
    if (!pdeView && loadNibNamed(pluginBundle, frame_.layoutName)) panelViewDidLoad();
    return pdeView.get();
}

const std::vector<std::string>& PDEPanel::supportedPPDOptionKeys() {
    if (!supportedOptions) supportedOptions = frame_.ppdOptionKeys;
    return *supportedOptions;
}

bool PDEPanel::shouldShowHelp() {
    return AHGotoPage(frame_.helpBook) != kHelpNoError;
}

void PDEPanel::resizeMainPanelToView(const View& view) {
    if (!initialized || !pdeView) return;
    // Resize before telling the host, so that it finds the new size when it reacts.
    pdeView->setFrameSize(view.frameSize());
    pdePluginCallbackObject.panelViewDidResize();
}

std::optional<std::string> PDEPanel::printSettingValue(std::string_view key) {
    std::string value;
    if (PMPrintSettingsGetValue(printSettings(), key, &value) != kPrintSettingsNoError)
        return std::nullopt;
    return value;
}

void PDEPanel::setPrintSettingValue(std::string_view key, std::optional<std::string_view> value) {
    PMPrintSettingsSetValue(printSettings(), key, value, false);
}

} // namespace orv
