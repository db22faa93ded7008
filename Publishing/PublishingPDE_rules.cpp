// The publishing panel: the control rules and the constraint rules.
#include "CoverMode.hpp"
#include "NSMyTextFormatter.hpp"
#include "PublishingKeys.hpp"
#include "PublishingPDE.hpp"
#include "parseNum.hpp"

namespace orv {

void PublishingPDE::updateUI() {
    updateSettings();
    removeExtraTab();

    Availability available = availability();
    bool blocked = featuresBlocked();
    if (blocked) clearBlockedFeatures();
    dropUnavailableFeatures(available);
    CmCheckBox->setEnabled(!blocked && available.coverMode);
    PiCheckBox->setEnabled(!blocked && available.pageInsert);
    PpdNote->setStringValue(available.noteKey.empty() ? std::string()
                                                      : localizedString(available.noteKey));
    PpdNote->setHidden(available.noteKey.empty());

    bool twoSided = isTwoSided();
    if (covermodeEnableState == 1)
        showCoverModeOn(twoSided);
    else
        showCoverModeOff();
    if (pageinsertEnableState == 1)
        showPageInsertOn(twoSided);
    else
        showPageInsertOff();

    updateConstraints();
    keepMediaAllowed();
}

void PublishingPDE::clearBlockedFeatures() {
    covermodeRadioButtonState = -1;
    covermodeValue = 0;
    covermodeEnableState = 0;
    pageinsertValue = 0;
    pageinsertEnableState = 0;
}

void PublishingPDE::dropUnavailableFeatures(const Availability& available) {
    if (!available.coverMode) covermodeEnableState = 0;
    if (!available.pageInsert) pageinsertEnableState = 0;
}

void PublishingPDE::keepFeatureRulesAtSave() {
    dropUnavailableFeatures(availability());
    // The view's rules hold at save too: another pane may have set n-up,
    // reverse order or one-sided printing since the panel was last shown.
    if (featuresBlocked()) {
        covermodeEnableState = 0;
        pageinsertEnableState = 0;
    }
    if (!isTwoSided()) keepToOneSide();
    if (covermodeEnableState == 1 || pageinsertEnableState == 1) keepTwoSidedWithTheJob();
}

void PublishingPDE::showCoverModeOn(bool twoSided) {
    CmCheckBox->setState(1);
    CmMediaType->setEnabled(true);
    CmFrontandBackMatrix->setEnabled(true);
    CmFrontOutside->setEnabled(true);
    CmFrontInside->setEnabled(twoSided);
    CmFrontOutside->setState(covermodeValue & coverMode::frontOutside);
    CmFrontInside->setState(covermodeValue & coverMode::frontInside);
    CmBackOutside->setState(covermodeValue & coverMode::backOutside);
    CmBackInside->setState(covermodeValue & coverMode::backInside);
    showCoverChoice();
    if (CmFrontandBackMatrix->selectedColumn() != kFrontCoverOnly) {
        CmBackInside->setEnabled(true);
        CmBackOutside->setEnabled(twoSided);
    } else {
        disableAndUntick({CmBackInside.get(), CmBackOutside.get()});
    }
    storedCoverMediaWins();
    if (!isTwoSided()) disableAndUntick({CmFrontInside.get(), CmBackOutside.get()});
}

void PublishingPDE::showCoverModeOff() {
    CmCheckBox->setState(0);
    CmMediaType->setEnabled(false);
    CmFrontandBackMatrix->setEnabled(false);
    CmFrontandBackMatrix->deselectAllCells();
    disableAndUntick(
        {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()});
    CmMediaType->selectItemAtIndex(0);
}

void PublishingPDE::showPageInsertOn(bool twoSided) {
    PiCheckBox->setState(1);
    PiPageNum->setEnabled(true);
    PiMediaType->setEnabled(true);
    PiPrintOnFront->setEnabled(true);
    PiPrintOnBack->setEnabled(twoSided);
    if (!isTwoSided()) disableAndUntick({PiPrintOnBack.get()});
    PiPageNum->setStringValue(pageNumValue);
    storedInsertChoicesWin(twoSided);
}

void PublishingPDE::showPageInsertOff() {
    PiCheckBox->setState(0);
    // The field keeps the list it holds (a restored list stays visible);
    // unticking the box is what empties it.
    PiPageNum->setEnabled(false);
    PiPageNum->setStringValue(pageNumValue);
    PiMediaType->setEnabled(false);
    disableAndUntick({PiPrintOnFront.get(), PiPrintOnBack.get()});
    PiMediaType->selectItemAtIndex(0);
}

void PublishingPDE::storedCoverMediaWins() {
    // As in a restore, a stored index counts only beside a stored cover value.
    if (auto index = storedInteger(kCmIndexKey); index && printSettingValue(key::coverModeValue)) {
        cmIndex = *index;
        CmMediaType->selectItemAtIndex(cmIndex);
    }
}

void PublishingPDE::storedInsertChoicesWin(bool twoSided) {
    if (auto value = storedInteger(key::pageInsertValue)) {
        pageinsertValue = *value;
        PiPrintOnFront->setState(pageinsertValue & kPrintOnFront);
        PiPrintOnBack->setState((pageinsertValue & kPrintOnBack) && twoSided);
    }
    if (auto index = storedInteger(kPiIndexKey)) {
        piIndex = *index;
        PiMediaType->selectItemAtIndex(piIndex);
    }
}

void PublishingPDE::updateConstraints() {
    if (!initialized) {
        initialized = true;
        initializeUI();
    }
    PPDView ppd = hostPPD();
    auto slots = ppd.option(kInputSlotOption);
    auto cover = ppd.option(coverMenu.optionKeyword);
    auto insert = ppd.option(insertMenu.optionKeyword);
    if (!ppdInfo || !slots) return;
    // The last s choices of each media option stand, in order, for the s input slots.
    const int slotCount = static_cast<int>(slots->choices.size());
    for (const PPDChoice& slot : slots->choices) {
        auto keyword = slot.decodedKeyword();
        if (!keyword) continue;
        bool allowed = ppdInfo->willAllowChangeOfOptionToChoice(kInputSlotOption, *keyword);
        auto apply = [&](PopUpButton& popUp, const MediaMenu& menu,
                         const std::optional<PPDOption>& media) {
            if (!media) return;
            int position = slot.position + static_cast<int>(media->choices.size()) - slotCount;
            for (std::size_t item = 0; item < menu.choicePositions.size(); ++item)
                if (menu.choicePositions[item] == position)
                    if (auto* entry = popUp.itemAtIndex(static_cast<int>(item)))
                        entry->enabled = allowed;
        };
        apply(*CmMediaType, coverMenu, cover);
        apply(*PiMediaType, insertMenu, insert);
    }
}

PublishingPDE::Availability PublishingPDE::availability() {
    PPDView ppd = hostPPD();
    bool slots = ppd.hasOption(kInputSlotOption);
    bool cover = ppd.hasOption(coverMenu.optionKeyword);
    bool insert = ppd.hasOption(insertMenu.optionKeyword);
    Availability result{.coverMode = slots && cover, .pageInsert = slots && insert, .noteKey = {}};
    // Without the paper source the filter cannot return to the body paper
    // after a cover or an inserted sheet, so both features need it.
    if (!slots)
        result.noteKey = "This printer has no paper source choice: cover mode and page insert are "
                         "not available.";
    else if (!cover && !insert)
        result.noteKey = "This printer has no cover or inserted sheet paper choice: cover mode and "
                         "page insert are not available.";
    else if (!cover)
        result.noteKey = "This printer has no cover paper choice: cover mode is not available.";
    else if (!insert)
        result.noteKey =
            "This printer has no inserted sheet paper choice: page insert is not available.";
    return result;
}

bool PublishingPDE::featuresBlocked() {
    PrintSettings::Dictionary settings = PMPrintSettingsCopyAsDictionary(printSettings());
    if (auto nUp = settings.find(kPMLayoutNUpKey);
        nUp != settings.end() && integerValueOfText(nUp->second) == 1)
        return true;
    auto order = printSettingValue(kOutputOrderKey);
    return order && order->size() > 1 && *order == kReverseOrder;
}

bool PublishingPDE::isTwoSided() {
    return PMGetDuplex(printSettings()) > kPMDuplexNone;
}

void PublishingPDE::keepMediaAllowed() {
    // Without its layout the fields keep what a restore put there.
    if (!pdeView) return;
    for (PopUpButton* menu : {CmMediaType.get(), PiMediaType.get()}) {
        int item = menu->indexOfSelectedItem();
        if (item > 0 && !menu->isItemEnabled(item)) menu->selectItemAtIndex(0);
    }
    cmIndex = CmMediaType->indexOfSelectedItem();
    piIndex = PiMediaType->indexOfSelectedItem();
}

void PublishingPDE::keepToOneSide() {
    disableAndUntick({CmFrontInside.get(), CmBackOutside.get(), PiPrintOnBack.get()});
    pageinsertValue &= ~kPrintOnBack;
    if (!(covermodeValue & coverMode::printedSides)) return;
    covermodeValue &= ~(coverMode::frontInside | coverMode::backOutside);
    // No printed side left: the covers are blank, as the view would show them.
    if (covermodeValue == 0)
        covermodeValue = covermodeRadioButtonState == kFrontAndBackCoversState
                             ? coverMode::blankFrontAndBack
                         : covermodeRadioButtonState == kFrontCoverOnlyState ? coverMode::blankFront
                                                                             : 0;
}

void PublishingPDE::keepTwoSidedWithTheJob() {
    // The filter takes the duplex mode from the job's options only, and a
    // queue whose default is two-sided sends none: the job would print
    // one-sided what this panel laid out for two sides. Naming the marked
    // choice makes it travel with the job; nothing changes for the printer.
    if (!isTwoSided()) return;
    for (std::string_view key : {key::duplex, key::sides, key::duplexing})
        if (printSettings().contains(key)) return;
    if (auto marked = hostPPD().markedChoiceOf(key::duplex))
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(key::duplex, *marked);
}

} // namespace orv
