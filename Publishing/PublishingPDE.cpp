#include "PublishingPDE.hpp"

#include "Alert.hpp"
#include "CoverMode.hpp"
#include "CustomTextFieldFormatter.hpp"
#include "JobOptionKeys.hpp"
#include "NSMyTextFormatter.hpp"
#include "parseNum.hpp"

#include <array>

namespace orv {

// The publishing panel's own keys, beside the shared ones (JobOptionKeys.hpp).
namespace key {
constexpr std::string_view cmIndex = "OxCmIndex";
constexpr std::string_view piIndex = "OxPiIndex";
// The setting the blocking rule reads beside the n-up flag (kPMLayoutNUpKey).
constexpr std::string_view outputOrder = "OutputOrder";
} // namespace key

namespace {

constexpr std::string_view kInputSlot = "InputSlot";
constexpr std::string_view kOn = "On";
constexpr std::string_view kOff = "Off";
constexpr std::string_view kReverse = "Reverse";
constexpr std::string_view kPrinterDefaultMedia = "PrnDef";

// Page insert bits.
constexpr int kPrintOnFront = 1;
constexpr int kPrintOnBack = 2;
// Cover choice columns of CmFrontandBackMatrix.
constexpr int kFrontCoverOnly = 0;
constexpr int kFrontAndBackCovers = 1;
// The layout may carry the transparency interleaving tab here.
constexpr int kExtraTabCount = 3;
constexpr int kExtraTabIndex = 1;

} // namespace

PublishingPDE::PublishingPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : PDEPanel(callback, bundle,
               {.panelKind = "com.orvanta.pde.OXPublishing.PublishingKind",
                .nameKey = "Publishing",
                .layoutName = "Publishing",
                .helpBook = "Publishing Help",
                .ppdOptionKeys = {std::string(ppdOption::coverMedia),
                                  std::string(ppdOption::interleafMedia),
                                  std::string(ppdOption::insertMedia)}}) {
    registerAction("changeCmEnableState", &PublishingPDE::changeCmEnableState);
    registerAction("changePiEnableState", &PublishingPDE::changePiEnableState);
    registerAction("coverChoiceClicked", &PublishingPDE::coverChoiceClicked);
    registerAction("tabViewDidSelectTabViewItem", &PublishingPDE::tabViewDidSelectTabViewItem);
}

PublishingPDE::~PublishingPDE() = default;

// ---------------------------------------------------------------------------
// Frame

void PublishingPDE::awakeFromNib() {
    fillMediaMenu(*CmMediaType, coverMenu);
    CmFrontandBackMatrix->setAllowsEmptySelection(true);
    fillMediaMenu(*PiMediaType, insertMenu);
    // A restore that came before the controls existed kept the list in the field only.
    PiPageNum->setStringValue(pageNumValue);
    if (restoreFlag) {
        restoreFlag = false;
        restoreValuesAndReturnError();
    }
    // First-time set-up. It does not rely on `initialized`: a restore reaches
    // updateConstraints, which sets that flag, before the layout is loaded.
    initialized = true;
    removeExtraTab();
    if (!PiPageNum->formatter()) {
        auto formatter = std::make_unique<CustomTextFieldFormatter>();
        formatter->allowsonlyNumericsAndSpecialCharacters(true);
        PiPageNum->setFormatter(std::move(formatter));
    }
}

void PublishingPDE::willShow() {
    initializeUI();
    if (ppdInfo) ppdInfo->reloadMarkedChoices(hostPPD());
    updateConstraints();
    updateUI();
}

SummaryInfo PublishingPDE::summaryInfo() {
    auto status = [this](int state) {
        return state == 1 ? std::string(kOn) : localizedString(kOff);
    };
    return {{localizedString("Cover Mode"), status(covermodeEnableState)},
            {localizedString("Page Insert"), status(pageinsertEnableState)}};
}

// ---------------------------------------------------------------------------
// Restore and save

bool PublishingPDE::restoreValuesAndReturnError() {
    removeExtraTab();

    if (printSettingValue(key::coverModeState) == kOn) {
        restoreFlag = true;
        covermodeEnableState = 1;
        transparencyinterleavingEnableState = 0;
        covermodeRadioButtonState = 0;
        if (auto value = storedInteger(key::coverModeValue)) {
            covermodeValue = *value;
            CmFrontOutside->setState(covermodeValue & coverMode::frontOutside);
            CmFrontInside->setState(covermodeValue & coverMode::frontInside);
            CmBackOutside->setState(covermodeValue & coverMode::backOutside);
            CmBackInside->setState(covermodeValue & coverMode::backInside);
            if (auto index = storedInteger(key::cmIndex)) {
                cmIndex = *index;
                CmMediaType->selectItemAtIndex(cmIndex);
            }
            if (auto choice = storedInteger(key::coverModeButtonState)) {
                covermodeRadioButtonState = *choice;
                showCoverChoice();
            }
        }
    } else {
        covermodeEnableState = 0;
        covermodeRadioButtonState = 0;
    }

    if (printSettingValue(key::pageInsertState) == kOn) {
        restoreFlag = true;
        pageinsertEnableState = 1;
        transparencyinterleavingEnableState = 0;
        PiCheckBox->setState(1);
        if (auto value = storedInteger(key::pageInsertValue)) {
            pageinsertValue = *value;
            PiPrintOnFront->setState(pageinsertValue & kPrintOnFront);
            PiPrintOnBack->setState(pageinsertValue & kPrintOnBack);
        }
        if (auto index = storedInteger(key::piIndex)) {
            piIndex = *index;
            PiMediaType->selectItemAtIndex(piIndex);
        }
    } else {
        pageinsertEnableState = 0;
    }
    // The stored list is shown even while page insert is off.
    if (auto nums = printSettingValue(key::pageInsertNums)) {
        pageNumValue = *nums;
        PiPageNum->setStringValue(pageNumValue);
    }

    updateUI();
    return true;
}

bool PublishingPDE::saveValuesAndReturnError() {
    // A paper source forbidden since the panel was shown is not saved.
    if (ppdInfo) ppdInfo->reloadMarkedChoices(hostPPD());
    updateConstraints();
    keepMediaAllowed();
    updateSettings();
    Availability available = availability();
    if (!available.coverMode) covermodeEnableState = 0;
    if (!available.pageInsert) pageinsertEnableState = 0;
    // The view's rules hold at save too: another pane may have set n-up,
    // reverse order or one-sided printing since the panel was last shown.
    if (featuresBlocked()) {
        covermodeEnableState = 0;
        pageinsertEnableState = 0;
    }
    if (!isTwoSided()) keepToOneSide();
    if (covermodeEnableState == 1 || pageinsertEnableState == 1) keepTwoSidedWithTheJob();

    if (covermodeEnableState == 1) {
        setPrintSettingValue(key::coverModeState, kOn);
        setPrintSettingValue(key::coverModeValue, std::to_string(covermodeValue));
        setPrintSettingValue(key::coverModeButtonState, std::to_string(covermodeRadioButtonState));
        setPrintSettingValue(key::cmIndex, std::to_string(cmIndex));
        auto first = choiceKeywordAt(coverMenu.optionKeyword, 0);
        bool printerDefault = first && first->find(kPrinterDefaultMedia) != std::string::npos;
        setPrintSettingValue(key::unspecified, printerDefault ? "1" : "0");
        if (auto choice = choiceKeywordForItem(coverMenu, cmIndex))
            pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(coverMenu.optionKeyword,
                                                                         *choice);
    } else {
        setPrintSettingValue(key::coverModeState, kOff);
        setPrintSettingValue(key::coverModeValue, std::nullopt);
        setPrintSettingValue(key::coverModeButtonState, std::nullopt);
        setPrintSettingValue(key::cmIndex, std::nullopt);
    }

    if (pageinsertEnableState != 1) {
        setPrintSettingValue(key::pageInsertState, kOff);
        setPrintSettingValue(key::pageInsertValue, std::nullopt);
        setPrintSettingValue(key::piIndex, std::nullopt);
        return true;
    }

    bool accepted = true;
    if (checkFor(pageNumValue, kCheckEmpty)) {
        alert("Page Number Error", "Please type a page range.");
        accepted = false;
    } else if (pageNumValue[0] < '0' || pageNumValue[0] > '9') {
        alert("Page Number Error", "Please enter your specified pages.");
        accepted = false;
    } else {
        std::array<int, kPageInsertPageLimit> pages{};
        int count = 0;
        bool twoSided = isTwoSided();
        int result = ParsePageNumber(pageNumValue, pages, count, twoSided, covermodeValue,
                                     kPageInsertMaximumPage, kPageInsertPageLimit);
        if (result != kPageListOK) {
            showPageListError(result, twoSided);
            return false;
        }
        std::string nums;
        for (int i = 0; i < count; ++i)
            nums += std::to_string(pages[static_cast<std::size_t>(i)]) + ",";
        setPrintSettingValue(key::pageInsertNums, nums);
    }

    setPrintSettingValue(key::pageInsertState, kOn);
    setPrintSettingValue(key::pageInsertValue, std::to_string(pageinsertValue));
    setPrintSettingValue(key::piIndex, std::to_string(piIndex));
    if (auto choice = choiceKeywordForItem(insertMenu, piIndex))
        pdePluginCallbackObject.willChangePPDOptionKeyValuePpdChoice(insertMenu.optionKeyword,
                                                                     *choice);
    return accepted;
}

void PublishingPDE::keepToOneSide() {
    disableAndUntick({CmFrontInside.get(), CmBackOutside.get(), PiPrintOnBack.get()});
    pageinsertValue &= ~kPrintOnBack;
    if (!(covermodeValue & coverMode::printedSides)) return;
    covermodeValue &= ~(coverMode::frontInside | coverMode::backOutside);
    // No printed side left: the covers are blank, as the view would show them.
    if (covermodeValue == 0)
        covermodeValue = covermodeRadioButtonState == kFrontAndBackCovers + 1
                             ? coverMode::blankFrontAndBack
                         : covermodeRadioButtonState == kFrontCoverOnly + 1 ? coverMode::blankFront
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

void PublishingPDE::alert(std::string_view titleKey, std::string_view messageKey) {
    NSRunAlertPanel(localizedString(titleKey), localizedString(messageKey), localizedString("OK"));
}

// ---------------------------------------------------------------------------
// Controls

void PublishingPDE::initializeUI() {
    panelView();
    PPDView ppd = hostPPD();
    if (!ppd) return;
    auto model = std::make_unique<PPDInfo>();
    model->loadPPDFile(ppd);
    model->loadConstraintsOnlyFor({std::string(kInputSlot)}, ppd);
    ppdInfo = std::move(model);
}

void PublishingPDE::updateSettings() {
    // Without its layout the panel has no controls to read: the fields keep
    // what a restore put there.
    if (!pdeView) return;
    pageinsertValue =
        (PiPrintOnFront->state() ? kPrintOnFront : 0) | (PiPrintOnBack->state() ? kPrintOnBack : 0);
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
    covermodeRadioButtonState = column + 1;
    pageNumValue = PiPageNum->stringValue();
    if (CmMediaType->indexOfSelectedItem() < 0) CmMediaType->selectItemAtIndex(0);
    if (PiMediaType->indexOfSelectedItem() < 0) PiMediaType->selectItemAtIndex(0);
    cmIndex = CmMediaType->indexOfSelectedItem();
    piIndex = PiMediaType->indexOfSelectedItem();
}

void PublishingPDE::updateUI() {
    updateSettings();
    removeExtraTab();

    Availability available = availability();
    bool blocked = featuresBlocked();
    if (blocked) {
        covermodeRadioButtonState = -1;
        covermodeValue = 0;
        covermodeEnableState = 0;
        pageinsertValue = 0;
        pageinsertEnableState = 0;
    }
    if (!available.coverMode) covermodeEnableState = 0;
    if (!available.pageInsert) pageinsertEnableState = 0;
    CmCheckBox->setEnabled(!blocked && available.coverMode);
    PiCheckBox->setEnabled(!blocked && available.pageInsert);
    PpdNote->setStringValue(available.noteKey.empty() ? std::string()
                                                      : localizedString(available.noteKey));
    PpdNote->setHidden(available.noteKey.empty());

    bool twoSided = isTwoSided();
    if (covermodeEnableState == 1) {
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
        // As in a restore, a stored index counts only beside a stored cover value.
        if (auto index = storedInteger(key::cmIndex);
            index && printSettingValue(key::coverModeValue)) {
            cmIndex = *index;
            CmMediaType->selectItemAtIndex(cmIndex);
        }
        if (!isTwoSided()) disableAndUntick({CmFrontInside.get(), CmBackOutside.get()});
    } else {
        CmCheckBox->setState(0);
        CmMediaType->setEnabled(false);
        CmFrontandBackMatrix->setEnabled(false);
        CmFrontandBackMatrix->deselectAllCells();
        disableAndUntick(
            {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()});
        CmMediaType->selectItemAtIndex(0);
    }

    if (pageinsertEnableState == 1) {
        PiCheckBox->setState(1);
        PiPageNum->setEnabled(true);
        PiMediaType->setEnabled(true);
        PiPrintOnFront->setEnabled(true);
        PiPrintOnBack->setEnabled(twoSided);
        if (!isTwoSided()) disableAndUntick({PiPrintOnBack.get()});
        PiPageNum->setStringValue(pageNumValue);
        if (auto value = storedInteger(key::pageInsertValue)) {
            pageinsertValue = *value;
            PiPrintOnFront->setState(pageinsertValue & kPrintOnFront);
            PiPrintOnBack->setState((pageinsertValue & kPrintOnBack) && twoSided);
        }
        if (auto index = storedInteger(key::piIndex)) {
            piIndex = *index;
            PiMediaType->selectItemAtIndex(piIndex);
        }
    } else {
        PiCheckBox->setState(0);
        // The field keeps the list it holds (a restored list stays visible);
        // unticking the box is what empties it.
        PiPageNum->setEnabled(false);
        PiPageNum->setStringValue(pageNumValue);
        PiMediaType->setEnabled(false);
        disableAndUntick({PiPrintOnFront.get(), PiPrintOnBack.get()});
        PiMediaType->selectItemAtIndex(0);
    }

    updateConstraints();
    keepMediaAllowed();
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

void PublishingPDE::updateConstraints() {
    if (!initialized) {
        initialized = true;
        initializeUI();
    }
    PPDView ppd = hostPPD();
    auto slots = ppd.option(kInputSlot);
    auto cover = ppd.option(coverMenu.optionKeyword);
    auto insert = ppd.option(insertMenu.optionKeyword);
    if (!ppdInfo || !slots) return;
    // The last s choices of each media option stand, in order, for the s input slots.
    const int slotCount = static_cast<int>(slots->choices.size());
    for (const PPDChoice& slot : slots->choices) {
        auto keyword = slot.decodedKeyword();
        if (!keyword) continue;
        bool allowed = ppdInfo->willAllowChangeOfOptionToChoice(kInputSlot, *keyword);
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

void PublishingPDE::changeCmEnableState(Control& sender) {
    covermodeEnableState = static_cast<CheckBox&>(sender).state();
    if (covermodeEnableState == 1) {
        transparencyinterleavingEnableState = 0;
        covermodeRadioButtonState = 1;
        CmFrontandBackMatrix->selectCellAtRowColumn(0, kFrontCoverOnly);
    }
    updateUI();
}

void PublishingPDE::changePiEnableState(Control& sender) {
    pageinsertEnableState = static_cast<CheckBox&>(sender).state();
    if (pageinsertEnableState == 1) {
        transparencyinterleavingEnableState = 0;
    } else {
        PiPageNum->setStringValue(std::string());
        pageNumValue.clear();
    }
    updateUI();
}

void PublishingPDE::coverChoiceClicked(Control&) {
    if (CmFrontandBackMatrix->selectedColumn() == kFrontAndBackCovers)
        radioButtonFnB();
    else
        radioButtonF();
}

void PublishingPDE::radioButtonF() {
    bool twoSided = isTwoSided();
    for (CheckBox* side :
         {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()})
        if (side) side->setState(0);
    CmFrontOutside->setEnabled(true);
    CmFrontInside->setEnabled(twoSided);
    CmBackInside->setEnabled(false);
    CmBackOutside->setEnabled(false);
    covermodeRadioButtonState = 1;
}

void PublishingPDE::radioButtonFnB() {
    bool twoSided = isTwoSided();
    for (CheckBox* side :
         {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()})
        if (side) side->setState(0);
    CmFrontOutside->setEnabled(true);
    CmBackInside->setEnabled(true);
    CmFrontInside->setEnabled(twoSided);
    CmBackOutside->setEnabled(twoSided);
    covermodeRadioButtonState = 2;
}

void PublishingPDE::tabViewDidSelectTabViewItem(Control&) {
    updateSettings();
    if (!isTwoSided()) {
        disableAndUntick({CmFrontInside.get(), CmBackOutside.get(), PiPrintOnBack.get()});
    } else {
        transparencyinterleavingEnableState = 0;
        if (covermodeEnableState == 1) {
            CmFrontInside->setEnabled(true);
            if (CmFrontandBackMatrix->selectedColumn() == kFrontAndBackCovers)
                CmBackOutside->setEnabled(true);
        }
        if (pageinsertEnableState == 1) PiPrintOnBack->setEnabled(true);
    }
    PiPageNum->setStringValue(pageNumValue);
}

// ---------------------------------------------------------------------------
// Helpers

PublishingPDE::Availability PublishingPDE::availability() {
    PPDView ppd = hostPPD();
    bool slots = ppd.hasOption(kInputSlot);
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

bool PublishingPDE::isTwoSided() {
    return PMGetDuplex(printSettings()) > kPMDuplexNone;
}

bool PublishingPDE::featuresBlocked() {
    PrintSettings::Dictionary settings = PMPrintSettingsCopyAsDictionary(printSettings());
    if (auto nUp = settings.find(kPMLayoutNUpKey);
        nUp != settings.end() && integerValueOfText(nUp->second) == 1)
        return true;
    auto order = printSettingValue(key::outputOrder);
    return order && order->size() > 1 && *order == kReverse;
}

void PublishingPDE::showCoverChoice() {
    if (covermodeRadioButtonState == 2)
        CmFrontandBackMatrix->selectCellAtRowColumn(0, kFrontAndBackCovers);
    else if (covermodeRadioButtonState == 1)
        CmFrontandBackMatrix->selectCellAtRowColumn(0, kFrontCoverOnly);
    else
        CmFrontandBackMatrix->deselectAllCells();
}

void PublishingPDE::disableAndUntick(std::initializer_list<CheckBox*> boxes) {
    for (CheckBox* box : boxes) {
        if (!box) continue; // not loaded yet
        box->setEnabled(false);
        box->setState(0);
    }
}

void PublishingPDE::removeExtraTab() {
    if (tabView->numberOfTabViewItems() == kExtraTabCount)
        tabView->removeTabViewItemAtIndex(kExtraTabIndex);
}

void PublishingPDE::fillMediaMenu(PopUpButton& popUp, MediaMenu& menu) {
    popUp.removeAllItems();
    popUp.setAutoenablesItems(false);
    menu.choicePositions.clear();
    if (auto option = hostPPD().option(menu.optionKeyword)) {
        for (const PPDChoice& choice : option->choices) {
            if (!choice.text) continue;
            popUp.addItemWithTitle(*choice.text);
            menu.choicePositions.push_back(choice.position);
        }
    }
    popUp.selectItemAtIndex(0);
}

std::optional<std::string> PublishingPDE::choiceKeywordForItem(const MediaMenu& menu, int item) {
    if (item < 0 || item >= static_cast<int>(menu.choicePositions.size())) return std::nullopt;
    return choiceKeywordAt(menu.optionKeyword,
                           menu.choicePositions[static_cast<std::size_t>(item)]);
}

std::optional<std::string> PublishingPDE::choiceKeywordAt(std::string_view optionKeyword,
                                                          int position) {
    auto option = hostPPD().option(optionKeyword);
    if (!option || position < 0 || position >= static_cast<int>(option->choices.size()))
        return std::nullopt;
    return option->choices[static_cast<std::size_t>(position)].decodedKeyword();
}

std::optional<int> PublishingPDE::storedInteger(std::string_view key) {
    auto text = printSettingValue(key);
    if (!text) return std::nullopt;
    indexTempString = *text;
    return integerValueOfText(indexTempString);
}

} // namespace orv
