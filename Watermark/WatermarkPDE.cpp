#include "WatermarkPDE.hpp"

#include "Alert.hpp"
#include "JobOptionKeys.hpp"
#include "LatinText.hpp"

#include <algorithm>
#include <strings.h>

namespace orv {

namespace {

constexpr std::string_view kWatermarkStateKey = key::watermarkState;
// A free text of the user's own, which the filter draws in place of "WmText".
constexpr std::string_view kCustomTextKey = key::watermarkCustomText;
constexpr std::string_view kOn = "On";
constexpr std::string_view kOffKey = "Off";
constexpr std::string_view kColorModelKey = "ColorModel";
constexpr const char* kColorModelColour = "CMYK";
constexpr const char* kColorDeviceAttr = "ColorDevice";

constexpr const char* kWmText = "WmText";
constexpr const char* kWmFont = "WmFont";
constexpr const char* kWmColor = "WmColor";
constexpr const char* kWmType = "WmType";
constexpr const char* kWmAngle = "WmAngle";
constexpr const char* kWmFlag = "WmFlag";
constexpr const char* kWmSize = "WmSize";
constexpr const char* kWmTransparent = "WmTransparent";
constexpr const char* kWmIntensity = "WmIntensity";

constexpr const char* kFlagMultiple = "Multiple";
constexpr const char* kFlagSingle = "Single";
constexpr const char* kFlagNone = "None";

// The items the menus select by default (size and intensity in the middle).
constexpr int kDefaultSizeItem = 4;
constexpr int kDefaultIntensityItem = 2;

// How the angle text looks when the user may edit it, and when greyed.
constexpr const char* kNormalText = "black";
constexpr const char* kNormalBackground = "white";
constexpr const char* kGreyedText = "grey";
constexpr const char* kGreyedBackground = "windowBackground";

// Fills "%1$@" and "%2$@" of a string-table text.
std::string formatMessage(std::string text, const std::string& first, const std::string& second) {
    for (auto [marker, value] : {std::pair{"%1$@", &first}, std::pair{"%2$@", &second}}) {
        std::string_view m = marker;
        for (std::size_t at = 0; (at = text.find(m, at)) != std::string::npos; at += value->size())
            text.replace(at, m.size(), *value);
    }
    return text;
}

} // namespace

int WatermarkPDE::MenuChoices::indexOf(const std::string& keyword) const {
    auto it = std::find(keywords.begin(), keywords.end(), keyword);
    return it == keywords.end() ? -1 : static_cast<int>(it - keywords.begin());
}

const std::string* WatermarkPDE::MenuChoices::keywordAt(int item) const {
    if (item < 0 || item >= static_cast<int>(keywords.size())) return nullptr;
    return &keywords[static_cast<std::size_t>(item)];
}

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

WatermarkPDE::MenuChoices WatermarkPDE::fillMenu(PopUpButton& menu, const char* optionKeyword,
                                                 bool reversed) {
    MenuChoices choices;
    std::vector<std::string> titles;
    menu.removeAllItems();
    auto option = hostPPD().option(optionKeyword);
    for (const PPDChoice& choice : option ? option->choices : std::vector<PPDChoice>{}) {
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
    if (option) choices.defaultItem = choices.indexOf(option->defaultChoice);
    return choices;
}

void WatermarkPDE::awakeFromNib() {
    PPDView ppd = hostPPD();
    WmUnavailableNote->setEditable(false);
    WmUnavailableNote->setSelectable(false);

    textChoices = fillMenu(*WmTextPopUp, kWmText, false);
    WmTextPopUp->selectItemAtIndex(0);
    fontChoices = fillMenu(*WmFontPopUp, kWmFont, false);
    WmFontPopUp->selectItemAtIndex(0);

    auto colorDevice = ppd.attributeValue(kColorDeviceAttr);
    colorFlag = colorDevice && strcasecmp(colorDevice->c_str(), "True") == 0;
    colorFlag2 = true;
    colorChoices = fillMenu(*WmColorPopUp, kWmColor, false);
    wmColorCount = WmColorPopUp->numberOfItems() - 1;
    WmColorPopUp->setAutoenablesItems(false);
    showColorItems(colorFlag && colorFlag2);
    WmColorPopUp->selectItemAtIndex(wmColorCount);

    typeChoices = fillMenu(*WmTypePopUp, kWmType, false);
    WmTypePopUp->selectItemAtIndex(0);

    // The stepper offers exactly the PPD's angles: its range and step come
    // from them, and every move lands on one of them.
    std::vector<std::string> angleKeywords;
    auto angleOption = ppd.option(kWmAngle);
    for (const PPDChoice& choice : angleOption ? angleOption->choices : std::vector<PPDChoice>{})
        if (auto keyword = choice.decodedKeyword()) angleKeywords.push_back(std::move(*keyword));
    angleChoices = AngleChoices(angleKeywords);
    if (!angleChoices.empty()) {
        WmAnglePopUp->setRange(angleChoices.minimum(), angleChoices.maximum(), angleChoices.step());
        WmAnglePopUp->setValueWraps(true);
        const AngleChoices::Angle* byDefault = angleChoices.withKeyword(angleOption->defaultChoice);
        defaultAngle = byDefault ? byDefault->degrees : angleChoices.nearest(0).degrees;
        showAngle(angleChoices.nearest(0).degrees, true);
    }

    sizeChoices = fillMenu(*WmSizePopUp, kWmSize, false);
    selectItemOrLast(*WmSizePopUp, kDefaultSizeItem);

    transparentChoices = fillMenu(*WmTransparentPopUp, kWmTransparent, true);
    WmTransparentPopUp->selectItemAtIndex(0);
    auto transparency = ppd.option(kWmTransparent);
    solidKeyword = transparency && !transparency->choices.empty()
                       ? transparency->choices.front().decodedKeyword().value_or("")
                       : "";

    intensityChoices = fillMenu(*WmIntensityPopUp, kWmIntensity, false);
    selectItemOrLast(*WmIntensityPopUp, kDefaultIntensityItem);

    watermarkAvailable = !textChoices.keywords.empty() && !fontChoices.keywords.empty() &&
                         !colorChoices.keywords.empty() && !typeChoices.keywords.empty() &&
                         !angleChoices.empty() && !sizeChoices.keywords.empty() &&
                         !transparentChoices.keywords.empty() &&
                         !intensityChoices.keywords.empty() && ppd.hasOption(kWmFlag);

    if (restoreFlag) {
        restoreFlag = false;
        restoreValuesAndReturnError();
    }
}

void WatermarkPDE::initializeUI() {
    initialized = true;
}

void WatermarkPDE::willShow() {
    initializeUI();
    updateUI();
}

void WatermarkPDE::selectItemOrLast(PopUpButton& menu, int item) {
    menu.selectItemAtIndex(std::min(item, menu.numberOfItems() - 1));
}

std::string WatermarkPDE::selectedKeyword(const PopUpButton& menu, const MenuChoices& choices) {
    const std::string* keyword = choices.keywordAt(menu.indexOfSelectedItem());
    return keyword ? *keyword : std::string();
}

bool WatermarkPDE::isTransparentItem(int item) const {
    const std::string* keyword = transparentChoices.keywordAt(item);
    return keyword && *keyword != solidKeyword;
}

void WatermarkPDE::showColorItems(bool usable) {
    for (int i = 0; i < wmColorCount; ++i)
        if (auto* item = WmColorPopUp->itemAtIndex(i)) item->enabled = usable;
}

void WatermarkPDE::showAngle(int degrees, bool editable) {
    shownAngle = degrees;
    // The angle text follows the stepper.
    WmAnglePopUp->setIntValue(degrees);
    WmAnglePopUp->setEnabled(editable);
    WmAngleText->setEnabled(editable);
    WmAngleText->setTextColor(editable ? kNormalText : kGreyedText);
    WmAngleText->setBackgroundColor(editable ? kNormalBackground : kGreyedBackground);
}

void WatermarkPDE::applyColourRule() {
    if (auto model = printSettingValue(kColorModelKey))
        colorFlag2 = strcasecmp(model->c_str(), kColorModelColour) == 0;
    bool colour = colorFlag && colorFlag2;
    showColorItems(colour);
    if (!colour) WmColorPopUp->selectItemAtIndex(wmColorCount);
}

void WatermarkPDE::updateUI() {
    WatermarkCheckBox->setEnabled(watermarkAvailable);
    WmUnavailableNote->setHidden(watermarkAvailable);
    int noAngle = angleChoices.empty() ? 0 : angleChoices.nearest(0).degrees;

    if (watermarkEnableState == 1) {
        watermarkTransparentState =
            isTransparentItem(WmTransparentPopUp->indexOfSelectedItem()) ? 1 : 0;
        watermarkRepeatState = WatermarkRepeat->state() == 1 ? 1 : 0;

        WatermarkCheckBox->setState(1);
        WmTextPopUp->setEnabled(true);
        WmFontPopUp->setEnabled(true);
        WmColorPopUp->setEnabled(true);
        applyColourRule();

        // A repeated watermark runs in rows across the page: it has no angle.
        if (watermarkRepeatState == 1)
            showAngle(noAngle, false);
        else
            showAngle(shownAngle, true);

        WmSizePopUp->setEnabled(true);
        WmTransparentPopUp->setEnabled(true);
        WatermarkRepeat->setEnabled(true);
        if (watermarkTransparentState == 1) {
            WmIntensityPopUp->setEnabled(true);
            WmTypePopUp->selectItemAtIndex(0);
            WmTypePopUp->setEnabled(false);
        } else {
            WmIntensityPopUp->setEnabled(false);
            WmTypePopUp->setEnabled(true);
        }
    } else {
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
        showAngle(noAngle, false);
        WatermarkRepeat->setEnabled(false);
        WatermarkRepeat->setState(0);
    }
    WatermarkRepeat->setState(watermarkRepeatState);
}

void WatermarkPDE::restoreMenu(PopUpButton& menu, const MenuChoices& choices, const char* option) {
    auto stored = printSettingValue(option);
    if (!stored) return;
    // A stored choice the PPD does not offer shows the PPD's default.
    int item = choices.indexOf(*stored);
    if (item < 0) item = choices.defaultItem;
    if (item >= 0) menu.selectItemAtIndex(item);
}

bool WatermarkPDE::restoreValuesAndReturnError() {
    if (printSettingValue(kWatermarkStateKey) == kOn && watermarkAvailable) {
        restoreFlag = true;
        watermarkEnableState = 1;
        WatermarkCheckBox->setState(1);
        restoreMenu(*WmTextPopUp, textChoices, kWmText);
        restoreMenu(*WmFontPopUp, fontChoices, kWmFont);
        restoreMenu(*WmColorPopUp, colorChoices, kWmColor);
        restoreMenu(*WmTypePopUp, typeChoices, kWmType);
        restoreMenu(*WmSizePopUp, sizeChoices, kWmSize);
        restoreMenu(*WmIntensityPopUp, intensityChoices, kWmIntensity);
        if (auto stored = printSettingValue(kWmAngle)) {
            const AngleChoices::Angle* angle = angleChoices.withKeyword(*stored);
            showAngle(angle ? angle->degrees : defaultAngle, true);
        }
        // The menu lists the choices in reverse, so the item is looked up in menu order.
        restoreMenu(*WmTransparentPopUp, transparentChoices, kWmTransparent);
        if (auto flag = printSettingValue(kWmFlag)) {
            watermarkRepeatState = *flag == kFlagMultiple ? 1 : 0;
            WatermarkRepeat->setState(watermarkRepeatState);
        }
    } else {
        watermarkEnableState = 0;
    }
    updateUI();
    return true;
}

void WatermarkPDE::alertRefusedChoice(const std::string& optionKeyword,
                                      const std::string& choiceKeyword) {
    std::string optionText = optionKeyword;
    std::string choiceText = choiceKeyword;
    if (auto option = hostPPD().option(optionKeyword)) {
        if (option->text && !option->text->empty()) optionText = *option->text;
        if (const PPDChoice* choice = option->choice(choiceKeyword))
            if (choice->text && !choice->text->empty()) choiceText = *choice->text;
    }
    NSRunAlertPanel(localizedString("ChoiceRefusedTitle"),
                    formatMessage(localizedString("ChoiceRefusedMessage"), optionText, choiceText),
                    localizedString("OK"));
}

bool WatermarkPDE::saveValuesAndReturnError() {
    // Print commits an angle still being typed.
    if (WmAngleText->isEditing()) WmAngleText->endEditing();

    if (watermarkEnableState != 1 || !watermarkAvailable) {
        setPrintSettingValue(kWatermarkStateKey, kOffKey);
        // With the state off the filter draws nothing, whatever the host
        // makes of this choice, so a refusal here does not stop the print.
        if (watermarkAvailable)
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(kWmFlag, kFlagNone);
        return true;
    }

    // The printer's fonts draw Latin script only: other text would fail the
    // job in the filter, so the print is refused here, saying why.
    if (auto text = printSettingValue(kCustomTextKey); text && !text->empty()) {
        const LatinText latin = toLatinText(*text);
        if (!latin.drawable()) {
            NSRunAlertPanel(localizedString("TextNotDrawableTitle"),
                            latin.validUtf8
                                ? formatMessage(localizedString("TextNotDrawableMessage"),
                                                describeCharacters(latin.missing), "")
                                : localizedString("TextNotUtf8Message"),
                            localizedString("OK"));
            return false;
        }
    }

    // Another pane may have chosen greyscale since the panel was last shown.
    applyColourRule();
    setPrintSettingValue(kWatermarkStateKey, kOn);
    const std::pair<const char*, std::string> choices[] = {
        {kWmText, selectedKeyword(*WmTextPopUp, textChoices)},
        {kWmFont, selectedKeyword(*WmFontPopUp, fontChoices)},
        {kWmColor, selectedKeyword(*WmColorPopUp, colorChoices)},
        {kWmType, selectedKeyword(*WmTypePopUp, typeChoices)},
        {kWmAngle, angleChoices.nearest(WmAnglePopUp->intValue()).keyword},
        {kWmSize, selectedKeyword(*WmSizePopUp, sizeChoices)},
        {kWmFlag, watermarkRepeatState == 1 ? kFlagMultiple : kFlagSingle},
        {kWmTransparent, selectedKeyword(*WmTransparentPopUp, transparentChoices)},
        {kWmIntensity, selectedKeyword(*WmIntensityPopUp, intensityChoices)},
    };
    for (const auto& [option, choice] : choices) {
        if (!pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(option, choice)) {
            alertRefusedChoice(option, choice);
            return false;
        }
    }
    return true;
}

SummaryInfo WatermarkPDE::summaryInfo() {
    return {{localizedString("Watermark"),
             watermarkEnableState == 1 ? std::string(kOn) : localizedString(kOffKey)}};
}

void WatermarkPDE::changeEnableState(Control& sender) {
    watermarkEnableState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

void WatermarkPDE::changeRepeatState(Control& sender) {
    watermarkRepeatState = static_cast<CheckBox&>(sender).state() == 1 ? 1 : 0;
    updateUI();
}

void WatermarkPDE::changeTransparentState(Control& sender) {
    watermarkTransparentState = static_cast<PopUpButton&>(sender).indexOfSelectedItem();
    updateUI();
}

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
