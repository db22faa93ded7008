#pragma once

#include "Bundle.hpp"
#include "LayoutOwner.hpp"
#include "PDEPluginCallback.hpp"
#include "PPDView.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// The one print-dialog type that panels are made for.
inline constexpr std::string_view kPrintDialogPDEType = "BDB091F4-E57F-11D3-B5CC-0050E4603277";

// What each panel puts into the common frame.
struct PanelFrameSettings {
    std::string panelKind;
    std::string nameKey;
    std::string layoutName;
    std::string helpBook;
    std::vector<std::string> ppdOptionKeys;
};

// Localized title to status text, in the order the panel gives them.
using SummaryInfo = std::vector<std::pair<std::string, std::string>>;

// The panel object's common part. The host drives it through the public
// operations; a panel adds its state, its controls (outlets) and its actions.
class PDEPanel : public LayoutOwner {
  public:
    // `initWithCallback:andBundle:`: keeps both; name and key list start as none.
    PDEPanel(PDEPluginCallback& callback, const Bundle& bundle, PanelFrameSettings frame);
    ~PDEPanel() override;

    std::string_view panelKind() const { return frame_.panelKind; }
    // Looked up in the string table on the first call only.
    const std::string& panelName();
    // Loads the panel's layout with the panel as owner on the first call;
    // answers the view bound to the outlet "pdeView" (none without a layout).
    View* panelView();
    virtual void willShow() {}
    virtual bool shouldHide() { return true; }
    virtual bool restoreValuesAndReturnError() { return true; }
    virtual bool saveValuesAndReturnError() { return true; }
    virtual SummaryInfo summaryInfo() { return {}; }
    // Built on the first call and cached.
    const std::vector<std::string>& supportedPPDOptionKeys();
    // Opens the help book at its start page; true only when that failed.
    bool shouldShowHelp();
    // Only panels with a last check before printing answer true here.
    virtual bool hasShouldPrint() const { return false; }
    virtual bool shouldPrint() { return true; }

    const PanelFrameSettings& frameSettings() const { return frame_; }

  protected:
    // Runs after panelView loaded the layout (publishing and watermark call initializeUI here).
    virtual void panelViewDidLoad() {}

    // Host operations, as the panels use them.
    PrintSettings& printSettings() { return pdePluginCallbackObject.printSettings(); }
    // The value when the key is present (PMPrintSettingsGetValue answered 0), else none.
    std::optional<std::string> printSettingValue(std::string_view key);
    // No value clears the key.
    void setPrintSettingValue(std::string_view key, std::optional<std::string_view> value);
    // The host's PPD, marked with the dialog's current choices.
    PPDView hostPPD() { return pdePluginCallbackObject.ppdFile(); }
    // Once `initialized` is set: the panel view takes the size of `view` (one
    // of the panel's alternative layouts) and the host is told
    // (panelViewDidResize). Before that, and without a panel view, nothing.
    void resizeMainPanelToView(const View& view);
    std::string localizedString(std::string_view key) const {
        return pluginBundle.localizedString(key);
    }

    PDEPluginCallback& pdePluginCallbackObject;
    const Bundle& pluginBundle;
    std::optional<std::string> pdeName;
    bool initialized = false;
    std::optional<std::vector<std::string>> supportedOptions;
    Outlet<View> pdeView{*this, "pdeView"};

  private:
    PanelFrameSettings frame_;
};

} // namespace orv
