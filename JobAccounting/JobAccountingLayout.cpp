#include "JobAccountingLayout.hpp"

#include "Bundle.hpp"
#include "JobAccountingPDE.hpp"
#include "NSMyTableView.hpp"

namespace orv {

namespace {

constexpr double kIDColumnWidth = 90;
constexpr double kDescriptionColumnWidth = 220;

LayoutNode panelLayout() {
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .size = {460, 160},
            .children = {
                {.kind = LayoutKind::TabView,
                 .outlet = "tabView",
                 .action = "tabViewDidSelectTabViewItem",
                 .children =
                     {
                         {.kind = LayoutKind::Tab,
                          .title = "Job Accounting",
                          .children =
                              {
                                  {.kind = LayoutKind::CheckBox,
                                   .outlet = "jobAccountingCheckBox",
                                   .title = "Job Accounting",
                                   .action = "changeEnableState"},
                                  {.kind = LayoutKind::TextField,
                                   .outlet = "accountIDTextField",
                                   .title = "Account ID",
                                   .action = "changeAccountID",
                                   .size = {120, 22}},
                                  {.kind = LayoutKind::Button,
                                   .outlet = "chooseButton",
                                   .title = "Choose...",
                                   .action = "loadChooseWindow"},
                                  {.kind = LayoutKind::Button,
                                   .outlet = "codeListButton",
                                   .title = "Edit List...",
                                   .action = "loadIDListWindow"},
                              }},
                     }},
            }};
}

LayoutNode accountTable() {
    return {.kind = LayoutKind::Table,
            .outlet = "tableView",
            .size = {kIDColumnWidth + kDescriptionColumnWidth, 200},
            .tableColumns = {{.identifier = std::string(kCodeID),
                              .title = "Account ID",
                              .width = kIDColumnWidth},
                             {.identifier = std::string(kDescriptionID),
                              .title = "Description",
                              .width = kDescriptionColumnWidth}},
            .make = [] { return std::make_unique<NSMyTableView>(); }};
}

LayoutNode button(std::string outlet, std::string title, std::string action, int tag = 0) {
    return {.kind = LayoutKind::Button,
            .outlet = std::move(outlet),
            .title = std::move(title),
            .action = std::move(action),
            .tag = tag};
}

LayoutNode chooseWindowLayout() {
    return {.kind = LayoutKind::Window,
            .outlet = "window",
            .title = "Choose Account ID",
            .size = {360, 300},
            .children = {
                accountTable(),
                button("cancelButton", "Cancel", "cancelAction", OrWindowController::kCancelTag),
                button("okButton", "OK", "okAction", 1)}};
}

LayoutNode idListWindowLayout() {
    return {.kind = LayoutKind::Window,
            .outlet = "window",
            .title = "Account ID List",
            .size = {360, 340},
            .children = {
                accountTable(), button("addButton", "Add...", "addAction"),
                button("editButton", "Edit...", "editAction"),
                button("deleteButton", "Delete", "deleteAction"),
                button("cancelButton", "Cancel", "cancelAction", OrWindowController::kCancelTag),
                button("okButton", "OK", "okAction", 1)}};
}

LayoutNode editIDWindowLayout() {
    return {.kind = LayoutKind::Window,
            .outlet = "window",
            .title = "Add Account ID",
            .size = {320, 140},
            .children = {
                {.kind = LayoutKind::TextField,
                 .outlet = "accountIDTextField",
                 .title = "Account ID",
                 .size = {120, 22}},
                {.kind = LayoutKind::TextField,
                 .outlet = "descriptionTextField",
                 .title = "Description",
                 .size = {220, 22}},
                button("cancelButton", "Cancel", "cancelAction", OrWindowController::kCancelTag),
                button("okButton", "OK", "okAction", 1)}};
}

} // namespace

void registerJobAccountingLayouts(Bundle& bundle) {
    bundle.registerLayout(std::string(kJobAccountingNibName), panelLayout());
    bundle.registerLayout(std::string(kChooseWindowNibName), chooseWindowLayout());
    bundle.registerLayout(std::string(kIDListWindowNibName), idListWindowLayout());
    bundle.registerLayout(std::string(kEditIDWindowNibName), editIDWindowLayout());
}

} // namespace orv
