// The job accounting panel in a dialog host: the PPD names it chooses, what
// restore, save and the last check before printing read and write, the
// summary and the redraw.
#include "Alert.hpp"
#include "Control.hpp"
#include "JobAccountingDialog.hpp"
#include "Preferences.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace orv;

// The tests compare alerts as "title / message" strings in a list of one, so a second alert fails
// them as much as a wrong text. This one belongs to a refused save.
const std::string kEnterIDAlert =
    "Invalid Account ID / Enter an account ID made of the digits 0 to 9.";
// The message is the same as for a refused save; the title alone tells that the check before
// printing raised it.
const std::string kCannotPrintAlert =
    "Cannot Use This Account ID / Enter an account ID made of the digits 0 to 9.";

// The option and choice are what the panel library's two globals must hold once a panel has been
// made for the PPD.
struct PpdNameCase {
    const char* name;
    std::string ppd;
    std::string option;
    std::string choice;
};

// The names are process-wide globals, so each dialog of the loop chooses afresh over what the one
// before it left.
TEST(JobAccountingPDE, ChoosesThePPDNamesAndSelectsThemOnSave) {
    // With both options in the PPD, OxManagment wins. MG0000 is taken only when OXManagement
    // offers it; otherwise the choice is MG00000000, even where the PPD has no such choice.
    const PpdNameCase cases[] = {
        {"ShippedOxManagment", SHIPPED_PPD, "OxManagment", "MG00000000"},
        {"BothOptionsTakeOxManagment", fixturePpd("both.ppd"), "OxManagment", "MG00000000"},
        {"OXManagementWithMG0000", fixturePpd("oxmanagement-mg0000.ppd"), "OXManagement", "MG0000"},
        {"OXManagementWithAnotherChoice", fixturePpd("oxmanagement-other-choice.ppd"),
         "OXManagement", "MG00000000"},
        {"NeitherOption", fixturePpd("no-accounting.ppd"), "OxManagment", "MG00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accounting must be on with an ID of digits: off would save "Default", and without a
        // valid ID the save would be refused before it selected anything.
        JobAccountingDialog rig(c.ppd,
                                {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "4711"}});
        // Read before the restore, which shows that making the panel is enough to choose the
        // names.
        EXPECT_EQ(glJobAccountingOptionName, c.option);
        EXPECT_EQ(glJobAccountingNonDefaultChoiceName, c.choice);
        rig.pde().restoreValuesAndReturnError();
        ASSERT_TRUE(rig.pde().saveValuesAndReturnError());
        EXPECT_EQ(rig.setting("ManagementCodeValue"), "4711");
        EXPECT_EQ(rig.setting("OxJobAccountingState"), "On");
        // The host marks only what the PPD has; without the option nothing is selected.
        bool hasChoice = std::string(c.name) != "NeitherOption" &&
                         std::string(c.name) != "OXManagementWithAnotherChoice";
        EXPECT_EQ(rig.setting(c.option), hasChoice ? std::optional(c.choice) : std::nullopt);
    }
    // A dialog without a PPD keeps what an earlier panel of the process chose.
    JobAccountingDialog first(fixturePpd("oxmanagement-mg0000.ppd"));
    // The fixture's names differ from the pair used for a PPD with neither option, so finding them
    // unchanged proves that the second panel did not fall back to that pair.
    JobAccountingDialog noPpd("");
    EXPECT_EQ(glJobAccountingOptionName, "OXManagement");
    EXPECT_EQ(glJobAccountingNonDefaultChoiceName, "MG0000");
}

// The on state and the ID are what the panel must hold after the restore; saveAccepted is what the
// save that follows must return.
struct RestoreCase {
    const char* name;
    test::Settings settings;
    bool on;
    std::string accountID;
    bool saveAccepted;
};

