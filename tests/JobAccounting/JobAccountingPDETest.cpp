// The job accounting panel in a dialog host: the PPD names it chooses, what
// restore, save and the last check before printing read and write, the
// summary and the redraw.
#include "Control.hpp"
#include "PanelRig.hpp"

namespace {

using namespace orv;

// Checks the panel by calling its methods directly: restore, then clicks or setters, then save or
// the last check before printing. PanelRig puts the print settings and the PPD into the host
// before it builds the panel, and results are read back from those settings, the controls or the
// list of shown alerts. The preferences folder, the alerts and the two chosen PPD names belong to
// the process. A new rig resets the first two, while the names carry over until a panel with a PPD
// replaces them.
const std::string kEnterIDAlert =
    "Invalid Account ID / Enter an account ID made of the digits 0 to 9.";
// shouldPrint shows this one and saveValuesAndReturnError the one above. They differ in the title,
// so a test can tell which check refused.
const std::string kCannotPrintAlert =
    "Cannot Use This Account ID / Enter an account ID made of the digits 0 to 9.";

// A PPD and the names that must come out of it. The test also decides from the row's name whether
// the choice can be marked, so renaming a row means changing that condition too.
struct PpdNameCase {
    const char* name;
    std::string ppd;
    std::string option;
    std::string choice;
};

TEST(JobAccountingPDE, ChoosesThePPDNamesAndSelectsThemOnSave) {
    // With both options present OxManagment wins. MG0000 is taken where OXManagement offers it;
    // otherwise the choice is MG00000000, even if the PPD lacks it. A PPD with neither option
    // yields the same names as the shipped one.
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
        PanelRig rig(c.ppd, {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "4711"}});
        // The names are in place once the rig is built, before any restore.
        EXPECT_EQ(glJobAccountingOptionName, c.option);
        EXPECT_EQ(glJobAccountingNonDefaultChoiceName, c.choice);
        // Brings On and 4711 into the panel, so that the save has a valid ID to accept.
        rig.panel->restoreValuesAndReturnError();
        ASSERT_TRUE(rig.panel->saveValuesAndReturnError());
        EXPECT_EQ(rig.setting("ManagementCodeValue"), "4711");
        EXPECT_EQ(rig.setting("OxJobAccountingState"), "On");
        // The host marks only what the PPD has; without the option nothing is selected.
        bool hasChoice = std::string(c.name) != "NeitherOption" &&
                         std::string(c.name) != "OXManagementWithAnotherChoice";
        // nullopt stands for a setting that is absent, as opposed to one saved as Default.
        EXPECT_EQ(rig.setting(c.option), hasChoice ? std::optional(c.choice) : std::nullopt);
    }
    // A dialog without a PPD keeps what an earlier panel of the process chose.
    PanelRig first(fixturePpd("oxmanagement-mg0000.ppd"));
    // This rig opens no PPD, so the names chosen for the first one survive. A PPD without either
    // option acts differently: NeitherOption above goes back to OxManagment and MG00000000.
    PanelRig noPpd("");
    EXPECT_EQ(glJobAccountingOptionName, "OXManagement");
    EXPECT_EQ(glJobAccountingNonDefaultChoiceName, "MG0000");
}

// The settings a dialog opens with, the state the panel must take from them, and whether a save
// straight afterwards goes through.
struct RestoreCase {
    const char* name;
    PrintSettings::Dictionary settings;
    bool on;
    std::string accountID;
    bool saveAccepted;
};

TEST(JobAccountingPDE, RestoresThenSavesWhatItRestored) {
    // A state other than exactly On restores as off, and a stored ID is then dropped: Off with 12
    // gives an empty ID. IDs are text, so 0012 keeps its zeros. 12a is restored unchanged and
    // refused at save, so restoring does not validate.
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
    // Before the view is loaded there are no controls to hold the values, so the panel itself must
    // keep the switch and the ID. With the view, the field has to follow the restore.
    for (bool withView : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withView ? " with the view" : " before the view"));
            PanelRig rig(std::string(SHIPPED_PPD), c.settings);
            if (withView) {
                ASSERT_NE(rig.panel->panelView(), nullptr);
            }
            EXPECT_TRUE(rig.panel->restoreValuesAndReturnError());
            EXPECT_EQ(rig.panel->isJobAccountingOn(), c.on);
            EXPECT_EQ(rig.panel->accountID(), c.accountID);
            if (withView) {
                auto* field = dynamic_cast<TextField*>(rig.panel->outletView("accountIDTextField"));
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->stringValue(), c.accountID);
                EXPECT_EQ(field->isEnabled(), c.on);
            }
            // Taken before the save so that a refused one can be shown to leave even the on/off
            // state alone.
            auto before = rig.host.printSettings().dictionary();
            EXPECT_EQ(rig.panel->saveValuesAndReturnError(), c.saveAccepted);
            if (!c.saveAccepted) {
                // The rig cleared earlier alerts, so this also proves that a refused save alerts
                // exactly once.
                EXPECT_EQ(PanelRig::alertTitles(), std::vector<std::string>{kEnterIDAlert});
                EXPECT_EQ(rig.host.printSettings().dictionary(), before) << "nothing written";
                continue;
            }
            EXPECT_EQ(rig.setting("OxJobAccountingState"), c.on ? "On" : "Off");
            // Saving with accounting off removes the key: the Off row starts with 12 and ends
            // without a code.
            EXPECT_EQ(rig.setting("ManagementCodeValue"),
                      c.on ? std::optional(c.accountID) : std::nullopt);
            EXPECT_EQ(rig.setting("OxManagment"), c.on ? "MG00000000" : "Default");
        }
    }
}

