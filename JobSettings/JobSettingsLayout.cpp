/*
 * The panel and its two dialogs are described here as trees of LayoutNode values. Outlet names tie
 * a node to the Outlet members of its owner, and action names tie it to the handlers that
 * JobSettingsPDE registers, so a renamed string must change on both sides. Nodes without an owner
 * belong to the panel; those in the dialogs name a controller. The trees hold only the starting
 * state: JobSettingsPDE fills the function menu, enables controls and switches between the parts
 * later.
 */
#include "JobSettingsLayout.hpp"

namespace orv {

namespace {

// The tags tell the two buttons apart by number. They are the same in both dialogs, because one
// function builds the buttons for both.
constexpr int kOKTag = 1;
constexpr int kCancelTag = 0;

// The box number and password fields with OK and Cancel, for either dialog.
std::vector<LayoutNode> boxFieldsAndButtons(const std::string& owner) {
    // Both dialogs use the same four outlet names. The owner keeps them apart, so each controller
    // gets its own fields and buttons. The password uses a SecureField, unlike the box number.
    return {{.kind = LayoutKind::TextField,
             .outlet = "boxNumberTextField",
             .title = "Box number:",
             .owner = owner,
             .size = {80, 22}},
            {.kind = LayoutKind::SecureField,
             .outlet = "passwordSecureTextField",
             .title = "Password:",
             .owner = owner,
             .size = {160, 22}},
            {.kind = LayoutKind::Button,
             .outlet = "okButton",
             .title = "OK",
             .action = "okAction",
             .owner = owner,
             .tag = kOKTag},
            {.kind = LayoutKind::Button,
             .outlet = "cancelButton",
             .title = "Cancel",
             .action = "cancelAction",
             .owner = owner,
             .tag = kCancelTag}};
}

} // namespace

// The three boxes are siblings. The default part starts visible and the other two hidden, and
// showSettingsViewOfFunction later unhides at most one of those two. The function menu has no
// items here because they depend on the printer's PPD. Controls that need job storage, a custom
// name or an access code to be switched on start disabled.
LayoutNode jobSettingsLayout() {
    // The panel starts at 500 by 150, the size of defaultView. The access code part has height 210
    // and the custom box part 190, and the panel is resized to the part that is shown. Designated
    // initializers must keep the order in which LayoutNode declares its fields. The access code
    // field is marked as concealed in dumps, so that the code does not appear there.
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .size = {500, 150},
            .children = {
                {.kind = LayoutKind::Box,
                 .outlet = "defaultView",
                 .size = {500, 150},
                 .children = {{.kind = LayoutKind::CheckBox,
                               .outlet = "jobStorageCheckBox",
                               .title = "Use job storage",
                               .action = "changeJobSettingEnableState"},
                              {.kind = LayoutKind::PopUp,
                               .outlet = "featuresPopUpButton",
                               .title = "Function:",
                               .action = "changeSelectedFeature",
                               .enabled = false},
                              {.kind = LayoutKind::RadioMatrix,
                               .outlet = "jobNameRadioButtons",
                               .action = "changeJobNameState",
                               .enabled = false,
                               .items = {"Use the document name", "Custom job name:"},
                               .rows = 2,
                               .columns = 1},
                              {.kind = LayoutKind::TextField,
                               .outlet = "customJobNameTextField",
                               .action = "changeCustomJobNameValue",
                               .size = {240, 22},
                               .enabled = false}}},
                {.kind = LayoutKind::Box,
                 .outlet = "accessCodeSettingsView",
                 .size = {500, 210},
                 .hidden = true,
                 .children = {{.kind = LayoutKind::CheckBox,
                               .outlet = "accessCodeCheckBox",
                               .title = "Access code:",
                               .action = "changeAccessCodeState"},
                              {.kind = LayoutKind::TextField,
                               .outlet = "accessCodeTextField",
                               .action = "changeAccesCodeValue",
                               .size = {80, 22},
                               .enabled = false,
                               .concealedInDumps = true}}},
                {.kind = LayoutKind::Box,
                 .outlet = "customBoxSettingsView",
                 .size = {500, 190},
                 .hidden = true,
                 .children = {{.kind = LayoutKind::Button,
                               .outlet = "customBoxSettingsButton",
                               .title = "Custom Box Settings...",
                               .action = "loadCustomBoxSettingWindow"}}},
            }};
}

LayoutNode promptWindowsLayout() {
    // These strings must equal the owner names that the JobSettingsPDE constructor passes to
    // loadNibNamed, or the controls have no controller to connect to.
    const std::string settings = "customBoxSettingsController";
    const std::string prompt = "customBoxPromptController";

    // The two radio buttons share one action, so the controller has to find out from their state
    // which was chosen. They come first in the list to stand ahead of the fields they govern.
    std::vector<LayoutNode> settingsChildren = {{.kind = LayoutKind::RadioButton,
                                                 .outlet = "specifyBoxNumberRadioButton",
                                                 .title = "Use this box number and password:",
                                                 .action = "radioButtonAction",
                                                 .owner = settings},
                                                {.kind = LayoutKind::RadioButton,
                                                 .outlet = "promptAtPrintRadioButton",
                                                 .title = "Ask for them when printing",
                                                 .action = "radioButtonAction",
                                                 .owner = settings}};
    // The list is a temporary that lives until the loop ends, so its nodes can be moved out. Two
    // radio buttons and four shared nodes give this dialog six children; the prompt has just the
    // four.
    for (auto& node : boxFieldsAndButtons(settings))
        settingsChildren.push_back(std::move(node));

    // The outer view only groups the windows, so that one layout name loads both. It has no
    // outlet, and the windows carry no owner because their outlets are members of the panel.
    return {.kind = LayoutKind::View,
            .children = {{.kind = LayoutKind::Window,
                          .outlet = "customBoxSettingsWindow",
                          .title = "Custom Box Settings",
                          .size = {360, 180},
                          .children = std::move(settingsChildren)},
                         {.kind = LayoutKind::Window,
                          .outlet = "customBoxPromptWindow",
                          .title = "Custom Box",
                          .size = {360, 140},
                          .children = boxFieldsAndButtons(prompt)}}};
}

} // namespace orv
