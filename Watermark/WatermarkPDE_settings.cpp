// The watermark panel: restore and save of the settings.
#include "Alert.hpp"
#include "LatinText.hpp"
#include "WatermarkKeys.hpp"
#include "WatermarkPDE.hpp"

namespace orv {

namespace {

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

bool WatermarkPDE::restoreValuesAndReturnError() {
    if (printSettingValue(key::watermarkState) == optionValue::on && watermarkAvailable)
        restoreWatermark();
    else
        watermarkEnableState = 0;
    updateUI();
    return true;
}

void WatermarkPDE::restoreWatermark() {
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
}

void WatermarkPDE::restoreMenu(PopUpButton& menu, const MenuChoices& choices, const char* option) {
    auto stored = printSettingValue(option);
    if (!stored) return;
    // A stored choice the PPD does not offer shows the PPD's default.
    int item = choices.indexOf(*stored);
    if (item < 0) item = choices.defaultItem;
    if (item >= 0) menu.selectItemAtIndex(item);
}

bool WatermarkPDE::saveValuesAndReturnError() {
    // Print commits an angle still being typed.
    if (WmAngleText->isEditing()) WmAngleText->endEditing();
    if (watermarkEnableState != 1 || !watermarkAvailable) {
        saveWatermarkOff();
        return true;
    }
    if (refuseUndrawableText()) return false;
    // Another pane may have chosen greyscale since the panel was last shown.
    applyColourRule();
    setPrintSettingValue(key::watermarkState, optionValue::on);
    return handAllChoicesOrNone();
}

void WatermarkPDE::saveWatermarkOff() {
    setPrintSettingValue(key::watermarkState, kOffKey);
    // With the state off the filter draws nothing, whatever the host
    // makes of this choice, so a refusal here does not stop the print.
    if (watermarkAvailable)
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(kWmFlag, kFlagNone);
}

bool WatermarkPDE::refuseUndrawableText() {
    // The printer's fonts draw Latin script only: other text would fail the
    // job in the filter, so the print is refused here, saying why.
    auto text = printSettingValue(key::watermarkCustomText);
    if (!text || text->empty()) return false;
    const LatinText latin = toLatinText(*text);
    if (latin.drawable()) return false;
    NSRunAlertPanel(localizedString("TextNotDrawableTitle"),
                    latin.validUtf8 ? formatMessage(localizedString("TextNotDrawableMessage"),
                                                    describeCharacters(latin.missing), "")
                                    : localizedString("TextNotUtf8Message"),
                    localizedString("OK"));
    return true;
}

bool WatermarkPDE::handAllChoicesOrNone() {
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

std::string WatermarkPDE::selectedKeyword(const PopUpButton& menu, const MenuChoices& choices) {
    const std::string* keyword = choices.keywordAt(menu.indexOfSelectedItem());
    return keyword ? *keyword : std::string();
}

} // namespace orv
