#pragma once

#include "PDEPanel.hpp"

#include <memory>
#include <vector>

namespace orv {

using PDEPanelList = std::vector<std::unique_ptr<PDEPanel>>;

// The plug-in object a host creates from a panel deliverable. It keeps the
// deliverable's bundle and the list of panels it made; releasing it releases
// them.
class PDEPlugin {
  public:
    // `initWithBundle:`: keeps the bundle and registers its help books.
    explicit PDEPlugin(Bundle& bundle);
    PDEPlugin(const PDEPlugin&) = delete;
    PDEPlugin& operator=(const PDEPlugin&) = delete;
    virtual ~PDEPlugin();

    // For the print-dialog type (compared exactly) makes a new list with one
    // new panel, replacing the list held before; none instead of an empty
    // list. Any other type makes nothing and answers what is held.
    const PDEPanelList* PDEPanelsForTypeWithHostInfo(std::string_view type,
                                                     PDEPluginCallback& host);

  protected:
    // Makes the deliverable's panel; none (or an exception) when it cannot.
    virtual std::unique_ptr<PDEPanel> makePanel(PDEPluginCallback& host, const Bundle& bundle) = 0;

    Bundle& pluginBundle;
    std::unique_ptr<PDEPanelList> pdePanels;
};

// The plug-in of a deliverable whose panel class is Panel(callback, bundle).
template <class Panel> class PDEPluginFor : public PDEPlugin {
  public:
    using PDEPlugin::PDEPlugin;

  protected:
    std::unique_ptr<PDEPanel> makePanel(PDEPluginCallback& host, const Bundle& bundle) override {
        return std::make_unique<Panel>(host, bundle);
    }
};

// The one exported entry point of a panel deliverable. The host checks the
// interface version it was built with; the deliverable answers none on a
// mismatch, and on any failure to make the plug-in.
inline constexpr int kPDEPluginInterfaceVersion = 1;
inline constexpr const char* kPDEPluginEntryPointName = "orvCreatePDEPlugin";
using PDEPluginEntryPoint = PDEPlugin* (*)(int interfaceVersion, Bundle& bundle);

} // namespace orv

// Defines the entry point of a deliverable whose plug-in class is PluginClass.
#define ORV_PDE_PLUGIN_ENTRY_POINT(PluginClass)                                                    \
    extern "C" __attribute__((visibility("default"))) orv::PDEPlugin* orvCreatePDEPlugin(          \
        int interfaceVersion, orv::Bundle& bundle) {                                               \
        if (interfaceVersion != orv::kPDEPluginInterfaceVersion) return nullptr;                   \
        try {                                                                                      \
            return new PluginClass(bundle);                                                        \
        } catch (...) {                                                                            \
            return nullptr;                                                                        \
        }                                                                                          \
    }
