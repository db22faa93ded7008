// The publishing panel: frame, actions and the control helpers they share.
#include "PublishingPDE.hpp"

#include "Alert.hpp"
#include "CustomTextFieldFormatter.hpp"
#include "PublishingKeys.hpp"

namespace orv {

PublishingPDE::PublishingPDE(PDEPluginCallback& callback, const Bundle& bundle)
    : PDEPanel(callback, bundle,
               {.panelKind = "com.orvanta.pde.OXPublishing.PublishingKind",
                .nameKey = "Publishing",
                .layoutName = "Publishing",
                .helpBook = "Publishing Help",
                .ppdOptionKeys = {std::string(ppdOption::coverMedia),
                                  std::string(ppdOption::interleafMedia),
                                  std::string(ppdOption::insertMedia)}}) {
    // These names are the action strings used in publishingLayout; a rename has to be made in both
    // places.
    registerAction("changeCmEnableState", &PublishingPDE::changeCmEnableState);
    registerAction("changePiEnableState", &PublishingPDE::changePiEnableState);
    registerAction("coverChoiceClicked", &PublishingPDE::coverChoiceClicked);
    registerAction("tabViewDidSelectTabViewItem", &PublishingPDE::tabViewDidSelectTabViewItem);
}

PublishingPDE::~PublishingPDE() = default;

// The menus are filled before a pending restore runs, because fillMediaMenu ends by selecting the
// first item and would undo a restored selection.
void PublishingPDE::awakeFromNib() {
    fillMediaMenu(*CmMediaType, coverMenu);
    // showCoverChoice and showCoverModeOff clear the selection when no cover choice applies.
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
    // updateUI makes the same call; the count test inside makes the repeat harmless.
    removeExtraTab();
    if (!PiPageNum->formatter()) {
        auto formatter = std::make_unique<CustomTextFieldFormatter>();
        formatter->allowsonlyNumericsAndSpecialCharacters(true);
        PiPageNum->setFormatter(std::move(formatter));
    }
}

// The order matters: updateConstraints asks ppdInfo which paper sources are allowed, so the model
// is rebuilt and given the current marked choices first. updateUI then applies the rules to the
// controls.
void PublishingPDE::willShow() {
    initializeUI();
    if (ppdInfo) ppdInfo->reloadMarkedChoices(hostPPD());
    updateConstraints();
    updateUI();
}

SummaryInfo PublishingPDE::summaryInfo() {
    auto status = [this](int state) {
        return state == 1 ? std::string(optionValue::on) : localizedString(optionValue::off);
    };
    return {{localizedString("Cover Mode"), status(covermodeEnableState)},
            {localizedString("Page Insert"), status(pageinsertEnableState)}};
}

// Without a PPD the earlier model, if there is one, stays in place. The new one replaces it only
// after both loads. Constraints are loaded for the paper source alone, the one option
// updateConstraints asks about.
void PublishingPDE::initializeUI() {
    panelView();
    PPDView ppd = hostPPD();
    if (!ppd) return;
    auto model = std::make_unique<PPDInfo>();
    model->loadPPDFile(ppd);
    model->loadConstraintsOnlyFor({std::string(kInputSlotOption)}, ppd);
    ppdInfo = std::move(model);
}

// Ticking the box starts again from the front cover alone, whatever was chosen before. The state
// (1) and the matrix cell (column 0) are set together, since updateUI selects the cell from the
// state.
void PublishingPDE::changeCmEnableState(Control& sender) {
    covermodeEnableState = static_cast<CheckBox&>(sender).state();
    if (covermodeEnableState == 1) {
        transparencyinterleavingEnableState = 0;
        covermodeRadioButtonState = kFrontCoverOnlyState;
        CmFrontandBackMatrix->selectCellAtRowColumn(0, kFrontCoverOnly);
    }
    updateUI();
}

void PublishingPDE::changePiEnableState(Control& sender) {
    pageinsertEnableState = static_cast<CheckBox&>(sender).state();
    if (pageinsertEnableState == 1) {
        transparencyinterleavingEnableState = 0;
    } else {
        // Control and field are emptied together: updateUI reads the controls and later writes
        // pageNumValue back, so the two must agree.
        PiPageNum->setStringValue(std::string());
        pageNumValue.clear();
    }
    updateUI();
}

// Any column other than 1, including no selection, counts as the front cover alone.
void PublishingPDE::coverChoiceClicked(Control&) {
    if (CmFrontandBackMatrix->selectedColumn() == kFrontAndBackCovers)
        radioButtonFnB();
    else
        radioButtonF();
}

// Each click on a cover choice clears all four sides, so ticks from the other choice do not carry
// over. The inside of the front cover needs two-sided printing.
void PublishingPDE::radioButtonF() {
    bool twoSided = isTwoSided();
    for (CheckBox* side :
         {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()})
        if (side) side->setState(0);
    CmFrontOutside->setEnabled(true);
    CmFrontInside->setEnabled(twoSided);
    CmBackInside->setEnabled(false);
    CmBackOutside->setEnabled(false);
    covermodeRadioButtonState = kFrontCoverOnlyState;
}

// One-sided printing leaves one side per cover: the outside of the front and the inside of the
// back. The other two open up only with two-sided printing.
void PublishingPDE::radioButtonFnB() {
    bool twoSided = isTwoSided();
    for (CheckBox* side :
         {CmFrontOutside.get(), CmFrontInside.get(), CmBackOutside.get(), CmBackInside.get()})
        if (side) side->setState(0);
    CmFrontOutside->setEnabled(true);
    CmBackInside->setEnabled(true);
    CmFrontInside->setEnabled(twoSided);
    CmBackOutside->setEnabled(twoSided);
    covermodeRadioButtonState = kFrontAndBackCoversState;
}

// Duplex may have changed in another pane, so the second sides are adjusted again here. Boxes are
// only enabled, not ticked: a side dropped while printing was one-sided stays off until the user
// ticks it.
void PublishingPDE::tabViewDidSelectTabViewItem(Control&) {
    // Read the controls first; otherwise the last line would put an older page list over what the
    // user typed.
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

// The state is the column plus one: 2 selects column 1 and 1 selects column 0. Both 0 and the -1
// set by clearBlockedFeatures leave no cell selected.
void PublishingPDE::showCoverChoice() {
    if (covermodeRadioButtonState == kFrontAndBackCoversState)
        CmFrontandBackMatrix->selectCellAtRowColumn(0, kFrontAndBackCovers);
    else if (covermodeRadioButtonState == kFrontCoverOnlyState)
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

// Once the tab is gone the count is 2, so a later call cannot remove Page Insert, which has moved
// to index 1.
void PublishingPDE::removeExtraTab() {
    if (tabView->numberOfTabViewItems() == kExtraTabCount)
        tabView->removeTabViewItemAtIndex(kExtraTabIndex);
}

// Both arguments are keys for localizedString.
void PublishingPDE::alert(std::string_view titleKey, std::string_view messageKey) {
    NSRunAlertPanel(localizedString(titleKey), localizedString(messageKey), localizedString("OK"));
}

} // namespace orv