TEST(JobAccountingPDE, RestoresThenSavesWhatItRestored) {
    // The ID is text, so "0012" keeps its zeros. A stored ID counts only with the exact value
    // "On": with "Off" or "on" the 12 is dropped at the restore, and the save is accepted with no
    // ID.
    const RestoreCase cases[] = {
        {"NothingStored", {}, false, "", true},
        {"Off", {{"OxJobAccountingState", "Off"}, {"ManagementCodeValue", "12"}}, false, "", true},
        {"OnIsExact",
         {{"OxJobAccountingState", "on"}, {"ManagementCodeValue", "12"}},
         false,
         "",
         true},
        {"OnWithID",
         {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "0012"}},
         true,
         "0012",
         true},
        {"OnWithoutID", {{"OxJobAccountingState", "On"}}, true, "", false},
        // Only typing is limited to eight digits.
        {"NineDigits",
         {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "123456789"}},
         true,
         "123456789",
         true},
        {"NotDigits",
         {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "12a"}},
         true,
         "12a",
         false},
    };
    // Each case runs twice, because a restore must work both with no controls made yet and with
    // controls that already exist and have to be brought up to date.
    for (bool withView : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withView ? " with the view" : " before the view"));
            JobAccountingDialog rig(std::string(SHIPPED_PPD), c.settings);
            if (withView) {
                ASSERT_NE(rig.pde().panelView(), nullptr);
            }
            EXPECT_TRUE(rig.pde().restoreValuesAndReturnError());
            EXPECT_EQ(rig.pde().isJobAccountingOn(), c.on);
            EXPECT_EQ(rig.pde().accountID(), c.accountID);
            if (withView) {
                // The cast gives null when the outlet is missing or is another kind of control, so
                // the check has to come before the field is used.
                auto* field = dynamic_cast<TextField*>(rig.pde().outletView("accountIDTextField"));
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->stringValue(), c.accountID);
                EXPECT_EQ(field->isEnabled(), c.on);
            }
            // A copy taken after the restore, so the comparison below covers the save alone.
            auto before = rig.host().printSettings().dictionary();
            EXPECT_EQ(rig.pde().saveValuesAndReturnError(), c.saveAccepted);
            // A refused save must leave the settings as they were, not half written. The checks
            // further down hold for accepted saves only, hence the continue.
            if (!c.saveAccepted) {
                EXPECT_EQ(JobAccountingDialog::alerts(), std::vector<std::string>{kEnterIDAlert});
                EXPECT_EQ(rig.host().printSettings().dictionary(), before) << "nothing written";
                continue;
            }
            EXPECT_EQ(rig.setting("OxJobAccountingState"), c.on ? "On" : "Off");
            // Off removes the key instead of storing an empty ID: the "Off" case starts with 12
            // stored and ends with no value.
            EXPECT_EQ(rig.setting("ManagementCodeValue"),
                      c.on ? std::optional(c.accountID) : std::nullopt);
            // The PPD option is written in both states, so that switching off replaces a choice
            // selected earlier.
            EXPECT_EQ(rig.setting("OxManagment"), c.on ? "MG00000000" : "Default");
        }
    }
}

// Follows one ID, 77, through off and on again: the field, the saved settings and the summary lose
// it, but the panel does not.
TEST(JobAccountingPDE, SwitchedOffSavesOffWhateverWasTyped) {
    JobAccountingDialog rig(fixturePpd("oxmanagement-mg0000.ppd"),
                            {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "77"}});
    rig.pde().panelView(); // made before the restore
    rig.pde().restoreValuesAndReturnError();
    CheckBox& box = rig.box("jobAccountingCheckBox");
    EXPECT_EQ(box.state(), 1);
    // The click goes through the check box's own action, as a user's would, and not through a
    // setter of the panel.
    ASSERT_TRUE(box.performClick());
    auto* field = dynamic_cast<TextField*>(rig.pde().outletView("accountIDTextField"));
    EXPECT_EQ(field->stringValue(), "") << "the field shows nothing while off";
    EXPECT_FALSE(field->isEnabled());
    ASSERT_TRUE(rig.pde().saveValuesAndReturnError());
    EXPECT_EQ(rig.setting("OxJobAccountingState"), "Off");
    // Asks for the key itself, since an empty value would also be wrong here.
    EXPECT_FALSE(rig.host().printSettings().contains("ManagementCodeValue"));
    EXPECT_EQ(rig.setting("OXManagement"), "Default");
    EXPECT_EQ(rig.pde().summaryInfo(), (SummaryInfo{{"Account ID", "None"}}));

    // The ID typed before is still there when accounting is switched on again.
    ASSERT_TRUE(box.performClick());
    // The save above removed 77 from the settings and the field was emptied, so it can only come
    // back from what the panel kept.
    EXPECT_EQ(field->stringValue(), "77");
    EXPECT_EQ(rig.pde().summaryInfo(), (SummaryInfo{{"Account ID", "77"}}));
}

