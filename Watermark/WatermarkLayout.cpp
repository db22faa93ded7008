/*
 * Builds the watermark panel's control tree as plain data, from the enabling check box down to the
 * repeat check box. Titles come from the bundle's localized strings, while outlets and actions are
 * given by name, so the compiler does not notice a misspelt one.
 */
#include "WatermarkLayout.hpp"

namespace orv {

LayoutNode watermarkLayout(const Bundle& bundle) {
    auto text = [&](std::string_view key) { return bundle.localizedString(key); };
    // Without a third argument the menu gets an empty action string; only the transparency menu
    // names one.
    auto menu = [&](const char* outlet, std::string_view label, std::string action = {}) {
        return LayoutNode{.kind = LayoutKind::PopUp,
                          .outlet = outlet,
                          .title = text(label),
                          .action = std::move(action),
                          .size = {220, 26}};
    };
    // Designated initializers must stay in the order in which LayoutNode declares its fields, and
    // a field left out takes its default. The note starts hidden and carries its text in items,
    // where the check boxes use title. In the angle box, the text field's follows repeats the
    // stepper's outlet name, so renaming WmAnglePopUp means changing both places.
    return {.kind = LayoutKind::View,
            .outlet = "pdeView",
            .size = {480, 330},
            .children = {
                {.kind = LayoutKind::CheckBox,
                 .outlet = "WatermarkCheckBox",
                 .title = text("WatermarkCheckBox"),
                 .action = "changeEnableState",
                 .size = {200, 18}},
                {.kind = LayoutKind::TextField,
                 .outlet = "WmUnavailableNote",
                 .size = {440, 17},
                 .hidden = true,
                 .items = {text("WatermarkUnavailable")}},
                menu("WmTextPopUp", "TextLabel"),
                menu("WmFontPopUp", "FontLabel"),
                menu("WmColorPopUp", "ColorLabel"),
                menu("WmTypePopUp", "TypeLabel"),
                {.kind = LayoutKind::Box,
                 .title = text("AngleLabel"),
                 .size = {220, 26},
                 .children = {{.kind = LayoutKind::TextField,
                               .outlet = "WmAngleText",
                               .action = "changeAngleText",
                               .size = {48, 22},
                               .follows = "WmAnglePopUp"},
                              {.kind = LayoutKind::Stepper,
                               .outlet = "WmAnglePopUp",
                               .action = "changeAngle",
                               .size = {15, 22}}}},
                menu("WmSizePopUp", "SizeLabel"),
                menu("WmTransparentPopUp", "TransparentLabel", "changeTransparentState"),
                menu("WmIntensityPopUp", "IntensityLabel"),
                {.kind = LayoutKind::CheckBox,
                 .outlet = "WatermarkRepeat",
                 .title = text("RepeatLabel"),
                 .action = "changeRepeatState",
                 .size = {220, 18}},
            }};
}

} // namespace orv
