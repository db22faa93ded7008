#pragma once

// The job settings deliverable in a dialog of its own (the shared panel
// dialog), and what the suite's fixtures and readers share.
#include "Alert.hpp"
#include "DefaultAccessCode.hpp"
#include "PanelDialog.hpp"
#include "Preferences.hpp"

#include <gtest/gtest.h>
#include <string>

inline const std::string kShippedPpd = SOURCE_DIR "/ppd/orvanta-pell.ppd";
inline const std::string kOrderPpd = FIXTURES_DIR "/order.ppd";
inline const std::string kConstrainedPpd = FIXTURES_DIR "/constrained.ppd";
inline const std::string kNoJobStoragePpd = SOURCE_DIR "/tests/panel-common/fixtures/ab.ppd";

inline const std::string kJobSettingsDeliverable = "OrvantaJobSettings";

using orv::test::Settings;

class JobSettingsDialog : public orv::test::PanelDialog {
  public:
    // The built deliverable, restored from the settings as the host does it
    // when the dialog opens; a private preferences folder unless one is given.
    explicit JobSettingsDialog(const std::string& ppd, const Settings& settings = {},
                               const std::string& preferencesFolder = "")
        : PanelDialog(kJobSettingsDeliverable, PANEL_DIR, {ppd, settings, preferencesFolder}) {
        restore();
    }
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
