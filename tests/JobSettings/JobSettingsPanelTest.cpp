// The job settings panel in the dialog host: the feature menu from the PPD,
// restore and save, the switching rules, validation, the last check before
// printing and the summary.
#include "JobSettingsDialog.hpp"

namespace {

using orv::AlertRecord;

// Tests compare this with the whole record from orv::shownAlerts(), so a change to the panel's
// title, message or button text has to be made here too.
const AlertRecord kAccessCodeAlert = {
    .title = "Invalid Access Code",
    .message = "Please enter an access code of exactly four digits (0 to 9).",
    .button = "OK"};
// When both entries are bad, this record is expected ahead of kAccessCodeAlert; see
// ShowsBothAlertsJobNameFirstAndRefuses.
const AlertRecord kJobNameAlert = {
    .title = "Missing Job Name",
    .message = "Please enter a job name, or choose to use the document name.",
    .button = "OK"};

// The order is part of the expected results: savedKeys() prints the keys in this sequence, and the
// literals it is compared with, like those built by keysWithNoCode(), spell out the same sequence.
// Adding or moving a key means changing them as well.
const char* const kPanelKeys[] = {"OxJobSettingsEnabled", "ZRCollate",      "AccessCodeValue",
                                  "JobNameValue",         "BoxNumberValue", "BoxPasswordValue",
                                  "OxCustomBoxPromptFlag"};

// The seven keys as the host holds them; "-" for a missing key.
std::string savedKeys(JobSettingsDialog& dialog) {
    std::string text;
    for (const char* key : kPanelKeys) {
        // A key that was never written prints as a bare -, a key cleared to the empty string as
        // "". The tests rely on that difference to tell "left alone" from "cleared".
        auto value = dialog.setting(key);
        // The space also follows the last key, which is why the expected literals end in a blank
        // before their closing quote.
        text += std::string(key) + "=" + (value ? "\"" + *value + "\"" : "-") + " ";
    }
    return text;
}

// The items text ends with the closing bracket of the dumped list, so an extra item after the last
// expected one makes the match fail.
struct MenuCase {
    const char* name;
    std::string ppd;
    std::string items;
};

TEST(JobSettingsMenu, ListsThePPDsFunctionsInThePanelsOrderWithExactKeywords) {
    // In the second case nine PPD keywords shrink to seven items: two are dropped, PrnDef becomes
    // the leading "Off (Print Normally)", and VMBUser01 comes out before VMBUser10 although the
    // PPD has them the other way round.
    const MenuCase cases[] = {
        {"ShippedPpd", kShippedPpd,
         R"x(items=["Off (Print Normally)", "Quick Copy", "Proof and Hold", "Stored Job", )x"
         R"x("Private Print", "Custom Box"])x"},
        // PPD order CustomBox, Bogus, PrivatePrint, jobstorage, VMBUser10, VMBUser01,
        // PrnDef, Temp0, QuickCopy: the unknown keyword and the one in the wrong case
        // (which libcups alone would find) are left out.
        {"OutOfOrderPpd", kOrderPpd,
         R"x(items=["Off (Print Normally)", "Temporary Job (keep until printed)", "Mail Box 1", )x"
         R"x("Mail Box 10", "Quick Copy", "Private Print", "Custom Box"])x"},
        {"PpdWithoutJobStorage", kNoJobStoragePpd, "items=[]"},
        {"NoPpd", "", "items=[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(c.ppd);
        std::string out = dialog.run("show OrvantaJobSettings\ndump\n");
        // No settings are passed in, so job storage is off and the menu is disabled in each case,
        // even when it is empty. The selected index is left out of the comparison by matching the
        // text before and after it separately.
        EXPECT_TRUE(contains(out, "popup featuresPopUpButton \"Function:\" selected=") &&
                    contains(out, c.items + " disabled\n"))
            << out;
    }
}

TEST(JobSettingsMenu, WithoutAFunctionMenuThePanelStillSavesEveryKey) {
    // Both keys are stored although there is no PPD to offer the function, so the panel starts
    // from a choice that its own menu cannot show.
    JobSettingsDialog dialog("", {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "PrivatePrint"}});
    std::string out = dialog.run("show OrvantaJobSettings\nsave\n");
    // The host's refusal of ZRCollate does not fail the save. The fallback writes empty strings
    // for the code, box number and box password, while the job name, which was not stored, stays
    // missing.
    EXPECT_TRUE(contains(out, "save: accepted")) << out;
    // The redraw found no menu item for the function and fell back.
    EXPECT_EQ(savedKeys(dialog),
              R"(OxJobSettingsEnabled="On" ZRCollate="PrivatePrint" AccessCodeValue="" )"
              R"(JobNameValue=- BoxNumberValue="" BoxPasswordValue="" )"
              R"(OxCustomBoxPromptFlag="Off" )")
        << "without a PPD the host refuses the choice and keeps its old value";
}

// The saved text is what savedKeys() must give after a save with no edits in between. An empty
// shown list is allowed; then the saved keys alone decide the case.
struct RestoreCase {
    const char* name;
    Settings settings;
    std::string saved;
    std::vector<std::string> shown; // dump fragments after the restore
};

TEST(JobSettingsRestore, ReadsThePanelFromTheSettingsAndSavesItBack) {
    // Two patterns run through the expected keys. With the switch on, a key missing from the
    // settings stays missing after the save, except that the prompt flag is written as "Off" and a
    // missing function as "PrnDef". With it off, the entries are cleared: in the first case "on"
    // does not equal "On", so the stored 1234 and Q3 both end as "". Codes and box numbers are
    // text, so 0042 and 0012 keep their leading zeros.
    const RestoreCase cases[] = {
        {"OnInLowerCaseIsOff",
         {{"OxJobSettingsEnabled", "on"},
          {"ZRCollate", "PrivatePrint"},
          {"AccessCodeValue", "1234"},
          {"JobNameValue", "Q3"}},
         R"(OxJobSettingsEnabled="Off" ZRCollate="PrnDef" AccessCodeValue="" JobNameValue="" )"
         R"(BoxNumberValue="" BoxPasswordValue="" OxCustomBoxPromptFlag="Off" )",
         {"checkbox jobStorageCheckBox \"Use job storage\" state=0"}},
        {"PrivatePrintWithItsCode",
         {{"OxJobSettingsEnabled", "On"},
          {"ZRCollate", "PrivatePrint"},
          {"AccessCodeValue", "0042"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="PrivatePrint" AccessCodeValue="0042" )"
         R"(JobNameValue=- BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )",
         {"checkbox accessCodeCheckBox \"Access code:\" state=1 disabled",
          "textfield accessCodeTextField text=\"****\" enabled"}},
        // Choosing Private Print by hand would switch the code on; a restore
        // takes the stored state, which has no code.
        {"PrivatePrintWithoutACode",
         {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "PrivatePrint"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="PrivatePrint" AccessCodeValue=- JobNameValue=- )"
         R"(BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )",
         {"checkbox accessCodeCheckBox \"Access code:\" state=0",
          "textfield accessCodeTextField text=\"\" disabled"}},
        {"EmptyJobNameIsOff",
         {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "ProofHold"}, {"JobNameValue", ""}},
         R"(OxJobSettingsEnabled="On" ZRCollate="ProofHold" AccessCodeValue=- JobNameValue="" )"
         R"(BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )",
         {"radio jobNameRadioButtons selected=0,0", "textfield customJobNameTextField text=\"\" "
                                                    "disabled"}},
        {"JobNameIsOn",
         {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "QuickCopy"}, {"JobNameValue", "Q3 plan"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="QuickCopy" AccessCodeValue=- )"
         R"(JobNameValue="Q3 plan" BoxNumberValue=- BoxPasswordValue=- )"
         R"(OxCustomBoxPromptFlag="Off" )",
         {"radio jobNameRadioButtons selected=1,0",
          "textfield customJobNameTextField text=\"Q3 plan\" enabled"}},
        {"OnWithoutAFunctionPrintsNormally",
         {{"OxJobSettingsEnabled", "On"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="PrnDef" AccessCodeValue=- JobNameValue=- )"
         R"(BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )",
         {"popup featuresPopUpButton \"Function:\" selected=0"}},
        {"CustomBoxWithPromptAndNumber",
         {{"OxJobSettingsEnabled", "On"},
          {"ZRCollate", "CustomBox"},
          {"BoxNumberValue", "0012"},
          {"BoxPasswordValue", "pw"},
          {"OxCustomBoxPromptFlag", "On"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="CustomBox" AccessCodeValue=- JobNameValue=- )"
         R"(BoxNumberValue="0012" BoxPasswordValue="pw" OxCustomBoxPromptFlag="On" )",
         {"box customBoxSettingsView size=500x190 borderless\n", "view pdeView size=500x190"}},
        {"PromptFlagInLowerCaseIsOff",
         {{"OxJobSettingsEnabled", "On"},
          {"ZRCollate", "CustomBox"},
          {"BoxNumberValue", "3"},
          {"OxCustomBoxPromptFlag", "on"}},
         R"(OxJobSettingsEnabled="On" ZRCollate="CustomBox" AccessCodeValue=- JobNameValue=- )"
         R"(BoxNumberValue="3" BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(kShippedPpd, c.settings);
        // The dump is taken before the save, so the fragments describe the restored state and not
        // something the save changed.
        std::string shown = dialog.run("show OrvantaJobSettings\ndump\n");
        for (const auto& fragment : c.shown)
            EXPECT_TRUE(contains(shown, fragment)) << fragment << "\n" << shown;
        // A second script on the same dialog carries on with the panel as the first one left it.
        EXPECT_TRUE(contains(dialog.run("save\n"), "save: accepted"));
        EXPECT_EQ(savedKeys(dialog), c.saved);
    }
}

TEST(JobSettingsRestore, AnInvalidRestoredCodeStopsTheSaveWithTheAlertAndWritesNothing) {
    // The code has the right length, four characters, and fails only because of the letter.
    const Settings stored = {
        {"OxJobSettingsEnabled", "On"}, {"ZRCollate", "PrivatePrint"}, {"AccessCodeValue", "12a4"}};
    JobSettingsDialog dialog(kShippedPpd, stored);
    // There is no show in this script: the check has to work on the entries as restored, without
    // the user having opened the panel.
    std::string out = dialog.run("save\n");
    EXPECT_TRUE(contains(out, "save: refused")) << out;
    EXPECT_EQ(orv::shownAlerts(), std::vector<AlertRecord>{kAccessCodeAlert});
    // Comparing the complete settings also catches a partial write, such as the prompt flag "Off"
    // that an accepted save adds.
    EXPECT_EQ(dialog.settings(), stored);
}

TEST(JobSettingsValidation, AnAccessCodeIsExactlyFourDecimalDigits) {
    // Several rejected entries are four characters long and would pass a check of the length
    // alone; "+123" and " 123" would also pass a lenient number parser. The last entry has four
    // bytes, none of them from '0' to '9'. "0042" must pass, so the value cannot be judged as a
    // number either.
    const std::pair<const char*, bool> codes[] = {
        {"0000", true},   {"0042", true},  {"9999", true},   {"123", false},
        {"12345", false}, {"a123", false}, {"12 4", false},  {"+123", false},
        {"-123", false},  {" 123", false}, {"123\n", false}, {"\xd9\xa1\xd9\xa2", false},
    };
    for (const auto& [code, valid] : codes) {
        SCOPED_TRACE(code);
        // Stored Job is used because the code is optional there, and a stored value switches it
        // on.
        JobSettingsDialog dialog(kShippedPpd, {{"OxJobSettingsEnabled", "On"},
                                               {"ZRCollate", "JobStorage"},
                                               {"AccessCodeValue", code}});
        EXPECT_EQ(dialog.panel().saveValuesAndReturnError(), valid);
        // Expecting exactly one alert for each bad code depends on the record starting empty with
        // each new dialog.
        EXPECT_EQ(orv::shownAlerts().size(), valid ? 0u : 1u);
        if (!valid) {
            // The alert never carries the code.
            EXPECT_FALSE(
                contains(orv::shownAlerts()[0].title + orv::shownAlerts()[0].message, code));
        }
    }
}

TEST(JobSettingsValidation, ACustomJobNameMustNotBeEmptyButMayBeASpace) {
    JobSettingsDialog dialog(kShippedPpd);
    // Job storage is ticked first because the job name controls are disabled while it is off.
    // Selecting the custom name leaves its field empty, which is what the first save trips over.
    std::string out = dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                 "select jobNameRadioButtons \"Custom job name:\"\nsave\n");
    EXPECT_TRUE(contains(out, "save: refused")) << out;
    EXPECT_EQ(orv::shownAlerts(), std::vector<AlertRecord>{kJobNameAlert});
    // The same dialog continues after the refusal with the custom name still selected. A single
    // space is saved unchanged, so the check is for emptiness and does not trim.
    out = dialog.run("type customJobNameTextField \" \"\nsave\n");
    EXPECT_TRUE(contains(out, "save: accepted")) << out;
    EXPECT_EQ(dialog.setting("JobNameValue"), " ");
}

TEST(JobSettingsSave, CommitsTheEditInProgress) {
    JobSettingsDialog dialog(kShippedPpd);
    // The edit command leaves the field in editing, whereas type finishes the entry. The check box
    // has to be ticked before it, since Stored Job starts with the code field disabled.
    std::string out =
        dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                   "select featuresPopUpButton \"Stored Job\"\n"
                   "tick accessCodeCheckBox\nedit accessCodeTextField 4711\ndump\nsave\n");
    // The field shows the code on screen; a dump, like any record, does not.
    EXPECT_TRUE(contains(out, "textfield accessCodeTextField text=\"****\" editing")) << out;
    // This covers the output of the whole script, the save included, and not just the dumped
    // field.
    EXPECT_FALSE(contains(out, "4711")) << out;
    EXPECT_TRUE(contains(out, "save: accepted")) << out;
    // The masking applies to the dump alone; the setting holds the code as typed.
    EXPECT_EQ(dialog.setting("AccessCodeValue"), "4711");
}

TEST(JobSettingsShouldPrint, CommitsTheEditInProgressBeforeItsChecks) {
    JobSettingsDialog dialog(kShippedPpd, {{"OxJobSettingsEnabled", "On"},
                                           {"ZRCollate", "PrivatePrint"},
                                           {"AccessCodeValue", "1234"}});
    // The stored 1234 is valid and the 12 is still being edited. A check made before the commit
    // would see 1234 and let the job print without an alert, so the refusal proves the order.
    dialog.run("show OrvantaJobSettings\nedit accessCodeTextField 12\n");
    EXPECT_FALSE(dialog.panel().shouldPrint());
    EXPECT_EQ(orv::shownAlerts(), std::vector<AlertRecord>{kAccessCodeAlert});
}

TEST(JobSettingsShouldPrint, ShowsBothAlertsJobNameFirstAndRefuses) {
    // The stored 12 makes the code bad, and the script below makes the job name bad by selecting a
    // custom name and typing none. The first failure must not end the checks, or the second alert
    // would be missing.
    JobSettingsDialog dialog(
        kShippedPpd,
        {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "JobStorage"}, {"AccessCodeValue", "12"}});
    dialog.run("show OrvantaJobSettings\nselect jobNameRadioButtons \"Custom job name:\"\n");
    EXPECT_FALSE(dialog.panel().shouldPrint());
    // The extra parentheses are needed: the preprocessor would otherwise take the comma between
    // the two records as separating macro arguments.
    EXPECT_EQ(orv::shownAlerts(), (std::vector<AlertRecord>{kJobNameAlert, kAccessCodeAlert}));
}

TEST(JobSettingsShouldPrint, AcceptsValidEntriesWithoutAnyAlert) {
    JobSettingsDialog dialog(kShippedPpd, {{"OxJobSettingsEnabled", "On"},
                                           {"ZRCollate", "PrivatePrint"},
                                           {"AccessCodeValue", "4711"},
                                           {"JobNameValue", "Payroll"}});
    // This goes through the host's print command and not straight to shouldPrint(), so it also
    // covers the host's answer to an accepted panel.
    std::string out = dialog.run("print\n");
    EXPECT_TRUE(contains(out, "print: accepted")) << out;
    EXPECT_TRUE(orv::shownAlerts().empty());
}

TEST(JobSettingsSwitching, TheMasterSwitchOffPrintsNormallyAndClearsTheJobName) {
    JobSettingsDialog dialog(kShippedPpd);
    // The name is typed in full before the switch goes off, and the dump comes before the save. An
    // empty field in the dump therefore shows that the switch cleared it, not the save.
    std::string out = dialog.run(
        "show OrvantaJobSettings\ntick jobStorageCheckBox\nselect featuresPopUpButton \"Proof and "
        "Hold\"\nselect jobNameRadioButtons \"Custom job name:\"\ntype customJobNameTextField "
        "Q3\nuntick jobStorageCheckBox\ndump\nsave\nsummary\n");
    EXPECT_TRUE(contains(out, "popup featuresPopUpButton \"Function:\" selected=0 items=") &&
                contains(out, "\"Custom Box\"] disabled\n"))
        << out;
    EXPECT_TRUE(contains(out, "radio jobNameRadioButtons selected=0,0 cells=[\"Use the document "
                              "name\", \"Custom job name:\"] disabled\n"));
    EXPECT_TRUE(contains(out, "textfield customJobNameTextField text=\"\" disabled"));
    EXPECT_TRUE(contains(out, "summary: Job Settings: \"Setting\" = \"None\""));
    // The keys are expected as "" and not as -, although this dialog started without settings:
    // switching off writes the cleared values, so that older ones cannot survive.
    EXPECT_EQ(savedKeys(dialog),
              R"(OxJobSettingsEnabled="Off" ZRCollate="PrnDef" AccessCodeValue="" )"
              R"(JobNameValue="" BoxNumberValue="" BoxPasswordValue="" )"
              R"(OxCustomBoxPromptFlag="Off" )");
}

TEST(JobSettingsSwitching, AFunctionAConstraintForbidsFallsBackToPrintingNormally) {
    // The stored media type conflicts with the stored function from the start, so the fallback has
    // to happen on restore, without the user touching the menu.
    JobSettingsDialog dialog(kConstrainedPpd, {{"MediaType", "Transparency"},
                                               {"OxJobSettingsEnabled", "On"},
                                               {"ZRCollate", "PrivatePrint"},
                                               {"AccessCodeValue", "4711"}});
    // The forbidden selection comes last, after the save, so that its error cannot influence the
    // saved keys checked below.
    std::string out = dialog.run("show OrvantaJobSettings\ndump\nsave\n"
                                 "select featuresPopUpButton \"Custom Box\"\n");
    EXPECT_TRUE(contains(out, R"x(items=["Off (Print Normally)", "Proof and Hold", "Stored Job", )x"
                              R"x("Private Print"(disabled), "Custom Box"(disabled)] enabled)x"))
        << out;
    EXPECT_TRUE(contains(out, "popup featuresPopUpButton \"Function:\" selected=0 ")) << out;
    EXPECT_TRUE(contains(out, "ERROR script:4: featuresPopUpButton: item Custom Box is disabled"));
    EXPECT_EQ(dialog.setting("ZRCollate"), "PrnDef");
    EXPECT_EQ(dialog.setting("AccessCodeValue"), "") << "the code went with the function";
}

TEST(JobSettingsSwitching, AFunctionTheHostRefusesIsNotTakenAndShowingAgainDisablesIt) {
    JobSettingsDialog dialog(kConstrainedPpd);
    // Transparencies chosen in another pane while the panel's marks are those of its last showing.
    std::string out = dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                 "set MediaType Transparency\n"
                                 "select featuresPopUpButton \"Private Print\"\ndump\nsave\n");
    EXPECT_TRUE(contains(out, "popup featuresPopUpButton \"Function:\" selected=0 ")) << out;
    // Private Print would have switched the code on. State 0 shows that a refused function leaves
    // none of its side effects behind.
    EXPECT_TRUE(contains(out, "checkbox accessCodeCheckBox \"Access code:\" state=0")) << out;
    EXPECT_EQ(dialog.setting("ZRCollate"), "PrnDef");
    EXPECT_EQ(dialog.setting("AccessCodeValue"), "");

