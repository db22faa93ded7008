/*
 * Sets up one dialog around one panel and turns a test's calls into lookups in that panel's view
 * and driver actions on what they find. Both constructors run prepare() before the panel exists,
 * then leave panel_ pointing at a panel reached through dialog_'s entries or owned by ownPanel_.
 * The alerts and the preferences folder are set through free functions, so they are not tied to
 * one object.
 */
#include "PanelDialog.hpp"

#include "Alert.hpp"
#include "Preferences.hpp"
#include "ScriptRunner.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace orv::test {

PanelDialog::PanelDialog(std::string_view deliverable, const std::string& pluginDir,
                         const PanelDialogSetup& setup) {
    prepare(setup);
    if (auto error = dialog_.addDeliverable(deliverable, {pluginDir}))
        throw std::runtime_error(*error);
    // prepare() adds no entries, so the last one belongs to the deliverable just added.
    panel_ = dialog_.entries().back().panel;
}

PanelDialog::PanelDialog(const MakePanel& make, const PanelDialogSetup& setup) {
    prepare(setup);
    ownPanel_ = make(dialog_.host());
    if (!ownPanel_) throw std::runtime_error("no panel was made");
    panel_ = ownPanel_.get();
}

PanelDialog::~PanelDialog() {
    clearShownAlerts();
}

void PanelDialog::prepare(const PanelDialogSetup& setup) {
    preferencesFolder_ =
        setup.preferencesFolder.empty() ? scratch_.file("orvanta") : setup.preferencesFolder;
    setPreferencesFolder(preferencesFolder_);
    // When a constructor throws, the destructor does not run, so alerts left by a failed setup
    // have to be cleared here as well.
    clearShownAlerts();
    for (const auto& [key, value] : setup.settings)
        host().printSettings().setValue(key, std::string_view(value));
    if (!setup.ppd.empty())
        if (auto error = host().openPPD(setup.ppd)) throw std::runtime_error(*error);
}

PanelDialog& PanelDialog::open() {
    return restore().show();
}

PanelDialog& PanelDialog::restore() {
    panel_->restoreValuesAndReturnError();
    return *this;
}

PanelDialog& PanelDialog::show() {
    dialog_.show(*panel_);
    return *this;
}

// A refused save ends the print before shouldPrint() is asked; a panel without that check counts
// as agreeing.
bool PanelDialog::print() {
    if (!save()) return false;
    return !panel_->hasShouldPrint() || panel_->shouldPrint();
}

// A panel without a view and a name the view lacks end in the same exception, so callers never
// handle null.
View& PanelDialog::control(std::string_view name) {
    View* root = panel_->panelView();
    View* found = root ? root->findView(name) : nullptr;
    if (!found) throw std::runtime_error("no control " + std::string(name));
    return *found;
}

CheckBox& PanelDialog::box(std::string_view name) {
    return as<CheckBox>(name);
}

PopUpButton& PanelDialog::popUp(std::string_view name) {
    return as<PopUpButton>(name);
}

TextField& PanelDialog::field(std::string_view name) {
    return as<TextField>(name);
}

std::string PanelDialog::selectedTitle(std::string_view popUpName) {
    return popUp(popUpName).titleOfSelectedItem();
}

// An empty error means the action took place. ADD_FAILURE records a non-fatal failure, so the
// calling test continues.
void PanelDialog::expectActed(const drive::Error& error) {
    if (error) ADD_FAILURE() << *error;
}

void PanelDialog::click(std::string_view name) {
    expectActed(drive::click(control(name)));
}

void PanelDialog::press(std::string_view name) {
    expectActed(drive::press(control(name)));
}

void PanelDialog::tick(std::string_view name, bool on) {
    expectActed(drive::tick(control(name), on));
}

void PanelDialog::select(std::string_view name, std::string_view item) {
    expectActed(drive::select(control(name), item));
}

void PanelDialog::type(std::string_view name, std::string_view text) {
    expectActed(drive::type(control(name), text));
}

void PanelDialog::edit(std::string_view name, std::string_view text) {
    expectActed(drive::edit(control(name), text));
}

void PanelDialog::step(std::string_view name, std::string_view direction) {
    expectActed(drive::step(control(name), direction));
}

void PanelDialog::changeSetting(std::string_view key, std::optional<std::string_view> value) {
    expectActed(host().changeSetting(key, value));
}

// Output written before a faulty line is kept: "a\n" followed by the error "bad" gives "a\nERROR
// bad\n".
std::string PanelDialog::run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    ScriptRunner runner(dialog_, "script", in, out);
    if (!runner.run()) return out.str() + "ERROR " + runner.error().value_or("") + "\n";
    return out.str();
}

std::optional<std::string> PanelDialog::setting(std::string_view key) {
    return host().printSettings().value(key);
}

// Copies into a sorted map, so a test can compare with an expected map and later changes to the
// dialog don't reach it.
Settings PanelDialog::settings() {
    const auto& values = host().printSettings().dictionary();
    return Settings(values.begin(), values.end());
}

std::vector<std::string> PanelDialog::alerts() {
    std::vector<std::string> shown;
    for (const auto& alert : shownAlerts())
        shown.push_back(alert.title + " / " + alert.message);
    return shown;
}

} // namespace orv::test
