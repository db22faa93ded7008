// A choice the host refuses ends the save there, names the setting in an
// alert and refuses the save, so the job never prints with the watermark on
// but with earlier parameters.
#include "Alert.hpp"
#include "ControlDriver.hpp"
#include "DialogHost.hpp"
#include "PanelDeliverable.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

const std::string kWatermarkPPD = FIXTURES_DIR "/watermark.ppd";

// The real host, refusing every choice of one option.
class RefusingHost : public DialogHost {
  public:
    std::string refusedOption;
    // Options in the order the panel handed them over, held as copies so they outlive the views
    // passed in.
    std::vector<std::string> asked;

    bool willChangePPDOptionKeyValuePpdChoice(std::string_view option,
                                              std::string_view choice) override {
        // Recorded before the refusal check, so the refused option is itself the last entry the
        // tests expect.
        asked.emplace_back(option);
        if (option == refusedOption) return false;
        return DialogHost::willChangePPDOptionKeyValuePpdChoice(option, choice);
    }
};

struct Panel {
    // Declared before the deliverable because members are destroyed in reverse order: the host the
    // panel was given by reference outlives the plugin.
    RefusingHost host;
    std::unique_ptr<PanelDeliverable> deliverable;
    PDEPanel* panel = nullptr;

    explicit Panel(const std::string& refused) {
        host.refusedOption = refused;
        EXPECT_EQ(host.openPPD(kWatermarkPPD), std::nullopt);
        std::string error;
        deliverable = PanelDeliverable::load("OXWatermark", {PANEL_DIR}, error);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load throws before the null pointer is used.
        if (!deliverable) throw std::runtime_error(error);
        panel = deliverable->plugin()
                    .PDEPanelsForTypeWithHostInfo(kPrintDialogPDEType, host)
                    ->front()
                    .get();
        panel->restoreValuesAndReturnError();
        panel->willShow();
        // Drops anything raised while restoring and showing, so that the tests count only alerts
        // from the save.
        clearShownAlerts();
    }
    View& control(const char* name) { return *panel->panelView()->findView(name); }
};

// The order matters as well as the names: the test compares a prefix of this list with what the
// host was asked.
const std::vector<std::string> kSaveOrder = {"WmText", "WmFont",        "WmColor",
                                             "WmType", "WmAngle",       "WmSize",
                                             "WmFlag", "WmTransparent", "WmIntensity"};

TEST(RefusedChoice, StopsTheSaveWithAnAlertNamingTheSetting) {
    // The option's text and the text of the choice the panel handed over.
    const std::map<std::string, std::pair<std::string, std::string>> named = {
        {"WmText", {"Watermark Text", "CONFIDENTIAL"}},
        {"WmFont", {"Watermark Font", "Helvetica Bold"}},
        {"WmColor", {"Watermark Colour", "Black"}},
        {"WmType", {"Watermark Style", "Filled"}},
        {"WmAngle", {"Watermark Angle", "0 degrees"}},
        {"WmSize", {"Watermark Size", "72 pt"}},
        {"WmFlag", {"Watermark Placement", "Once, Centred"}},
        {"WmTransparent", {"Watermark Transparency", "Transparent"}},
        {"WmIntensity", {"Watermark Intensity", "Medium"}},
    };
    for (std::size_t i = 0; i < kSaveOrder.size(); ++i) {
        const std::string& refused = kSaveOrder[i];
        SCOPED_TRACE(refused);
        // A fresh host and panel for each refusal keep the asked list, print settings and alerts
        // of one round out of the next.
        Panel p(refused);
        // Without the tick the save would hand over only WmFlag, as the last test shows, and the
        // other refusals would never happen.
        ASSERT_EQ(drive::tick(p.control("WatermarkCheckBox"), true), std::nullopt);
        EXPECT_FALSE(p.panel->saveValuesAndReturnError());

        // Handed over in order up to the refused one; nothing after it.
        EXPECT_EQ(p.host.asked,
                  std::vector<std::string>(kSaveOrder.begin(), kSaveOrder.begin() + i + 1));
        // Starts at the refused option itself, which must not be stored either. Refusing WmColor,
        // at index 2, means three options asked and WmColor through WmIntensity absent from the
        // settings.
        for (std::size_t later = i; later < kSaveOrder.size(); ++later)
            EXPECT_FALSE(p.host.printSettings().contains(kSaveOrder[later])) << kSaveOrder[later];

        // Stops here on a wrong count, since reading the first record of an empty list would be
        // out of range.
        ASSERT_EQ(shownAlerts().size(), 1u);
        const AlertRecord& alert = shownAlerts()[0];
        const auto& [option, choice] = named.at(refused);
        EXPECT_EQ(alert.title, "Watermark Setting Not Available");
        EXPECT_EQ(alert.message, "The printer cannot use " + option + " \"" + choice +
                                     "\" with the other print settings. Choose another " + option +
                                     ", or change the setting it conflicts with.");
        EXPECT_EQ(alert.button, "OK");
    }
}

// The box is left unticked, so the placement is the one option still handed over. Its refusal must
// neither fail the save nor raise an alert, and the state is still written as Off.
TEST(RefusedChoice, WithTheWatermarkOffARefusedPlacementDoesNotStopThePrint) {
    Panel p("WmFlag");
    EXPECT_TRUE(p.panel->saveValuesAndReturnError());
    EXPECT_EQ(p.host.asked, std::vector<std::string>{"WmFlag"});
    EXPECT_EQ(p.host.printSettings().value("OxWatermarkState"), "Off");
    EXPECT_TRUE(shownAlerts().empty());
}

} // namespace
