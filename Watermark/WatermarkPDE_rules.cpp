// The watermark panel: the control rules.
#include "WatermarkKeys.hpp"
#include "WatermarkPDE.hpp"

#include <strings.h>

namespace orv {

// Brings every control in line with the panel's state and with the rules that link the options.
// With the watermark on, the transparency and repeat states are read back from their controls, and
// the colour, angle and type rules then act on them. With it off, the menus return to their
// defaults and are disabled. Settings code and action handlers end in updateUI, so the rules must
// give the same result when run repeatedly.
void WatermarkPDE::updateUI() {
    WatermarkCheckBox->setEnabled(watermarkAvailable);
    WmUnavailableNote->setHidden(watermarkAvailable);
    if (watermarkEnableState == 1)
        showWatermarkOn();
    else
        showWatermarkOff();
    WatermarkRepeat->setState(watermarkRepeatState);
}

int WatermarkPDE::noAngle() const {
    return angleChoices.empty() ? 0 : angleChoices.nearest(0).degrees;
}

void WatermarkPDE::showWatermarkOn() {
    // Both states are refreshed before the rules below, which decide by them and not by the
    // controls.
    watermarkTransparentState =
        isTransparentItem(WmTransparentPopUp->indexOfSelectedItem()) ? 1 : 0;
    watermarkRepeatState = WatermarkRepeat->state() == 1 ? 1 : 0;

    WatermarkCheckBox->setState(1);
    WmTextPopUp->setEnabled(true);
    WmFontPopUp->setEnabled(true);
    WmColorPopUp->setEnabled(true);
    applyColourRule();
    repeatedWatermarkHasNoAngle();
    WmSizePopUp->setEnabled(true);
    WmTransparentPopUp->setEnabled(true);
    WatermarkRepeat->setEnabled(true);
    transparentWatermarkTakesTheFirstType();
}

// Selections are reset as well as disabled, so switching the watermark on again starts from the
// default items, not from the earlier choices.
void WatermarkPDE::showWatermarkOff() {
    WatermarkCheckBox->setState(0);
    for (PopUpButton* menu : {&*WmTextPopUp, &*WmFontPopUp, &*WmColorPopUp, &*WmTypePopUp,
                              &*WmSizePopUp, &*WmTransparentPopUp, &*WmIntensityPopUp})
        menu->setEnabled(false);
    WmTextPopUp->selectItemAtIndex(0);
    WmFontPopUp->selectItemAtIndex(0);
    WmColorPopUp->selectItemAtIndex(wmColorCount);
    WmTypePopUp->selectItemAtIndex(0);
    selectItemOrLast(*WmSizePopUp, kDefaultSizeItem);
    WmTransparentPopUp->selectItemAtIndex(0);
    selectItemOrLast(*WmIntensityPopUp, kDefaultIntensityItem);
    showAngle(noAngle(), false);
    WatermarkRepeat->setEnabled(false);
    WatermarkRepeat->setState(0);
}

// showAngle overwrites shownAngle, so the angle before repeating is not remembered: 45 becomes 0
// when repeat is ticked, if 0 is offered, and stays 0 when it is cleared.
void WatermarkPDE::repeatedWatermarkHasNoAngle() {
    // A repeated watermark runs in rows across the page: it has no angle.
    if (watermarkRepeatState == 1)
        showAngle(noAngle(), false);
    else
        showAngle(shownAngle, true);
}

void WatermarkPDE::transparentWatermarkTakesTheFirstType() {
    // Only a transparent watermark has an intensity, and it is drawn in the
    // first type whatever was chosen.
    if (watermarkTransparentState == 1) {
        WmIntensityPopUp->setEnabled(true);
        WmTypePopUp->selectItemAtIndex(0);
        WmTypePopUp->setEnabled(false);
    } else {
        WmIntensityPopUp->setEnabled(false);
        WmTypePopUp->setEnabled(true);
    }
}

// Without a stored colour model colorFlag2 keeps its last value, which fillColorMenu starts as
// true. The save calls this too, as the model may have changed since. When colour is not usable
// the last item is selected, because the current one may just have been disabled.
void WatermarkPDE::applyColourRule() {
    if (auto model = printSettingValue(kColorModelKey))
        colorFlag2 = strcasecmp(model->c_str(), kColorModelColour) == 0;
    bool colour = colorFlag && colorFlag2;
    showColorItems(colour);
    if (!colour) WmColorPopUp->selectItemAtIndex(wmColorCount);
}

void WatermarkPDE::showColorItems(bool usable) {
    // The bound leaves out the last item: with 4 colours, items 0 to 2 are switched and item 3
    // stays selectable. An empty menu gives -1 and no pass.
    for (int i = 0; i < wmColorCount; ++i)
        if (auto* item = WmColorPopUp->itemAtIndex(i)) item->enabled = usable;
}

// All changes of the angle go through here, which keeps shownAngle equal to the stepper's value;
// changeAngle depends on it to tell which way the next click went.
void WatermarkPDE::showAngle(int degrees, bool editable) {
    shownAngle = degrees;
    // The angle text follows the stepper.
    WmAnglePopUp->setIntValue(degrees);
    WmAnglePopUp->setEnabled(editable);
    WmAngleText->setEnabled(editable);
    WmAngleText->setTextColor(editable ? kNormalText : kGreyedText);
    WmAngleText->setBackgroundColor(editable ? kNormalBackground : kGreyedBackground);
}

// An index without a keyword, such as -1 for no selection, counts as not transparent.
bool WatermarkPDE::isTransparentItem(int item) const {
    const std::string* keyword = transparentChoices.keywordAt(item);
    return keyword && *keyword != solidKeyword;
}

} // namespace orv