    // Showing the panel again renews the marks, and now the constraint is visible in the menu
    // itself.
    out = dialog.run("show OrvantaJobSettings\ndump\n");
    EXPECT_TRUE(contains(out, R"x("Private Print"(disabled), "Custom Box"(disabled)] enabled)x"))
        << out;
}

TEST(JobSettingsSwitching, PrivatePrintLocksTheCodeOnWithTheUsersDefaultCode) {
    JobSettingsDialog dialog(kShippedPpd);
    std::string out = dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                 "select featuresPopUpButton \"Private Print\"\ndump\nsave\n");
    // The default code is not a constant of the test, so it is read from the preferences folder
    // and then compared with what the panel saved.
    std::string code = storedCode(dialog.preferencesFolder());
    // An ASSERT, because the comparison with the saved setting would mean nothing if both were
    // empty.
    ASSERT_TRUE(orv::isFourDigitCode(code));
    EXPECT_TRUE(contains(out, "checkbox accessCodeCheckBox \"Access code:\" state=1 disabled\n"))
        << out;
    EXPECT_TRUE(contains(out, "textfield accessCodeTextField text=\"****\" enabled"));
    // The view's height depends on the function: 210 here, 190 for Custom Box in the restore
    // cases.
    EXPECT_TRUE(contains(out, "view pdeView size=500x210\n"));
    EXPECT_EQ(dialog.setting("AccessCodeValue"), code);
    EXPECT_EQ(dialog.setting("ZRCollate"), "PrivatePrint");
}

