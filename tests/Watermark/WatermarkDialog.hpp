/*
 * The constructor does the whole setup: stored settings go in first, then the PPD, the
 * deliverable, the restore and the first show, so a test starts with a panel that has already
 * taken in its stored state. Tests then act through the drive functions, which turn an unreachable
 * control into a test failure, and read controls back through typed lookups, which throw on a
 * wrong name or class. What a save wrote is read from the host's print settings, the same store
 * the constructor filled.
 */
#pragma once

// One print dialog with the built OXWatermark deliverable loaded into the
// real host (real libcups on a fixture PPD), and the panel shown, as the
// tests drive it.
#include "Alert.hpp"
#include "ControlDriver.hpp"
#include "PopUpButton.hpp"
#include "PrintDialog.hpp"
#include "Stepper.hpp"
#include "TextField.hpp"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>

namespace orv::test {

inline const std::string kWatermarkPPD = FIXTURES_DIR "/watermark.ppd";
inline const std::string kNoWatermarkPPD = FIXTURES_DIR "/no-watermark.ppd";
inline const std::string kShippedPPD = SOURCE_DIR "/ppd/orvanta-pell.ppd";

using Settings = std::map<std::string, std::string>;

class WatermarkDialog {
  public:
    explicit WatermarkDialog(const std::string& ppd, const Settings& settings = {}) {
        // Shown alerts are kept outside the dialog, so without this a test that counts them would
        // also see those of an earlier dialog.
        clearShownAlerts();
        for (const auto& [key, value] : settings)
            dialog.host().printSettings().setValue(key, value);
        // An empty path skips openPPD, which gives a test the host with no PPD at all.
        if (!ppd.empty())
            if (auto error = dialog.host().openPPD(ppd)) throw std::runtime_error(*error);
        if (auto error = dialog.addDeliverable("OXWatermark", {PANEL_DIR}))
            throw std::runtime_error(*error);
        panel = dialog.findPanel("OXWatermark");
        dialog.restoreAll();
        dialog.show(*panel);
    }

    template <class C> C& control(const std::string& name) {
        // The cast gives null for a missing view and for a view of another class, so both end in
        // the same exception.
        auto* found = dynamic_cast<C*>(panel->panelView()->findView(name));
        if (!found) throw std::runtime_error("no control " + name);
        return *found;
    }
    PopUpButton& menu(const std::string& name) { return control<PopUpButton>(name); }
    CheckBox& box(const std::string& name) { return control<CheckBox>(name); }
    Stepper& stepper() { return control<Stepper>("WmAnglePopUp"); }
    TextField& angleText() { return control<TextField>("WmAngleText"); }
    std::string selectedTitle(const std::string& name) { return menu(name).titleOfSelectedItem(); }

    // A user's actions; a control the user cannot reach fails the test.
    void tick(const std::string& name, bool on = true) { check(drive::tick(view(name), on)); }
    void select(const std::string& name, const std::string& item) {
        check(drive::select(view(name), item));
    }
    void step(const std::string& direction) { check(drive::step(view("WmAnglePopUp"), direction)); }
    void type(const std::string& text) { check(drive::type(view("WmAngleText"), text)); }
    void show() { dialog.show(*panel); }

    bool save() { return panel->saveValuesAndReturnError(); }
    Settings settings() {
        const auto& values = dialog.host().printSettings().dictionary();
        return Settings(values.begin(), values.end());
    }
    std::optional<std::string> setting(const std::string& key) {
        return dialog.host().printSettings().value(key);
    }

    PrintDialog dialog;
    PDEPanel* panel = nullptr;

  private:
    View& view(const std::string& name) {
        View* found = panel->panelView()->findView(name);
        if (!found) throw std::runtime_error("no control " + name);
        return *found;
    }
    // ADD_FAILURE records the failure and lets the test run on, unlike the exception for a missing
    // control.
    static void check(const drive::Error& error) {
        if (error) ADD_FAILURE() << *error;
    }
};

} // namespace orv::test