// Switching off hides the ID without forgetting it. The field empties and the saved settings lose
// the code, but the panel still holds 77 and shows it again after the second click.
TEST(JobAccountingPDE, SwitchedOffSavesOffWhateverWasTyped) {
    PanelRig rig(fixturePpd("oxmanagement-mg0000.ppd"),
                 {{"OxJobAccountingState", "On"}, {"ManagementCodeValue", "77"}});
    View* view = rig.panel->panelView();
    rig.panel->restoreValuesAndReturnError();
    auto* box = dynamic_cast<CheckBox*>(view->findView("jobAccountingCheckBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state(), 1);
    ASSERT_TRUE(box->performClick());
    auto* field = dynamic_cast<TextField*>(rig.panel->outletView("accountIDTextField"));
    EXPECT_EQ(field->stringValue(), "") << "the field shows nothing while off";
    EXPECT_FALSE(field->isEnabled());
    ASSERT_TRUE(rig.panel->saveValuesAndReturnError());
    EXPECT_EQ(rig.setting("OxJobAccountingState"), "Off");
    // The key was among the settings at the start, so the save must delete it, not just skip
    // writing it.
    EXPECT_FALSE(rig.host.printSettings().contains("ManagementCodeValue"));
    // This PPD uses OXManagement, so that is the option set back to Default.
    EXPECT_EQ(rig.setting("OXManagement"), "Default");
    EXPECT_EQ(rig.panel->summaryInfo(), (SummaryInfo{{"Account ID", "None"}}));

    // The ID typed before is still there when accounting is switched on again.
    ASSERT_TRUE(box->performClick());
    EXPECT_EQ(field->stringValue(), "77");
    EXPECT_EQ(rig.panel->summaryInfo(), (SummaryInfo{{"Account ID", "77"}}));
}

// Accounting is on without an ID, so the check refuses. Setting 31 is enough to pass with no save
// in between: the check goes by the ID held in the panel, not by the print settings, which still
// lack a code.
TEST(JobAccountingPDE, TheLastCheckReadsTheStoredIDAndAlertsOnce) {
    PanelRig rig(std::string(SHIPPED_PPD), {{"OxJobAccountingState", "On"}});
    rig.panel->restoreValuesAndReturnError();
    EXPECT_FALSE(rig.panel->shouldPrint());
    EXPECT_EQ(PanelRig::alertTitles(), std::vector<std::string>{kCannotPrintAlert});

    clearShownAlerts();
    rig.panel->setAccountID("31");
    rig.panel->setAccountID(std::nullopt);
    EXPECT_EQ(rig.panel->accountID(), "31") << "none leaves the ID";
    EXPECT_TRUE(rig.panel->shouldPrint());

    // With accounting off no ID is needed. Building this rig has cleared the alerts, so the last
    // expectation covers this panel's check.
    PanelRig off(std::string(SHIPPED_PPD));
    off.panel->restoreValuesAndReturnError();
    EXPECT_TRUE(off.panel->shouldPrint());
    EXPECT_TRUE(PanelRig::alertTitles().empty());
}

// Choosing needs both accounting switched on and at least one account. The list button needs
// neither, since it is the way to create the first account.
TEST(JobAccountingPDE, TheChooseButtonNeedsAccountsAndTheListButtonNever) {
    PanelRig rig(std::string(SHIPPED_PPD), {{"OxJobAccountingState", "On"}});
    View* view = rig.panel->panelView();
    rig.panel->restoreValuesAndReturnError();
    auto* choose = dynamic_cast<Control*>(view->findView("chooseButton"));
    auto* list = dynamic_cast<Control*>(view->findView("codeListButton"));
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_TRUE(list->isEnabled());

    // Another dialog stores a list; the next redraw reads it.
    CFPreferencesSetValue("OXManCodePDEPrefs",
                          PreferenceList{{{"CodeID", "5"}, {"DescriptionID", "Five"}}});
    ASSERT_TRUE(CFPreferencesSynchronize());
    // The panel was restored while no list was stored, so the account has to come from this call,
    // which reads the list again and then updates the button.
    rig.panel->willShow();
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_EQ(rig.panel->accountDataSource()->count(), 1);

    auto* box = dynamic_cast<CheckBox*>(view->findView("jobAccountingCheckBox"));
    // The account is still there, so the button now goes off because of the switch alone.
    box->performClick();
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_TRUE(list->isEnabled());
}

TEST(JobAccountingPDE, ASavedListIsReadBackInTheSameOrder) {
    PanelRig rig;
    rig.panel->populateDataSource();
    EXPECT_EQ(rig.panel->accountDataSource()->count(), 0) << "a missing list keeps the empty one";
    // The order is unsorted and must survive as it is. 007 and 7 are the same number but different
    // IDs, one description holds UTF-8 and quotes that JSON has to escape, and another is empty,
    // which the edit dialog would refuse but setEntries accepts.
    const std::vector<AccountEntry> entries = {
        {"100", "gamma"}, {"9", "Alpha"}, {"007", "Caf\xc3\xa9 \"Zur Post\""}, {"7", ""}};
    rig.panel->accountDataSource()->setEntries(entries);
    ASSERT_TRUE(rig.panel->savePreferences());

    // Another dialog of the user reads the file afresh.
    JobAccountingPDE other(rig.host, rig.bundle);
    // The second panel fills a data source of its own from the preferences, so the match below
    // cannot come from a shared list.
    other.populateDataSource();
    EXPECT_EQ(other.accountDataSource()->dataSource(), entries);
    EXPECT_TRUE(PanelRig::alertTitles().empty());
}

TEST(JobAccountingPDE, FrameSettings) {
    PanelRig rig;
    EXPECT_EQ(rig.panel->panelKind(), "com.orvanta.pde.OXAccountID.JobAccountingKind");
    EXPECT_EQ(rig.panel->panelName(), "Job Accounting");
    // OxManagment comes first, in line with the option that wins when a PPD has both.
    EXPECT_EQ(rig.panel->supportedPPDOptionKeys(),
              (std::vector<std::string>{"OxManagment", "OXManagement"}));
    EXPECT_TRUE(rig.panel->shouldHide());
    EXPECT_TRUE(rig.panel->hasShouldPrint());
}

} // namespace

namespace {

using namespace orv;

// A failed save must not lose the edited list. The panel keeps it and marks it unsaved; while the
// mark stands, redraws do not replace it from the store, and a later OK writes it although nothing
// was edited since.
TEST(JobAccountingPDE, AListThatCouldNotBeSavedStaysAndIsOfferedAgainOnOK) {
    PanelRig rig;
    rig.panel->panelView();
    // A folder that cannot be made: its parent is a file.
    std::filesystem::path blocker = std::filesystem::path(rig.prefs.path()) / "blocked";
    writeFile(blocker.string(), "");
    // Has to come after the rig is built, because its constructor points the preferences at its
    // own folder.
    setPreferencesFolder(blocker / "orvanta");

    const std::vector<AccountEntry> edited = {{"1", "One"}, {"2", "Two"}};
    rig.panel->setAccountDataSource(std::make_shared<AccountTableDataSource>());
    rig.panel->accountDataSource()->setEntries(edited);
    EXPECT_FALSE(rig.panel->savePreferences());
    ASSERT_EQ(shownAlerts().size(), 1u);
    EXPECT_EQ(shownAlerts()[0].title, "The Account List Could Not Be Saved");
    // The alert passes on the system's own reason for the failure, here that a parent in the path
    // is a plain file.
    EXPECT_NE(shownAlerts()[0].message.find("Not a directory"), std::string::npos)
        << shownAlerts()[0].message;
    EXPECT_TRUE(rig.panel->holdsUnsavedAccountList());

    // Redraws keep the edited list rather than reading the store again.
    rig.panel->populateDataSource();
    rig.panel->updateUI();
    EXPECT_EQ(rig.panel->accountDataSource()->dataSource(), edited);

    // Once the folder can be made, OK in the list window saves it, unchanged as it is.
    std::filesystem::remove(blocker);
    // Makes the parent alone; the orvanta folder inside it is left for the save to create.
    std::filesystem::create_directory(blocker);
    IDListWindow& list = rig.panel->idListWindowController();
    // The window works on a copy, so its edits stay apart from the panel's list until OK.
    list.setTableDataSource(rig.panel->accountDataSource()->copyWithZone());
    Button ok;
    // The same tag that the OK button of the list window carries in a dump.
    ok.setTag(1);
    list.okAction(ok);
    EXPECT_FALSE(rig.panel->holdsUnsavedAccountList());
    // Still the one alert from the failed save, so the second save raised none.
    EXPECT_EQ(shownAlerts().size(), 1u);
    // A separate store reads the file afresh, so the check rests on what was written and not on
    // values the process still holds.
    PreferenceStore reader(blocker / "orvanta");
    ASSERT_EQ(reader.synchronize(), std::nullopt);
    EXPECT_EQ(reader.copyValue("OXManCodePDEPrefs"),
              PreferenceValue(PreferenceList{{{"CodeID", "1"}, {"DescriptionID", "One"}},
                                             {{"CodeID", "2"}, {"DescriptionID", "Two"}}}));
}

} // namespace
