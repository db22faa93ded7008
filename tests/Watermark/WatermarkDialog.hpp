#pragma once

// The built OXWatermark deliverable in a dialog of its own (real libcups on a
// fixture PPD), restored and shown as the dialog opens on it.
#include "PanelDialog.hpp"
#include "Stepper.hpp"

#include <string>

namespace orv::test {

inline const std::string kWatermarkPPD = FIXTURES_DIR "/watermark.ppd";
inline const std::string kNoWatermarkPPD = FIXTURES_DIR "/no-watermark.ppd";
inline const std::string kShippedPPD = SOURCE_DIR "/ppd/orvanta-pell.ppd";

struct WatermarkDialog : PanelDialog {
    explicit WatermarkDialog(const std::string& ppd, const Settings& settings = {})
        : PanelDialog("OXWatermark", PANEL_DIR, {ppd, settings, ""}) {
        open();
    }
    // The angle's two controls.
    Stepper& stepper() { return as<Stepper>("WmAnglePopUp"); }
    TextField& angleText() { return field("WmAngleText"); }
};

} // namespace orv::test