TEST(JobSettingsSwitching, StoredJobLeavesTheCodeOffAndOtherFunctionsClearIt) {
    JobSettingsDialog dialog(kShippedPpd);
    std::string out = dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n"
                                 "select featuresPopUpButton \"Stored Job\"\ndump\n");
    EXPECT_TRUE(contains(out, "checkbox accessCodeCheckBox \"Access code:\" state=0 enabled\n"))
        << out;
    EXPECT_TRUE(contains(out, "textfield accessCodeTextField text=\"\" disabled"));
    // Ticking the box enables the field, which makes the typing possible. The leading zero of 0815
    // has to survive the save.
    out = dialog.run("tick accessCodeCheckBox\ntype accessCodeTextField 0815\nsave\n");
    EXPECT_TRUE(contains(out, "save: accepted")) << out;
    EXPECT_EQ(dialog.setting("AccessCodeValue"), "0815");

    // The save follows Quick Copy, before the last two selections, and it is what clears the 0815
    // saved above.
    out = dialog.run("select featuresPopUpButton \"Quick Copy\"\nsave\n"
                     "select featuresPopUpButton \"Private Print\"\n"
                     "select featuresPopUpButton \"Proof and Hold\"\ndump\n");
    EXPECT_EQ(dialog.setting("AccessCodeValue"), "");
    // No save follows the selection of Proof and Hold, so this also shows that a chosen function
    // reaches the host at once.
    EXPECT_EQ(dialog.setting("ZRCollate"), "ProofHold");
    // Private print locked the check box; it stays so until Stored Job is chosen.
    EXPECT_TRUE(contains(out, "checkbox accessCodeCheckBox \"Access code:\" state=0 disabled\n"))
        << out;
}