// On without an ID must stop the print, on with an ID must not, and off needs no ID.
TEST(JobAccountingPDE, TheLastCheckReadsTheStoredIDAndAlertsOnce) {
    JobAccountingDialog rig(std::string(SHIPPED_PPD), {{"OxJobAccountingState", "On"}});
    rig.pde().restoreValuesAndReturnError();
    EXPECT_FALSE(rig.pde().shouldPrint());
    EXPECT_EQ(JobAccountingDialog::alerts(), std::vector<std::string>{kCannotPrintAlert});

    // Drops the alert of the refused check, so that it does not count among those of the accepted
    // ones.
    clearShownAlerts();
    rig.pde().setAccountID("31");
    // No value is not the same as an empty ID: it changes nothing, so 31 still passes the check.
    rig.pde().setAccountID(std::nullopt);
    EXPECT_EQ(rig.pde().accountID(), "31") << "none leaves the ID";
    EXPECT_TRUE(rig.pde().shouldPrint());

    JobAccountingDialog off(std::string(SHIPPED_PPD));
    off.pde().restoreValuesAndReturnError();
    EXPECT_TRUE(off.pde().shouldPrint());
    EXPECT_TRUE(JobAccountingDialog::alerts().empty());
}

// The choose button needs two things at once, accounting on and at least one account in the list.
// The test adds the account first and then takes accounting away.
TEST(JobAccountingPDE, TheChooseButtonNeedsAccountsAndTheListButtonNever) {
    JobAccountingDialog rig(std::string(SHIPPED_PPD), {{"OxJobAccountingState", "On"}});
    rig.pde().panelView(); // made before the restore
    rig.pde().restoreValuesAndReturnError();
    auto& choose = rig.as<Control>("chooseButton");
    auto& list = rig.as<Control>("codeListButton");
    EXPECT_FALSE(choose.isEnabled());
    EXPECT_TRUE(list.isEnabled());

    // Another dialog stores a list; the next redraw reads it.
    CFPreferencesSetValue("OXManCodePDEPrefs",
                          PreferenceList{{{"CodeID", "5"}, {"DescriptionID", "Five"}}});
    ASSERT_TRUE(CFPreferencesSynchronize());
    // The panel still holds the empty list until this call, which reads the store again and then
    // sets the buttons.
    rig.pde().willShow();
    EXPECT_TRUE(choose.isEnabled());
    EXPECT_EQ(rig.pde().accountDataSource()->count(), 1);

    // The list keeps its one account, so accounting being off is what disables the button now.
    rig.box("jobAccountingCheckBox").performClick();
    EXPECT_FALSE(choose.isEnabled());
    EXPECT_TRUE(list.isEnabled());
}

TEST(JobAccountingPDE, ASavedListIsReadBackInTheSameOrder) {
    JobAccountingDialog rig;
    rig.pde().populateDataSource();
    EXPECT_EQ(rig.pde().accountDataSource()->count(), 0) << "a missing list keeps the empty one";
    // The entries are in ascending order neither by ID nor by name, so sorting would show. 007 and
    // 7 must stay two accounts, and the accented letter, the quotes and the empty name must
    // survive the file.
    const std::vector<AccountEntry> entries = {
        {"100", "gamma"}, {"9", "Alpha"}, {"007", "Caf\xc3\xa9 \"Zur Post\""}, {"7", ""}};
    rig.pde().accountDataSource()->setEntries(entries);
    ASSERT_TRUE(rig.pde().savePreferences());

    // Another dialog of the user reads the file afresh.
    JobAccountingPDE other(rig.host(), rig.bundle);
    other.populateDataSource();
    EXPECT_EQ(other.accountDataSource()->dataSource(), entries);
    EXPECT_TRUE(JobAccountingDialog::alerts().empty());
}

