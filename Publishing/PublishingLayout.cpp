// The layout "Publishing". The transparency interleaving tab at index 1 is
// kept in the layout as designed; the panel removes it, since this panel
// never offers that feature.
#include "PublishingLayout.hpp"

namespace orv {

namespace {

// The outlet has to match the name a PublishingPDE member looks up, and the action a name passed
// to registerAction. A box without an action changes nothing when clicked; its state is picked up
// when the controls are next read.
LayoutNode checkBox(std::string outlet, std::string title, std::string action = {}) {
    return {.kind = LayoutKind::CheckBox,
            .outlet = std::move(outlet),
            .title = std::move(title),
            .action = std::move(action)};
}

// The matrix items stand in column order: column 0 is kFrontCoverOnly and column 1 is
// kFrontAndBackCovers, so swapping the titles would swap what a click means. The paper menu has no
// items here; fillMediaMenu adds them from the PPD.
LayoutNode coverModeTab() {
    return {.kind = LayoutKind::Tab,
            .title = "Cover Mode",
            .children = {
                checkBox("CmCheckBox", "Cover Mode", "changeCmEnableState"),
                {.kind = LayoutKind::RadioMatrix,
                 .outlet = "CmFrontandBackMatrix",
                 .title = "Covers:",
                 .action = "coverChoiceClicked",
                 .items = {"Front Cover", "Front and Back Covers"},
                 .rows = 1,
                 .columns = 2},
                {.kind = LayoutKind::PopUp, .outlet = "CmMediaType", .title = "Cover Paper"},
                {.kind = LayoutKind::Box,
                 .title = "Print on",
                 .children = {checkBox("CmFrontOutside", "Front Cover Outside"),
                              checkBox("CmFrontInside", "Front Cover Inside"),
                              checkBox("CmBackOutside", "Back Cover Outside"),
                              checkBox("CmBackInside", "Back Cover Inside")}},
            }};
}

// The box has no outlet and no action, so no panel member is tied to it.
LayoutNode transparencyInterleavingTab() {
    return {.kind = LayoutKind::Tab,
            .title = "Transparency Interleaving",
            .children = {checkBox({}, "Transparency Interleaving")}};
}

// Only the tick box has an action. PiPageNum gets its character filter in awakeFromNib, not here.
LayoutNode pageInsertTab() {
    return {
        .kind = LayoutKind::Tab,
        .title = "Page Insert",
        .children = {
            checkBox("PiCheckBox", "Page Insert", "changePiEnableState"),
            {.kind = LayoutKind::TextField, .outlet = "PiPageNum", .title = "Insert Before Pages"},
            {.kind = LayoutKind::PopUp, .outlet = "PiMediaType", .title = "Inserted Sheet Paper"},
            {.kind = LayoutKind::Box,
             .title = "Print on Inserted Sheets",
             .children = {checkBox("PiPrintOnFront", "Front"), checkBox("PiPrintOnBack", "Back")}},
        }};
}

} // namespace

// removeExtraTab relies on this tab order and on the count of three: it removes index 1 only while
// there are kExtraTabCount tabs. Another tab, or a different order, needs those constants changed
// too. PpdNote starts hidden and is shown by updateUI once availability gives a note.
LayoutNode publishingLayout() {
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .size = {480, 300},
            .children = {
                {.kind = LayoutKind::TextField, .outlet = "PpdNote", .hidden = true},
                {.kind = LayoutKind::TabView,
                 .outlet = "tabView",
                 .action = "tabViewDidSelectTabViewItem",
                 .children = {coverModeTab(), transparencyInterleavingTab(), pageInsertTab()}},
            }};
}

} // namespace orv
