#pragma once

// One job accounting panel in a dialog host of its own, in this process: the
// real libcups PPD, the deliverable's string table and layouts, and a private
// preferences folder.
#include "Alert.hpp"
#include "DialogHost.hpp"
#include "JobAccountingLayout.hpp"
#include "JobAccountingPDE.hpp"
#include "Preferences.hpp"
#include "RunProgram.hpp"

#include <gtest/gtest.h>
#include <memory>

inline std::string fixturePpd(const std::string& name) {
    return std::string(JOBACCOUNTING_FIXTURES_DIR) + "/" + name;
}

struct PanelRig {
    ScratchDirectory prefs;
    orv::Bundle bundle{"OXAccountID", JOBACCOUNTING_BUNDLE_DIR};
    orv::DialogHost host;
    std::unique_ptr<orv::JobAccountingPDE> panel;

    // An empty PPD path gives a dialog without a PPD.
    explicit PanelRig(const std::string& ppd = std::string(SHIPPED_PPD),
                      orv::PrintSettings::Dictionary settings = {}) {
        orv::setPreferencesFolder(prefs.path());
        orv::clearShownAlerts();
        orv::registerJobAccountingLayouts(bundle);
        for (const auto& [key, value] : settings)
            host.printSettings().setValue(key, value);
        if (!ppd.empty()) {
            auto error = host.openPPD(ppd);
            EXPECT_FALSE(error) << *error;
        }
        panel = std::make_unique<orv::JobAccountingPDE>(host, bundle);
    }
    ~PanelRig() {
        panel.reset();
        orv::clearShownAlerts();
    }

    std::optional<std::string> setting(std::string_view key) {
        return host.printSettings().value(key);
    }
    // The titles of the alerts shown, in order.
    static std::vector<std::string> alertTitles() {
        std::vector<std::string> titles;
        for (const auto& alert : orv::shownAlerts())
            titles.push_back(alert.title + " / " + alert.message);
        return titles;
    }
};
