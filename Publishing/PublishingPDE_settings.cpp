// The publishing panel: restore and save of the print settings.
#include "CoverMode.hpp"
#include "NSMyTextFormatter.hpp"
#include "PublishingKeys.hpp"
#include "PublishingPDE.hpp"
#include "parseNum.hpp"

#include <array>

namespace orv {

// Carries the cover and page-insert options between the print settings, the panel's fields and its
// controls. Restore fills fields and controls from the stored texts and then lets updateUI settle
// what is enabled. Save runs the other way: the controls are read into the fields first, and the
// fields are then written as text. The cover part is written before the page insert and reports
// nothing, so the result of a save is that of the page insert alone, and a save that returns false
// has already written the cover settings.
bool PublishingPDE::restoreValuesAndReturnError() {
    removeExtraTab();
    restoreCoverMode();
    restorePageInsert();
    showStoredPageList();
    updateUI();
    return true;
}

// Any state other than on, a missing one included, clears just the enable and radio states; the
// cover value and media index keep what they held. The radio state starts at 0 and stays there
// when no choice is stored.
void PublishingPDE::restoreCoverMode() {
    covermodeRadioButtonState = 0;
    if (printSettingValue(key::coverModeState) != optionValue::on) {
        covermodeEnableState = 0;
        return;
    }
    restoreFlag = true;
    covermodeEnableState = 1;
    // Restoring a cover switches transparency interleaving off, and restorePageInsert does the
    // same, so neither comes back together with it.
    transparencyinterleavingEnableState = 0;
    // The media item and the cover choice count only beside a stored cover value.
    auto value = storedInteger(key::coverModeValue);
    if (!value) return;
    covermodeValue = *value;
    CmFrontOutside->setState(covermodeValue & coverMode::frontOutside);
    CmFrontInside->setState(covermodeValue & coverMode::frontInside);
    CmBackOutside->setState(covermodeValue & coverMode::backOutside);
    CmBackInside->setState(covermodeValue & coverMode::backInside);
    if (auto index = storedInteger(kCmIndexKey)) {
        cmIndex = *index;
        CmMediaType->selectItemAtIndex(cmIndex);
    }
    if (auto choice = storedInteger(key::coverModeButtonState)) {
        covermodeRadioButtonState = *choice;
        showCoverChoice();
    }
}

// Unlike the cover, the stored value and the media index are read independently here: one may be
// missing and the other still takes effect.
void PublishingPDE::restorePageInsert() {
    if (printSettingValue(key::pageInsertState) != optionValue::on) {
        pageinsertEnableState = 0;
        return;
    }
    restoreFlag = true;
    pageinsertEnableState = 1;
    transparencyinterleavingEnableState = 0;
    PiCheckBox->setState(1);
    if (auto value = storedInteger(key::pageInsertValue)) {
        pageinsertValue = *value;
        PiPrintOnFront->setState(pageinsertValue & kPrintOnFront);
        PiPrintOnBack->setState(pageinsertValue & kPrintOnBack);
    }
    if (auto index = storedInteger(kPiIndexKey)) {
        piIndex = *index;
        PiMediaType->selectItemAtIndex(piIndex);
    }
}

// Runs whether or not page insert is on. savePageInsert leaves the stored list alone when the
// option is off, so the last list typed reappears in the field.
void PublishingPDE::showStoredPageList() {
    if (auto nums = printSettingValue(key::pageInsertNums)) {
        pageNumValue = *nums;
        PiPageNum->setStringValue(pageNumValue);
    }
}

// The order matters because updateSettings overwrites the fields from the controls. A step that
// corrects controls has to come before it to be saved, and one that corrects fields has to come
// after it or its work is lost.
bool PublishingPDE::saveValuesAndReturnError() {
    // A paper source forbidden since the panel was shown is not saved.
    if (ppdInfo) ppdInfo->reloadMarkedChoices(hostPPD());
    updateConstraints();
    keepMediaAllowed();
    updateSettings();
    keepFeatureRulesAtSave();
    saveCoverMode();
    return savePageInsert();
}

void PublishingPDE::saveCoverMode() {
    if (covermodeEnableState != 1) {
        setPrintSettingValue(key::coverModeState, optionValue::off);
        setPrintSettingValue(key::coverModeValue, std::nullopt);
        setPrintSettingValue(key::coverModeButtonState, std::nullopt);
        setPrintSettingValue(kCmIndexKey, std::nullopt);
        return;
    }
    setPrintSettingValue(key::coverModeState, optionValue::on);
    setPrintSettingValue(key::coverModeValue, std::to_string(covermodeValue));
    setPrintSettingValue(key::coverModeButtonState, std::to_string(covermodeRadioButtonState));
    setPrintSettingValue(kCmIndexKey, std::to_string(cmIndex));
    // This looks at the first choice of the cover option, not at the selected one, and a keyword
    // that merely contains kPrinterDefaultMedia is enough for "1".
    auto first = choiceKeywordAt(coverMenu.optionKeyword, 0);
    bool printerDefault = first && first->find(kPrinterDefaultMedia) != std::string::npos;
    setPrintSettingValue(key::unspecified, printerDefault ? "1" : "0");
    if (auto choice = choiceKeywordForItem(coverMenu, cmIndex))
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(coverMenu.optionKeyword,
                                                                     *choice);
}

// The page list is judged before any other key is written, so a refused list leaves the earlier
// page-insert settings as they were. With alertedSettingsKept the state, value and media are still
// written but the save answers false; only a saved list gives true.
bool PublishingPDE::savePageInsert() {
    if (pageinsertEnableState != 1) {
        setPrintSettingValue(key::pageInsertState, optionValue::off);
        setPrintSettingValue(key::pageInsertValue, std::nullopt);
        setPrintSettingValue(kPiIndexKey, std::nullopt);
        return true;
    }
    PageListOutcome list = savePageList();
    if (list == PageListOutcome::refused) return false;
    setPrintSettingValue(key::pageInsertState, optionValue::on);
    setPrintSettingValue(key::pageInsertValue, std::to_string(pageinsertValue));
    setPrintSettingValue(kPiIndexKey, std::to_string(piIndex));
    if (auto choice = choiceKeywordForItem(insertMenu, piIndex))
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(insertMenu.optionKeyword,
                                                                     *choice);
    return list == PageListOutcome::saved;
}

PublishingPDE::PageListOutcome PublishingPDE::savePageList() {
    if (checkFor(pageNumValue, kCheckEmpty)) {
        alert("Page Number Error", "Please type a page range.");
        return PageListOutcome::alertedSettingsKept;
    }
    // Only the first character is tested: " 5" stops here, while "5-x" goes on and is left to
    // ParsePageNumber to judge.
    if (pageNumValue[0] < '0' || pageNumValue[0] > '9') {
        alert("Page Number Error", "Please enter your specified pages.");
        return PageListOutcome::alertedSettingsKept;
    }
    std::array<int, kPageInsertPageLimit> pages{};
    int count = 0;
    bool twoSided = isTwoSided();
    int result = ParsePageNumber(pageNumValue, pages, count, twoSided, covermodeValue,
                                 kPageInsertMaximumPage, kPageInsertPageLimit);
    if (result != kPageListOK) {
        showPageListError(result, twoSided);
        return PageListOutcome::refused;
    }
    // Each number is followed by a comma, the last one too: pages 3 and 7 are stored as "3,7,".
    // Only the first count entries are used, as the rest of the array is zero filler.
    std::string nums;
    for (int i = 0; i < count; ++i)
        nums += std::to_string(pages[static_cast<std::size_t>(i)]) + ",";
    setPrintSettingValue(key::pageInsertNums, nums);
    return PageListOutcome::saved;
}

// The lower limit named is 3 only when the job is two-sided and every bit of frontPrinted is set;
// otherwise it is 2. The limits are fixed in the texts, so a change to the page constants has to
// be repeated here.
void PublishingPDE::showPageListError(int result, bool twoSided) {
    const int frontBothSides = coverMode::frontPrinted;
    switch (result) {
    case kPageListMalformed:
        alert("Page Number Error", "Please type a page range.");
        break;
    case kPageListOutOfRange:
        alert("Page Number Error", twoSided && (covermodeValue & frontBothSides) == frontBothSides
                                       ? "You can only enter page numbers between 3 and 511."
                                       : "You can only enter page numbers between 2 and 511.");
        break;
    case kPageListTooMany:
        alert("Page Number Error", "You can only insert up to 10 pages.");
        break;
    case kPageListRangeNotAscending:
        alert("Page Number Error",
              "The ending page number of range should be bigger than the beginning page number.");
        break;
    default:
        alert("Undefined Page Insert Error", "Page insert caused undefined error.");
    }
}

void PublishingPDE::updateSettings() {
    // Without its layout the panel has no controls to read: the fields keep
    // what a restore put there.
    if (!pdeView) return;
    pageinsertValue =
        (PiPrintOnFront->state() ? kPrintOnFront : 0) | (PiPrintOnBack->state() ? kPrintOnBack : 0);
    // Printed sides win. Only when no side is ticked does the selected column decide, giving a
    // blank front, blank front and back, or 0.
    int sides = (CmFrontOutside->state() ? coverMode::frontOutside : 0) |
                (CmFrontInside->state() ? coverMode::frontInside : 0) |
                (CmBackOutside->state() ? coverMode::backOutside : 0) |
                (CmBackInside->state() ? coverMode::backInside : 0);
    int column = CmFrontandBackMatrix->selectedColumn();
    if (sides != 0)
        covermodeValue = sides;
    else
        covermodeValue = column == kFrontCoverOnly       ? coverMode::blankFront
                         : column == kFrontAndBackCovers ? coverMode::blankFrontAndBack
                                                         : 0;
    // Stored one higher than the column, so column 0 becomes 1 and stays distinct from the 0 that
    // restoreCoverMode starts with.
    covermodeRadioButtonState = column + 1;
    pageNumValue = PiPageNum->stringValue();
    // A menu without a selection falls back to its first item before the index is read, so that a
    // negative index is not what gets saved.
    if (CmMediaType->indexOfSelectedItem() < 0) CmMediaType->selectItemAtIndex(0);
    if (PiMediaType->indexOfSelectedItem() < 0) PiMediaType->selectItemAtIndex(0);
    cmIndex = CmMediaType->indexOfSelectedItem();
    piIndex = PiMediaType->indexOfSelectedItem();
}

// A missing key gives nullopt rather than 0, which lets the callers leave field and control
// untouched. Each successful lookup also overwrites indexTempString.
std::optional<int> PublishingPDE::storedInteger(std::string_view key) {
    auto text = printSettingValue(key);
    if (!text) return std::nullopt;
    indexTempString = *text;
    return integerValueOfText(indexTempString);
}

} // namespace orv
