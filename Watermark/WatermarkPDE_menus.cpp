// The watermark panel: the menus and the angle stepper filled from the PPD.
#include "WatermarkKeys.hpp"
#include "WatermarkPDE.hpp"

#include <algorithm>
#include <strings.h>

namespace orv {

// Fills the panel's menus and angle stepper from the host's PPD and selects the starting items.
// Each menu is paired with a keyword list in the same order, so an item index leads to a keyword
// and back; restore, save and the transparency rule rely on that match. The check that all options
// are usable reads those lists, so it comes after the filling, and a pending restore comes last
// because it needs both the menus and that answer.
int WatermarkPDE::MenuChoices::indexOf(const std::string& keyword) const {
    auto it = std::find(keywords.begin(), keywords.end(), keyword);
    return it == keywords.end() ? -1 : static_cast<int>(it - keywords.begin());
}

const std::string* WatermarkPDE::MenuChoices::keywordAt(int item) const {
    if (item < 0 || item >= static_cast<int>(keywords.size())) return nullptr;
    return &keywords[static_cast<std::size_t>(item)];
}

void WatermarkPDE::awakeFromNib() {
    PPDView ppd = hostPPD();
    WmUnavailableNote->setEditable(false);
    WmUnavailableNote->setSelectable(false);

    textChoices = fillMenu(*WmTextPopUp, kWmText, false);
    WmTextPopUp->selectItemAtIndex(0);
    fontChoices = fillMenu(*WmFontPopUp, kWmFont, false);
    WmFontPopUp->selectItemAtIndex(0);
    fillColorMenu(ppd);
    typeChoices = fillMenu(*WmTypePopUp, kWmType, false);
    WmTypePopUp->selectItemAtIndex(0);
    fillAngleStepper(ppd);
    sizeChoices = fillMenu(*WmSizePopUp, kWmSize, false);
    selectItemOrLast(*WmSizePopUp, kDefaultSizeItem);
    fillTransparencyMenu(ppd);
    intensityChoices = fillMenu(*WmIntensityPopUp, kWmIntensity, false);
    selectItemOrLast(*WmIntensityPopUp, kDefaultIntensityItem);
    watermarkAvailable = everyOptionUsable(ppd);

    // Refilling the menus has reset their selections, so a watermark restored earlier is restored
    // again. The flag is cleared first because restoreWatermark sets it anew when the stored state
    // is still on.
    if (restoreFlag) {
        restoreFlag = false;
        restoreValuesAndReturnError();
    }
}

WatermarkPDE::MenuChoices WatermarkPDE::fillMenu(PopUpButton& menu, const char* optionKeyword,
                                                 bool reversed) {
    MenuChoices choices;
    std::vector<std::string> titles;
    menu.removeAllItems();
    auto option = hostPPD().option(optionKeyword);
    for (const PPDChoice& choice : option ? option->choices : std::vector<PPDChoice>{}) {
        // A skipped choice is missing from titles and keywords alike. If the second of three has
        // no text, the third becomes item 1 in both.
        if (!choice.text || !choice.keywordDecodes) continue;
        titles.push_back(*choice.text);
        choices.keywords.push_back(choice.keyword);
    }
    if (reversed) {
        std::reverse(titles.begin(), titles.end());
        std::reverse(choices.keywords.begin(), choices.keywords.end());
    }
    for (auto& title : titles)
        menu.addItemWithTitle(std::move(title));
    // Looked up after any reversal, so it is a menu position: with A, B, C reversed and A the
    // default, it is 2. A default that was skipped gives -1.
    if (option) choices.defaultItem = choices.indexOf(option->defaultChoice);
    return choices;
}

// With three items a wanted item 4 becomes min(4, 2) = 2. An empty menu passes on -1.
void WatermarkPDE::selectItemOrLast(PopUpButton& menu, int item) {
    menu.selectItemAtIndex(std::min(item, menu.numberOfItems() - 1));
}

void WatermarkPDE::fillColorMenu(const PPDView& ppd) {
    auto colorDevice = ppd.attributeValue(kColorDeviceAttr);
    colorFlag = colorDevice && strcasecmp(colorDevice->c_str(), "True") == 0;
    colorFlag2 = true;
    colorChoices = fillMenu(*WmColorPopUp, kWmColor, false);
    // Despite its name this is the index of the last item, not a count: 4 colours give 3, an empty
    // menu -1.
    wmColorCount = WmColorPopUp->numberOfItems() - 1;
    // Automatic enabling would override the enabled state that showColorItems sets item by item.
    WmColorPopUp->setAutoenablesItems(false);
    showColorItems(colorFlag && colorFlag2);
    WmColorPopUp->selectItemAtIndex(wmColorCount);
}

void WatermarkPDE::fillAngleStepper(const PPDView& ppd) {
    // The stepper offers exactly the PPD's angles: its range and step come
    // from them, and every move lands on one of them.
    std::vector<std::string> angleKeywords;
    auto angleOption = ppd.option(kWmAngle);
    for (const PPDChoice& choice : angleOption ? angleOption->choices : std::vector<PPDChoice>{})
        if (auto keyword = choice.decodedKeyword()) angleKeywords.push_back(std::move(*keyword));
    angleChoices = AngleChoices(angleKeywords);
    if (angleChoices.empty()) return;
    WmAnglePopUp->setRange(angleChoices.minimum(), angleChoices.maximum(), angleChoices.step());
    WmAnglePopUp->setValueWraps(true);
    // The PPD's default is kept for a stored angle that is no longer offered; the stepper itself
    // starts nearest to 0. With 45 and 90 and a default of 90, defaultAngle is 90 but 45 is shown.
    // The option exists here, since angles were found in it.
    const AngleChoices::Angle* byDefault = angleChoices.withKeyword(angleOption->defaultChoice);
    defaultAngle = byDefault ? byDefault->degrees : angleChoices.nearest(0).degrees;
    showAngle(angleChoices.nearest(0).degrees, true);
}

void WatermarkPDE::fillTransparencyMenu(const PPDView& ppd) {
    transparentChoices = fillMenu(*WmTransparentPopUp, kWmTransparent, true);
    WmTransparentPopUp->selectItemAtIndex(0);
    auto transparency = ppd.option(kWmTransparent);
    // Taken from the PPD's own order, not from the reversed menu: choices A, B are listed as B, A,
    // so solidKeyword is A while the selected item 0 is B.
    solidKeyword = transparency && !transparency->choices.empty()
                       ? transparency->choices.front().decodedKeyword().value_or("")
                       : "";
}

// "WmFlag" has no menu, so only its presence is tested.
bool WatermarkPDE::everyOptionUsable(const PPDView& ppd) const {
    return !textChoices.keywords.empty() && !fontChoices.keywords.empty() &&
           !colorChoices.keywords.empty() && !typeChoices.keywords.empty() &&
           !angleChoices.empty() && !sizeChoices.keywords.empty() &&
           !transparentChoices.keywords.empty() && !intensityChoices.keywords.empty() &&
           ppd.hasOption(kWmFlag);
}

} // namespace orv
