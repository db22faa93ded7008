// The watermark panel: frame and actions.
#include "WatermarkPDE.hpp"

#include "WatermarkKeys.hpp"

namespace orv {

// Sets up the watermark panel and turns the user's actions into state. The constructor ties the
// action names to their handlers and then loads the layout. The check box and transparency
// handlers copy a control into a field and leave the consequences to updateUI. The angle handlers
// call showAngle directly with an angle the PPD offers, and do nothing when it offers none,
// because the lookups need a non-empty list.
WatermarkPDE::WatermarkPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : PDEPanel(callback, bundle,
               {.panelKind = "com.orvanta.pde.OXWatermark.WatermarkKind",
                .nameKey = "Watermark",
                .layoutName = "Watermark",
                .helpBook = "Watermark Help",
                .ppdOptionKeys = {kWmText, kWmFont, kWmColor, kWmType, kWmAngle, kWmFlag, kWmSize,
                                  kWmTransparent, kWmIntensity}}) {
    registerAction("changeEnableState", &WatermarkPDE::changeEnableState);
    registerAction("changeRepeatState", &WatermarkPDE::changeRepeatState);
    registerAction("changeTransparentState", &WatermarkPDE::changeTransparentState);
    registerAction("changeAngle", &WatermarkPDE::changeAngle);
    registerAction("changeAngleText", &WatermarkPDE::changeAngleText);
    // The menus exist before the first restore.
    loadNibNamed(pluginBundle, frameSettings().layoutName);
}

void WatermarkPDE::initializeUI() {
    initialized = true;
}

void WatermarkPDE::willShow() {
    initializeUI();
    updateUI();
}

SummaryInfo WatermarkPDE::summaryInfo() {
    return {{localizedString("Watermark"),
             watermarkEnableState == 1 ? std::string(optionValue::on) : localizedString(kOffKey)}};
}

void WatermarkPDE::changeEnableState(Control& sender) {
    watermarkEnableState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

void WatermarkPDE::changeRepeatState(Control& sender) {
    watermarkRepeatState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

// The item index is only provisional: while the watermark is on, updateUI replaces it with 1 or 0
// according to the item's keyword.
void WatermarkPDE::changeTransparentState(Control& sender) {
    watermarkTransparentState = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
    updateUI();
}

// The stepper has already moved, but shownAngle still holds the angle before the click, which
// gives the direction. With angles -45, 0 and 90 the step is 45: a click up from 0 reaches 45,
// which is not offered, and lands on 90.
void WatermarkPDE::changeAngle(Control&) {
    if (angleChoices.empty()) return;
    showAngle(angleChoices.afterStep(shownAngle, WmAnglePopUp->intValue()).degrees, true);
}

void WatermarkPDE::changeAngleText(Control&) {
    if (angleChoices.empty()) return;
    // The stepper took the typed number within its range; an angle the PPD
    // lacks snaps to the nearest one it offers.
    showAngle(angleChoices.nearest(WmAnglePopUp->intValue()).degrees, true);
}

} // namespace orv
