#pragma once

// The job settings deliverable loaded into the dialog host that pdehost runs
// on, with its own user (a private XDG_CONFIG_HOME), settings and PPD.
#include "Alert.hpp"
#include "DefaultAccessCode.hpp"
#include "Preferences.hpp"
#include "PrintDialog.hpp"
#include "RunProgram.hpp"
#include "ScriptRunner.hpp"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>

inline const std::string kShippedPpd = SOURCE_DIR "/ppd/orvanta-pell.ppd";
inline const std::string kOrderPpd = FIXTURES_DIR "/order.ppd";
inline const std::string kConstrainedPpd = FIXTURES_DIR "/constrained.ppd";
inline const std::string kNoJobStoragePpd = SOURCE_DIR "/tests/panel-common/fixtures/ab.ppd";

using Settings = std::map<std::string, std::string>;

class JobSettingsDialog {
  public:
    // The panel is made and restored as the host does it when the dialog opens.
    explicit JobSettingsDialog(const std::string& ppd, const Settings& settings = {},
                               const std::string& configHome = "") {
        orv::setPreferencesFolder((configHome.empty() ? config_.path() : configHome) + "/orvanta");
        orv::clearShownAlerts();
        for (const auto& [key, value] : settings)
            dialog_.host().printSettings().setValue(key, value);
        if (!ppd.empty())
            if (auto error = dialog_.host().openPPD(ppd)) ADD_FAILURE() << *error;
        if (auto error = dialog_.addDeliverable("OrvantaJobSettings", {PANEL_DIR}))
            ADD_FAILURE() << *error;
        else
            panel_ = dialog_.entries().front().panel;
        dialog_.restoreAll();
    }

    // Runs script lines against the dialog; answers what they wrote, or the
    // script's error after a faulty line.
    std::string run(const std::string& script) {
        std::ostringstream out;
        orv::ScriptRunner runner(dialog_, "script", script, out);
        if (!runner.run()) return out.str() + "ERROR " + runner.error() + "\n";
        return out.str();
    }
    std::string dump() { return run("dump OrvantaJobSettings\n"); }

    std::optional<std::string> setting(const std::string& key) {
        return dialog_.host().printSettings().value(key);
    }
    const orv::PrintSettings::Dictionary& settings() {
        return dialog_.host().printSettings().dictionary();
    }
    orv::PDEPanel& panel() { return *panel_; }
    orv::PrintDialog& dialog() { return dialog_; }
    const std::string& configHome() const { return config_.path(); }

  private:
    ScratchDirectory config_;
    orv::PrintDialog dialog_;
    orv::PDEPanel* panel_ = nullptr;
};

// The default access code a preferences folder holds, or "" without one.
inline std::string storedCode(const std::string& folder) {
    orv::PreferenceStore store(folder);
    if (store.synchronize()) return "";
    auto value = store.copyValue(orv::kDefaultAccessCodeKey);
    const auto* code = value ? std::get_if<std::string>(&*value) : nullptr;
    return code ? *code : "";
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