TEST(JobAccountingPDE, FrameSettings) {
    JobAccountingDialog rig;
    EXPECT_EQ(rig.pde().panelKind(), "com.orvanta.pde.OXAccountID.JobAccountingKind");
    EXPECT_EQ(rig.pde().panelName(), "Job Accounting");
    // Both spellings are reported, whichever one the PPD has and the panel chose.
    EXPECT_EQ(rig.pde().supportedPPDOptionKeys(),
              (std::vector<std::string>{"OxManagment", "OXManagement"}));
    EXPECT_TRUE(rig.pde().shouldHide());
    EXPECT_TRUE(rig.pde().hasShouldPrint());
}

} // namespace

namespace {

using namespace orv;

// A failed save marks the list as unsaved. While the mark stands, redraws leave the list alone and
// OK in the list window saves even without a change; a successful save takes the mark away.
TEST(JobAccountingPDE, AListThatCouldNotBeSavedStaysAndIsOfferedAgainOnOK) {
    JobAccountingDialog rig;
    rig.pde().panelView();
    // A folder that cannot be made: its parent is a file.
    std::filesystem::create_directories(rig.preferencesFolder());
    std::filesystem::path blocker = std::filesystem::path(rig.preferencesFolder()) / "blocked";
    writeFile(blocker.string(), "");
    // Set only after the dialog is made, as the blocker lies inside the folder the dialog was
    // given.
    setPreferencesFolder(blocker / "orvanta");

    const std::vector<AccountEntry> edited = {{"1", "One"}, {"2", "Two"}};
    rig.pde().setAccountDataSource(std::make_shared<AccountTableDataSource>());
    rig.pde().accountDataSource()->setEntries(edited);
    EXPECT_FALSE(rig.pde().savePreferences());
    ASSERT_EQ(shownAlerts().size(), 1u);
    EXPECT_EQ(shownAlerts()[0].title, "The Account List Could Not Be Saved");
    // The alert passes on the system's own reason for the failure, here that a part of the path is
    // a file.
    EXPECT_NE(shownAlerts()[0].message.find("Not a directory"), std::string::npos)
        << shownAlerts()[0].message;
    EXPECT_TRUE(rig.pde().holdsUnsavedAccountList());

    // Redraws keep the edited list rather than reading the store again.
    rig.pde().populateDataSource();
    rig.pde().updateUI();
    EXPECT_EQ(rig.pde().accountDataSource()->dataSource(), edited);

    // Once the folder can be made, OK in the list window saves it, unchanged as it is.
    std::filesystem::remove(blocker);
    // Only the parent is made; the "orvanta" folder below it is left for the save to create.
    std::filesystem::create_directory(blocker);
    IDListWindow& list = rig.pde().idListWindowController();
    // The window gets a copy with the same entries, so the save cannot come from a difference
    // between the two lists.
    list.setTableDataSource(rig.pde().accountDataSource()->copyWithZone());
    Button ok;
    ok.setTag(1);
    list.okAction(ok);
    EXPECT_FALSE(rig.pde().holdsUnsavedAccountList());
    // Still the one alert from the failed save: the successful one adds none.
    EXPECT_EQ(shownAlerts().size(), 1u);
    // A store of its own reads the file from disk, so the check does not rest on values this
    // process still holds in memory.
    PreferenceStore reader(blocker / "orvanta");
    ASSERT_EQ(reader.synchronize(), std::nullopt);
    EXPECT_EQ(reader.copyValue("OXManCodePDEPrefs"),
              PreferenceValue(PreferenceList{{{"CodeID", "1"}, {"DescriptionID", "One"}},
                                             {{"CodeID", "2"}, {"DescriptionID", "Two"}}}));
}

} // namespace
