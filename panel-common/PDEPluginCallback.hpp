#pragma once

#include "PrintSettings.hpp"

#include <string_view>

// libcups's parsed PPD: the host holds it, the panels read it through PPDView.
struct ppd_file_s;

namespace orv {

// What the print dialog host offers a panel. The panels touch the dialog's
// print settings and PPD choices only through this.
class PDEPluginCallback {
  public:
    virtual ~PDEPluginCallback() = default;
    virtual PrintSettings& printSettings() = 0;
    // The parsed PPD, marked with the dialog's current choices; none without a PPD.
    virtual ppd_file_s* ppdFile() = 0;
    // Asks the host to select that choice; answers whether it did.
    virtual bool willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                                      std::string_view choice) = 0;
    // The panel's view changed its size.
    virtual void panelViewDidResize() = 0;
};

} // namespace orv