// The script is joined directly to the commands after it, so it must end with a newline.
struct EditInProgressCase {
    const char* name;
    std::string script; // after the panel is shown with job storage on
    std::string saved;
};

// The seven keys of a job under `function` with no code and no job name.
std::string keysWithNoCode(const std::string& function, const std::string& box = "",
                           const std::string& password = "") {
    // The text has to match savedKeys() exactly, with the keys in the order of kPanelKeys and a
    // final blank. For example, "CustomBox", "12" and "9876" give a cleared code and job name, box
    // number "12" and password "9876".
    return R"(OxJobSettingsEnabled="On" ZRCollate=")" + function +
           R"(" AccessCodeValue="" JobNameValue="" BoxNumberValue=")" + box +
           R"(" BoxPasswordValue=")" + password + R"(" OxCustomBoxPromptFlag="Off" )";
}

// A half-typed entry is committed before another control's action runs, so
// that a switch which clears the field is not undone by the next refresh.
TEST(JobSettingsSwitching, AnEditInProgressNeverOutlivesTheSwitchThatClearsIt) {
    // Each script leaves an entry half typed and then makes a switch that should clear it. In the
    // second case a surviving 21 would be an invalid code and would bring up the alert. In the
    // third, 1234 must vanish while 9876, typed in the box dialog, must stay.
    const EditInProgressCase cases[] = {
        {"PrivatePrintCodeThenProofAndHold",
         "select featuresPopUpButton \"Private Print\"\nedit accessCodeTextField 1234\n"
         "select featuresPopUpButton \"Proof and Hold\"\n",
         keysWithNoCode("ProofHold")},
        {"TwoDigitsThenProofAndHold",
         "select featuresPopUpButton \"Private Print\"\nedit accessCodeTextField 21\n"
         "select featuresPopUpButton \"Proof and Hold\"\n",
         keysWithNoCode("ProofHold")},
        {"PrivatePrintCodeThenACustomBoxWithPassword",
         "select featuresPopUpButton \"Private Print\"\nedit accessCodeTextField 1234\n"
         "select featuresPopUpButton \"Custom Box\"\npress customBoxSettingsButton\n"
         "click specifyBoxNumberRadioButton\ntype boxNumberTextField 12\n"
         "type passwordSecureTextField 9876\npress okButton\n",
         keysWithNoCode("CustomBox", "12", "9876")},
        {"StoredJobCodeThenTheCodeUnticked",
         "select featuresPopUpButton \"Stored Job\"\ntick accessCodeCheckBox\n"
         "edit accessCodeTextField 5555\nuntick accessCodeCheckBox\n",
         keysWithNoCode("JobStorage")},
        {"CustomJobNameThenTheDocumentName",
         "select featuresPopUpButton \"Proof and Hold\"\n"
         "select jobNameRadioButtons \"Custom job name:\"\n"
         "edit customJobNameTextField Secret-Name\n"
         "select jobNameRadioButtons \"Use the document name\"\n",
         keysWithNoCode("ProofHold")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(kShippedPpd);
        // No save command is given: printing itself has to write the keys compared below.
        std::string out = dialog.run("show OrvantaJobSettings\ntick jobStorageCheckBox\n" +
                                     c.script + "dump\nprint\n");
        EXPECT_TRUE(contains(out, "print: accepted")) << out;
        EXPECT_TRUE(orv::shownAlerts().empty());
        EXPECT_EQ(savedKeys(dialog), c.saved);
        // Only the last case types this name. A leftover access code could not be found this way,
        // because the dump masks it; the saved keys cover that.
        EXPECT_FALSE(contains(out, "Secret-Name")) << "the field shows what is saved: " << out;
    }
}

// The script may be empty, as the summary command is appended to it; otherwise it must end with a
// newline.
struct SummaryCase {
    const char* name;
    Settings settings;
    std::string script;
    std::string summary;
};

TEST(JobSettingsSummary, NamesTheFunctionOnlyWhileThePanelIsOn) {
    // The second case asks for the summary without showing the panel, so the function's name must
    // come from the settings alone. The third needs the show, since it works a control.
    const SummaryCase cases[] = {
        {"Off", {}, "", "\"Setting\" = \"None\""},
        {"PrivatePrint",
         {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "PrivatePrint"}},
         "",
         "\"Setting\" = \"Private Print\""},
        {"SwitchedOffAfterAFunction",
         {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "CustomBox"}},
         "show OrvantaJobSettings\nuntick jobStorageCheckBox\n",
         "\"Setting\" = \"None\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(kShippedPpd, c.settings);
        std::string out = dialog.run(c.script + "summary\n");
        // The newline is part of the match, so nothing may follow the one setting in the summary.
        EXPECT_TRUE(contains(out, "summary: Job Settings: " + c.summary + "\n")) << out;
    }
}

TEST(JobSettingsFrame, KindKeysAndHelp) {
    JobSettingsDialog dialog(kShippedPpd);
    EXPECT_EQ(dialog.panel().panelKind(), "com.orvanta.pde.OrvantaJobSettings.JobSettingsKind");
    EXPECT_EQ(dialog.panel().panelName(), "Job Settings");
    // Of the keys in kPanelKeys, only the function is announced as a PPD option.
    EXPECT_EQ(dialog.panel().supportedPPDOptionKeys(), std::vector<std::string>{"ZRCollate"});
    EXPECT_TRUE(dialog.panel().shouldHide());
    std::string out = dialog.run("help OrvantaJobSettings\n");
    // The complete output is compared, so an additional message would fail the test. PANEL_DIR has
    // to be a string literal, because it is joined to its neighbours at compile time.
    EXPECT_EQ(out, "help: " PANEL_DIR "/OrvantaJobSettings.bundle/Help/Job Settings "
                   "Help/index.html\n");
}

} // namespace
