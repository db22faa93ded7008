// The publishing panel as a dialog host drives it: the built OXPublishing
// deliverable loaded through its entry point, a real libcups PPD marked by
// the host, the controls driven as a user drives them, and the print
// settings and PPD choices that save leaves behind.
#include "Alert.hpp"
#include "Bundle.hpp"
#include "ControlDriver.hpp"
#include "HelpBooks.hpp"
#include "PanelDialog.hpp"
#include "PopUpButton.hpp"
#include "RadioMatrix.hpp"
#include "TabView.hpp"
#include "TextField.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace orv;

// Adjacent string literals are joined at compile time, so FIXTURES_DIR and
// PANEL_COMMON_FIXTURES_DIR must expand to quoted literals. These strings and the case tables
// below are initialised in the order they are defined, so a constant that a table uses has to stay
// above that table.
const std::string kPublishingPPD = FIXTURES_DIR "/publishing.ppd";
const std::string kNoCoverMediaPPD = FIXTURES_DIR "/no-cover-media.ppd";
const std::string kNoMediaPPD = PANEL_COMMON_FIXTURES_DIR "/ab.ppd";

using orv::test::Settings;
using SummaryEntry = std::pair<std::string, std::string>;
// A choice of the PPD's Duplex option, stored under the "Duplex" key where a test needs the second
// sides of covers and inserted sheets to be available.
constexpr const char* kTwoSided = "DuplexNoTumble";

// The built OXPublishing deliverable in a dialog of its own, on the fixture
// PPD unless a test names another.
struct Dialog : orv::test::PanelDialog {
    // The settings come first because most tests vary them and keep the usual PPD. The constructor
    // only prepares the dialog: tests call open(), or restore and show() themselves when the order
    // matters.
    explicit Dialog(const Settings& settings = {}, const std::string& ppd = kPublishingPPD)
        : PanelDialog("OXPublishing", PUBLISHING_PLUGIN_DIR, {ppd, settings, ""}) {}
};

// A box as "ticked/enabled" words, so one comparison shows both.
std::string boxState(Dialog& d, std::string_view name) {
    // Any non-zero state counts as ticked. The two halves vary independently: a box can be
    // unticked because the user left it so and still be enabled, which a check of the state alone
    // would not tell from a blocked one.
    CheckBox& box = d.box(name);
    return std::string(box.state() ? "ticked" : "unticked") + "/" +
           (box.isEnabled() ? "enabled" : "disabled");
}

// ---------------------------------------------------------------------------
// Save

struct SaveCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // What the dialog holds before the panel opens. A key put here and expected again afterwards
    // shows that the save left it alone.
    Settings settings;
    // Runs on the opened dialog, before the save.
    std::function<void(Dialog&)> act;
    // The expected result of save(). False does not mean that nothing was written: the expected
    // keys are compared for rejected saves too.
    bool accepted;
    std::optional<std::string> alertMessage; // title "Page Number Error", button "OK"
    // The settings after the save; none: the key is absent.
    std::map<std::string, std::optional<std::string>> expected;
};

// A list from an earlier save. The cases that reject the new list expect "4," to be still there,
// which tells "left alone" from "cleared".
const Settings kEarlierList = {{"OxPageinsertNums", "4,"}};

// The list field is disabled while PiCheckBox is unticked, so the tick has to come before the
// typing. Printing on the front is ticked as well, which makes OxPageinsertValue 1 unless a test
// adds the back.
void pageInsert(Dialog& d, std::string_view pages) {
    d.select("tabView", "Page Insert");
    d.tick("PiCheckBox");
    d.type("PiPageNum", pages);
    d.tick("PiPrintOnFront");
}

// OxCoverModeValue adds up the printed sides: 1 for the front outside, 2 for the front inside, 4
// for the back outside. With no side ticked it is 16 for a blank front cover or 32 for blank front
// and back covers. OxPageinsertValue adds 1 for the front and 2 for the back. Only the listed keys
// are compared, so a case names just those it is about.
const SaveCase kSaveCases[] = {
    {"BlankFrontCover",
     {},
     [](Dialog& d) { d.tick("CmCheckBox"); },
     true,
     std::nullopt,
     {{"OxCoverModeState", "On"},
      {"OxCoverModeValue", "16"},
      {"OxCovermodeRadioButtonState", "1"},
      {"OxCmIndex", "0"},
      {"OxUnspecified", "1"},
      {"CoverMediaType", "PrnDef"},
      {"OxPageinsertState", "Off"},
      {"OxPageinsertValue", std::nullopt},
      {"OxPiIndex", std::nullopt},
      {"OxPageinsertNums", std::nullopt},
      {"PageMediaType", std::nullopt}}},
    {"BlankFrontAndBackCovers",
     {},
     [](Dialog& d) {
         // Ticking the box selects the front cover alone, so the second step is what moves the
         // radio state from 1 to 2 and the value from 16 to 32.
         d.tick("CmCheckBox");
         d.select("CmFrontandBackMatrix", "Front and Back Covers");
     },
     true,
     std::nullopt,
     {{"OxCoverModeValue", "32"}, {"OxCovermodeRadioButtonState", "2"}}},
    {"OutsideOfBothCoversOnThickPaper",
     {{"Duplex", kTwoSided}},
     [](Dialog& d) {
         // The order counts: choosing the covers unticks the sides, so the sides are ticked after
         // it. Front outside 1 plus back outside 4 gives 5. The back outside can be ticked only
         // because the case starts two-sided. Thick Paper is item 1 of the menu, hence the index
         // "1" next to the choice "Thick".
         d.tick("CmCheckBox");
         d.select("CmFrontandBackMatrix", "Front and Back Covers");
         d.tick("CmFrontOutside");
         d.tick("CmBackOutside");
         d.select("CmMediaType", "Thick Paper");
     },
     true,
     std::nullopt,
     {{"OxCoverModeValue", "5"},
      {"OxCovermodeRadioButtonState", "2"},
      {"OxCmIndex", "1"},
      {"CoverMediaType", "Thick"}}},
    {"CoverOffClearsItsKeysAndKeepsUnspecified",
     {{"OxCoverModeState", "On"},
      {"OxCoverModeValue", "1"},
      {"OxCovermodeRadioButtonState", "1"},
      {"OxCmIndex", "1"},
      {"OxUnspecified", "1"}},
     [](Dialog& d) { d.tick("CmCheckBox", false); },
     true,
     std::nullopt,
     {{"OxCoverModeState", "Off"},
      {"OxCoverModeValue", std::nullopt},
      {"OxCovermodeRadioButtonState", std::nullopt},
      {"OxCmIndex", std::nullopt},
      {"OxUnspecified", "1"}}},
    {"PagesSortedWithTrailingComma",
     {},
     [](Dialog& d) {
         // The pages are typed out of order to show the sorting: "9,3,5" is stored as "3,5,9,".
         // Tray 2 is item 3, after Printer Default, Thick Paper and Tray 1.
         pageInsert(d, "9,3,5");
         d.select("PiMediaType", "Tray 2");
     },
     true,
     std::nullopt,
     {{"OxPageinsertState", "On"},
      {"OxPageinsertNums", "3,5,9,"},
      {"OxPageinsertValue", "1"},
      {"OxPiIndex", "3"},
      {"PageMediaType", "Tray2"},
      {"OxCoverModeState", "Off"}}},
    {"EmptyListStillWritesTheState",
     kEarlierList,
     [](Dialog& d) { pageInsert(d, ""); },
     false,
     "Please type a page range.",
     {{"OxPageinsertState", "On"},
      {"OxPageinsertValue", "1"},
      {"OxPiIndex", "0"},
      {"PageMediaType", "PrnDef"},
      {"OxPageinsertNums", "4,"}}},
    {"ListStartingWithAComma",
     kEarlierList,
     [](Dialog& d) { pageInsert(d, ",3"); },
     false,
     "Please enter your specified pages.",
     {{"OxPageinsertState", "On"}, {"OxPageinsertNums", "4,"}}},
    {"PageOutOfRangeWritesNothingMoreButTheCoverKeys",
     kEarlierList,
     [](Dialog& d) {
         // Cover mode is ticked too, to show how far a rejected save gets: the cover keys are
         // already written when page 600 fails the upper bound of 511, while the page insert state
         // is still absent. An empty list or a leading comma is rejected later, after the state
         // has been written.
         d.tick("CmCheckBox");
         pageInsert(d, "600");
     },
     false,
     "You can only enter page numbers between 2 and 511.",
     {{"OxCoverModeState", "On"},
      {"OxCoverModeValue", "16"},
      {"OxPageinsertState", std::nullopt},
      {"OxPageinsertValue", std::nullopt},
      {"PageMediaType", std::nullopt},
      {"OxPageinsertNums", "4,"}}},
    {"FrontCoverPrintedOnBothSidesTwoSided",
     {{"Duplex", kTwoSided}},
     [](Dialog& d) {
         // Printing both sides of the front cover gives 1 + 2 = 3 and raises the lowest page
         // allowed from 2 to 3, so page 2 is refused here. In the next case 2 passes as a page
         // number, and "2-12" fails for its count instead: it is 11 pages, one over the limit of
         // 10.
         d.tick("CmCheckBox");
         d.tick("CmFrontOutside");
         d.tick("CmFrontInside");
         pageInsert(d, "2");
     },
     false,
     "You can only enter page numbers between 3 and 511.",
     {{"OxCoverModeValue", "3"}, {"OxPageinsertState", std::nullopt}}},
    {"TooManyPages",
     {},
     [](Dialog& d) { pageInsert(d, "2-12"); },
     false,
     "You can only insert up to 10 pages.",
     {{"OxPageinsertState", std::nullopt}, {"OxPageinsertNums", std::nullopt}}},
    {"DescendingRange",
     {},
     [](Dialog& d) { pageInsert(d, "7-4"); },
     false,
     "The ending page number of range should be bigger than the beginning page number.",
     {{"OxPageinsertState", std::nullopt}}},
    {"MalformedPiece",
     {},
     [](Dialog& d) { pageInsert(d, "3-5-7"); },
     false,
     "Please type a page range.",
     {{"OxPageinsertState", std::nullopt}}},
    {"BackOfInsertedSheetsTwoSided",
     {{"Duplex", kTwoSided}},
     [](Dialog& d) {
         // The helper has ticked the front already, so adding the back gives 1 + 2 = 3. Without
         // the two-sided setting the back box would be disabled.
         pageInsert(d, "3");
         d.tick("PiPrintOnBack");
     },
     true,
     std::nullopt,
     {{"OxPageinsertValue", "3"}, {"OxPageinsertNums", "3,"}}},
};

// The table cases run as "Cases/PublishingSave", while the plain tests of the same name form a
// suite of their own and have no parameter to read.
class PublishingSave : public testing::TestWithParam<SaveCase> {};

// A rejected save is judged by three things together: the result, exactly one alert with its
// wording, and the keys left behind.
TEST_P(PublishingSave, WritesTheKeysAndAlertsOnARejectedList) {
    const SaveCase& c = GetParam();
    Dialog d(c.settings);
    d.open();
    c.act(d);
    // The record of alerts is kept outside the dialog, so it is emptied right before the save.
    // What is counted afterwards then comes from the save and not from opening or driving the
    // controls.
    clearShownAlerts();
    EXPECT_EQ(d.save(), c.accepted);
    if (c.alertMessage) {
        // An assertion that stops the test, because the lines after it read element 0.
        ASSERT_EQ(shownAlerts().size(), 1u);
        EXPECT_EQ(shownAlerts()[0].title, "Page Number Error");
        EXPECT_EQ(shownAlerts()[0].message, *c.alertMessage);
        EXPECT_EQ(shownAlerts()[0].button, "OK");
    } else {
        EXPECT_TRUE(shownAlerts().empty());
    }
    // Runs for accepted and rejected saves alike. A key expected as nullopt must be absent, which
    // differs from being stored as an empty string.
    for (const auto& [key, value] : c.expected)
        EXPECT_EQ(d.setting(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishingSave, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The English texts are themselves the lookup keys, so a change of one character in an alert needs
// the same change in the table. The list also holds "Undefined Page Insert Error" and its message,
// which none of the save cases raises.
TEST(PublishingSave, TheStringTableHoldsEveryAlertKey) {
    Bundle bundle("OXPublishing", PUBLISHING_PLUGIN_DIR "/OXPublishing.bundle");
    // Stops here if the bundle did not load, since the table lookups below would then tell nothing
    // about the keys.
    ASSERT_EQ(bundle.loadError(), std::nullopt);
    for (const char* key :
         {"Page Number Error", "Undefined Page Insert Error", "OK", "Please type a page range.",
          "Please enter your specified pages.",
          "You can only enter page numbers between 3 and 511.",
          "You can only enter page numbers between 2 and 511.",
          "You can only insert up to 10 pages.",
          "The ending page number of range should be bigger than the beginning page number.",
          "Page insert caused undefined error.", "Publishing", "Cover Mode", "Page Insert", "Off"})
        EXPECT_TRUE(bundle.stringTable().contains(key)) << key;
}

// ---------------------------------------------------------------------------
// Restore

struct RestoreCase {
    const char* name;
    Settings settings;
    // Used by two tests that reach the controls in a different order, so it should look only at
    // the final state and not depend on how the dialog was opened.
    std::function<void(Dialog&)> check;
};

const RestoreCase kRestoreCases[] = {
    {"CoverModeWithEverythingStored",
     {{"Duplex", kTwoSided},
      {"OxCoverModeState", "On"},
      {"OxCoverModeValue", "5"},
      {"OxCovermodeRadioButtonState", "2"},
      {"OxCmIndex", "1"}},
     [](Dialog& d) {
         // The stored 5 is 4 + 1, so the two outsides are ticked and the front inside is merely
         // enabled by the two-sided setting. The radio state is stored counting from 1 but columns
         // count from 0, so "2" means column 1. The menu index is stored as it is.
         EXPECT_EQ(boxState(d, "CmCheckBox"), "ticked/enabled");
         EXPECT_EQ(boxState(d, "CmFrontOutside"), "ticked/enabled");
         EXPECT_EQ(boxState(d, "CmBackOutside"), "ticked/enabled");
         EXPECT_EQ(boxState(d, "CmFrontInside"), "unticked/enabled");
         EXPECT_EQ(d.as<RadioMatrix>("CmFrontandBackMatrix").selectedColumn(), 1);
         EXPECT_EQ(d.popUp("CmMediaType").indexOfSelectedItem(), 1);
         EXPECT_EQ(d.panel().summaryInfo()[0], SummaryEntry("Cover Mode", "On"));
     }},
    {"CoverModeOnWithoutValueTicksNoSideAndIgnoresTheIndex",
     {{"OxCoverModeState", "On"}, {"OxCmIndex", "2"}, {"OxCovermodeRadioButtonState", "2"}},
     [](Dialog& d) {
         // The state alone is enough to switch cover mode on. Without OxCoverModeValue no side is
         // ticked and the stored index 2 is not applied, so the menu stays on item 0.
         EXPECT_EQ(boxState(d, "CmCheckBox"), "ticked/enabled");
         for (const char* side :
              {"CmFrontOutside", "CmFrontInside", "CmBackOutside", "CmBackInside"})
             EXPECT_EQ(d.box(side).state(), 0) << side;
         EXPECT_EQ(d.popUp("CmMediaType").indexOfSelectedItem(), 0);
     }},
    {"CoverStateIsCaseSensitive",
     {{"OxCoverModeState", "on"}, {"OxCoverModeValue", "1"}},
     [](Dialog& d) {
         // The lower-case "on" is taken as off, so the stored value 1 ticks nothing and the side
         // box is disabled as well.
         EXPECT_EQ(boxState(d, "CmCheckBox"), "unticked/enabled");
         EXPECT_EQ(boxState(d, "CmFrontOutside"), "unticked/disabled");
         EXPECT_EQ(d.panel().summaryInfo()[0].second, "Off");
     }},
    {"PageInsertOneSided",
     {{"OxPageinsertState", "On"},
      {"OxPageinsertNums", "3,5,"},
      {"OxPageinsertValue", "3"},
      {"OxPiIndex", "2"}},
     [](Dialog& d) {
         // The stored 3 asks for front and back, but no two-sided setting is given and the fixture
         // defaults to one-sided. The front part survives and the back is unticked and disabled.
         EXPECT_EQ(boxState(d, "PiCheckBox"), "ticked/enabled");
         EXPECT_EQ(d.as<TextField>("PiPageNum").stringValue(), "3,5,");
         EXPECT_EQ(boxState(d, "PiPrintOnFront"), "ticked/enabled");
         EXPECT_EQ(boxState(d, "PiPrintOnBack"), "unticked/disabled");
         EXPECT_EQ(d.popUp("PiMediaType").indexOfSelectedItem(), 2);
         EXPECT_EQ(d.panel().summaryInfo()[1], SummaryEntry("Page Insert", "On"));
     }},
    {"PageInsertTwoSidedTicksTheBack",
     {{"Duplex", kTwoSided}, {"OxPageinsertState", "On"}, {"OxPageinsertValue", "2"}},
     [](Dialog& d) {
         // A value of 2 is the back alone, so the front must stay unticked although it is enabled.
         EXPECT_EQ(boxState(d, "PiPrintOnFront"), "unticked/enabled");
         EXPECT_EQ(boxState(d, "PiPrintOnBack"), "ticked/enabled");
     }},
    {"PageInsertOffStillShowsTheStoredList",
     {{"OxPageinsertState", "Off"}, {"OxPageinsertNums", "3,5,9,"}},
     [](Dialog& d) {
         // Restoring an inactive feature keeps its list visible in a disabled field. That differs
         // from the user unticking the box, which empties the field.
         EXPECT_EQ(boxState(d, "PiCheckBox"), "unticked/enabled");
         auto& field = d.as<TextField>("PiPageNum");
         EXPECT_EQ(field.stringValue(), "3,5,9,");
         EXPECT_FALSE(field.isEnabled());
     }},
};

class PublishingRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(PublishingRestore, ShowsTheStoredStateInTheControls) {
    Dialog d(GetParam().settings);
    d.open();
    GetParam().check(d);
}

// The host restores before it asks for the view: the controls do not exist
// yet, and the restored values must still reach them.
TEST_P(PublishingRestore, RestoreBeforeTheViewReachesTheControls) {
    Dialog d(GetParam().settings);
    // No control exists at this point, so the panel has to hold the restored values until show()
    // builds the view. The checks are the same as in the test above, so both orders must end in
    // the same state.
    d.panel().restoreValuesAndReturnError();
    d.show();
    GetParam().check(d);
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishingRestore, testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a view there are no controls to read, so the save must work from the restored values.
// Taking missing controls as "off" would wipe the stored features.
TEST(PublishingRestore, ASaveOfAPanelNeverShownKeepsWhatWasStored) {
    Settings stored = {{"OxCoverModeState", "On"},
                       {"OxCoverModeValue", "5"},
                       {"OxCovermodeRadioButtonState", "2"},
                       {"OxCmIndex", "1"},
                       {"OxPageinsertState", "On"},
                       {"OxPageinsertNums", "3,5,"},
                       {"OxPageinsertValue", "1"},
                       {"OxPiIndex", "2"},
                       {"Duplex", kTwoSided}};
    Dialog d(stored);
    d.panel().restoreValuesAndReturnError();
    EXPECT_TRUE(d.save());
    for (const auto& [key, value] : stored)
        EXPECT_EQ(d.setting(key), value) << key;
    // Neither media key was stored: the save works them out from the menu indices. Cover index 1
    // is Thick Paper and insert index 2 is Tray 1.
    EXPECT_EQ(d.setting("CoverMediaType"), "Thick");
    EXPECT_EQ(d.setting("PageMediaType"), "Tray1") << "item 2 of the insert menu is Tray 1";
}

// ---------------------------------------------------------------------------
// Controls: the two-sided rule, the cover choice actions, the tab change

struct TwoSidedRuleCase {
    // More than a label: the test looks for the prefix "Front" to decide whether the page insert
    // box is checked, so renaming a case can change what it verifies.
    const char* name;
    // One way of making the panel apply the two-sided rule again after the setting has changed.
    std::function<void(Dialog&)> rerun;
};

const TwoSidedRuleCase kTwoSidedRuleCases[] = {
    {"ShownAgain", [](Dialog& d) { d.show(); }},
    {"TabChange", [](Dialog& d) { d.select("tabView", "Page Insert"); }},
    {"FrontCoverChosen", [](Dialog& d) { d.select("CmFrontandBackMatrix", "Front Cover"); }},
    {"FrontAndBackCoversChosen",
     [](Dialog& d) {
         // The test leaves the matrix on Front and Back Covers, so the case goes to Front Cover
         // first and the second selection is a real change of choice.
         d.select("CmFrontandBackMatrix", "Front Cover");
         d.select("CmFrontandBackMatrix", "Front and Back Covers");
     }},
};

class PublishingTwoSidedRule : public testing::TestWithParam<TwoSidedRuleCase> {};

// Everything that needs two-sided printing is ticked; then another pane turns
// two-sided printing off.
TEST_P(PublishingTwoSidedRule, OneSidedDisablesAndUnticksTheSecondSides) {
    Dialog d(Settings{{"Duplex", kTwoSided}});
    d.open();
    d.select("tabView", "Page Insert");
    d.tick("PiCheckBox");
    d.tick("PiPrintOnBack");
    d.select("tabView", "Cover Mode");
    d.tick("CmCheckBox");
    // Chosen before the sides are ticked, because a choice unticks them and because the back
    // outside is disabled while only the front cover is chosen.
    d.select("CmFrontandBackMatrix", "Front and Back Covers");
    d.tick("CmFrontInside");
    d.tick("CmBackOutside");
    // Proves that the starting point was reached. Otherwise the "unticked" checks below could pass
    // without the rule having done anything.
    ASSERT_EQ(boxState(d, "CmBackOutside"), "ticked/enabled");

    // The change comes from outside the panel, so the boxes are not looked at until the case has
    // triggered the rule.
    d.changeSetting("Duplex", "None");
    GetParam().rerun(d);
    // Choosing covers unticks the sides in any case, so for the two "Front" cases the "disabled"
    // half is the one that shows the one-sided rule at work.
    EXPECT_EQ(boxState(d, "CmFrontInside"), "unticked/disabled");
    EXPECT_EQ(boxState(d, "CmBackOutside"), "unticked/disabled");
    if (std::string_view(GetParam().name).starts_with("Front")) return; // covers only
    EXPECT_EQ(boxState(d, "PiPrintOnBack"), "unticked/disabled");
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishingTwoSidedRule, testing::ValuesIn(kTwoSidedRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PublishingControls, CoverChoiceSetsWhichSidesCanBePrinted) {
    struct Case {
        // Each row pairs a duplex setting with a cover choice. The front inside and the back
        // outside need two-sided printing, both back sides need the back cover to be chosen, and
        // the back inside is available one-sided too.
        const char* duplex;
        const char* choice;
        const char* frontInside;
        const char* backOutside;
        const char* backInside;
    };
    for (Case c : {Case{"None", "Front Cover", "unticked/disabled", "unticked/disabled",
                        "unticked/disabled"},
                   Case{"None", "Front and Back Covers", "unticked/disabled", "unticked/disabled",
                        "unticked/enabled"},
                   Case{kTwoSided, "Front Cover", "unticked/enabled", "unticked/disabled",
                        "unticked/disabled"},
                   Case{kTwoSided, "Front and Back Covers", "unticked/enabled", "unticked/enabled",
                        "unticked/enabled"}}) {
        SCOPED_TRACE(std::string(c.duplex) + " " + c.choice);
        Dialog d(Settings{{"Duplex", c.duplex}});
        d.open();
        d.tick("CmCheckBox");
        // Ticked before the choice to see it cleared again. In the "Front Cover" rows that choice
        // is already selected by ticking cover mode, and choosing it once more still clears the
        // side.
        d.tick("CmFrontOutside");
        d.select("CmFrontandBackMatrix", c.choice);
        EXPECT_EQ(boxState(d, "CmFrontOutside"), "unticked/enabled")
            << "a new choice starts afresh";
        EXPECT_EQ(boxState(d, "CmFrontInside"), c.frontInside);
        EXPECT_EQ(boxState(d, "CmBackOutside"), c.backOutside);
        EXPECT_EQ(boxState(d, "CmBackInside"), c.backInside);
        d.show(); // updateUI agrees with the action
        EXPECT_EQ(boxState(d, "CmFrontInside"), c.frontInside);
        EXPECT_EQ(boxState(d, "CmBackOutside"), c.backOutside);
        EXPECT_EQ(boxState(d, "CmBackInside"), c.backInside);
    }
}

// No "Duplex" key is set here. The two-sided rule must also see the CUPS job option "sides", and
// must accept the short-edge form as well as the long-edge one used further below.
TEST(PublishingControls, CupsSidesCountsAsTwoSided) {
    Dialog d(Settings{{"sides", "two-sided-short-edge"}});
    d.open();
    d.tick("CmCheckBox");
    EXPECT_EQ(boxState(d, "CmFrontInside"), "unticked/enabled");
}

TEST(PublishingControls, TickingCoverModeChoosesABlankFrontCover) {
    Dialog d;
    d.open();
    d.tick("CmCheckBox");
    EXPECT_EQ(d.as<RadioMatrix>("CmFrontandBackMatrix").selectedColumn(), 0);
    for (const char* side : {"CmFrontOutside", "CmFrontInside", "CmBackOutside", "CmBackInside"})
        EXPECT_EQ(d.box(side).state(), 0) << side;
    // The save confirms what the controls show: the front cover chosen with no printed side is
    // stored as 16.
    EXPECT_TRUE(d.save());
    EXPECT_EQ(d.setting("OxCoverModeValue"), "16");
}

TEST(PublishingControls, UntickingPageInsertEmptiesTheList) {
    Dialog d;
    d.open();
    pageInsert(d, "3,5");
    d.tick("PiCheckBox", false);
    auto& field = d.as<TextField>("PiPageNum");
    EXPECT_EQ(field.stringValue(), "");
    EXPECT_FALSE(field.isEnabled());
    // Ticking the box again must not bring "3,5" back: the list was dropped and not just hidden.
    d.tick("PiCheckBox");
    EXPECT_EQ(field.stringValue(), "");
}

TEST(PublishingControls, TheListFieldRefusesOtherCharacters) {
    Dialog d;
    d.open();
    d.select("tabView", "Page Insert");
    d.tick("PiCheckBox");
    // Typed characters are filtered one by one. The space and the semicolon are dropped and the
    // rest is kept, so the 5 and the 7 on either side of the semicolon run together as "57".
    d.type("PiPageNum", "3, 5;7-9");
    EXPECT_EQ(d.as<TextField>("PiPageNum").stringValue(), "3,57-9");
    // Pasted text is accepted or refused as a unit. The digits in " 10" would be allowed by
    // themselves, yet none of them is added.
    d.as<TextField>("PiPageNum").pasteText(" 10");
    EXPECT_EQ(d.as<TextField>("PiPageNum").stringValue(), "3,57-9")
        << "a pasted space is refused whole";
}

// ---------------------------------------------------------------------------
// Blocking by n-up and reverse order

struct BlockingCase {
    const char* name;
    Settings settings;
    bool blocked;
};

// Both features are stored complete and valid for one-sided printing, so if one comes out off, the
// added setting is the reason.
const Settings kBothFeaturesOn = {{"OxCoverModeState", "On"},           {"OxCoverModeValue", "16"},
                                  {"OxCovermodeRadioButtonState", "1"}, {"OxPageinsertState", "On"},
                                  {"OxPageinsertNums", "3,"},           {"OxPageinsertValue", "1"}};

// Takes the base by value, so the shared constant is not altered. Inserting keeps a key that is
// already there, so the additions can extend the base but not override it.
Settings with(Settings settings, const Settings& more) {
    settings.insert(more.begin(), more.end());
    return settings;
}

// The pairs show where the rule begins: "1" blocks as the n-up flag but not as number-up, where it
// means one page per sheet. The value "reverse" blocks under the CUPS name outputorder, which the
// host maps, but not under the PPD's own key, where the spelling must be "Reverse".
const BlockingCase kBlockingCases[] = {
    {"NUpFlag", with(kBothFeaturesOn, {{"com.apple.print.PrintSettings.PMLayoutNUp", "1"}}), true},
    {"NUpFlagOff", with(kBothFeaturesOn, {{"com.apple.print.PrintSettings.PMLayoutNUp", "0"}}),
     false},
    {"ReverseOrder", with(kBothFeaturesOn, {{"OutputOrder", "Reverse"}}), true},
    {"NormalOrder", with(kBothFeaturesOn, {{"OutputOrder", "Normal"}}), false},
    {"ReverseInLowerCase", with(kBothFeaturesOn, {{"OutputOrder", "reverse"}}), false},
    // What the host maps from CUPS's own settings.
    {"NumberUp2", with(kBothFeaturesOn, {{"number-up", "2"}}), true},
    {"NumberUp1", with(kBothFeaturesOn, {{"number-up", "1"}}), false},
    {"CupsOutputOrderReverse", with(kBothFeaturesOn, {{"outputorder", "reverse"}}), true},
};

class PublishingBlocking : public testing::TestWithParam<BlockingCase> {};

TEST_P(PublishingBlocking, NUpOrReverseOrderTurnsBothFeaturesOff) {
    const BlockingCase& c = GetParam();
    Dialog d(c.settings);
    d.open();
    // One word pair serves for both boxes, since a blocking setting is expected to hit cover mode
    // and page insert alike.
    const char* state = c.blocked ? "unticked/disabled" : "ticked/enabled";
    EXPECT_EQ(boxState(d, "CmCheckBox"), state);
    EXPECT_EQ(boxState(d, "PiCheckBox"), state);
    EXPECT_TRUE(d.save());
    EXPECT_EQ(d.setting("OxCoverModeState"), c.blocked ? "Off" : "On");
    EXPECT_EQ(d.setting("OxPageinsertState"), c.blocked ? "Off" : "On");
    // A blocked cover mode loses its value as well as its state, just as when the user switches it
    // off.
    EXPECT_EQ(d.setting("OxCoverModeValue"), c.blocked ? std::nullopt : std::optional("16"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishingBlocking, testing::ValuesIn(kBlockingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RuleAtSaveCase {
    const char* name;
    std::string key; // changed in another pane after the panel was shown
    std::optional<std::string> value;
    // Partial on purpose: keys that are not listed are not checked.
    std::map<std::string, std::optional<std::string>> expected;
};

// Both features on with both sides printed on two-sided paper; then another
// pane changes what the rules depend on, and the dialog saves without
// showing the panel again.
TEST(PublishingRules, BlockingAndOneSidedHoldAtSaveWhateverChangedElsewhere) {
    // The first case is the control: changing "Copies" leaves both values at 1 + 2 = 3. Blocking
    // switches the features off and removes their values, whereas going one-sided keeps them on
    // and drops the second side, so 3 becomes 1.
    const RuleAtSaveCase cases[] = {
        {"NothingChanged",
         "Copies",
         "1",
         {{"OxCoverModeState", "On"}, {"OxCoverModeValue", "3"}, {"OxPageinsertValue", "3"}}},
        {"ReverseOrder",
         "outputorder",
         "reverse",
         {{"OxCoverModeState", "Off"},
          {"OxCoverModeValue", std::nullopt},
          {"OxPageinsertState", "Off"},
          {"OxPageinsertValue", std::nullopt}}},
        {"TwoUp", "number-up", "2", {{"OxCoverModeState", "Off"}, {"OxPageinsertState", "Off"}}},
        {"OneSided",
         "Duplex",
         "None",
         {{"OxCoverModeState", "On"},
          {"OxCoverModeValue", "1"},
          {"OxPageinsertState", "On"},
          {"OxPageinsertValue", "1"}}},
        {"CupsOneSided",
         "sides",
         "one-sided",
         {{"OxCoverModeValue", "1"}, {"OxPageinsertValue", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d(Settings{{"sides", "two-sided-long-edge"}});
        d.open();
        d.tick("CmCheckBox");
        d.tick("CmFrontOutside");
        d.tick("CmFrontInside");
        d.select("tabView", "Page Insert");
        d.tick("PiCheckBox");
        // The cover is printed on both sides here, which makes 3 the lowest page allowed. Page 4
        // therefore passes, and the save is not rejected for an unrelated reason.
        d.type("PiPageNum", "4");
        d.tick("PiPrintOnFront");
        d.tick("PiPrintOnBack");
        // As pdehost's "set" does it: CUPS's names mapped to the PPD's.
        ASSERT_EQ(d.host().changeSetting(c.key, c.value), std::nullopt);
        // No show() comes before this, so the boxes may still display the old state. The save has
        // to apply the rules to the current settings by itself.
        EXPECT_TRUE(d.save());
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(d.setting(key), value) << key;
    }
}

// ---------------------------------------------------------------------------
// Media menus: constraints and PPD choice positions

std::vector<std::string> itemStates(PopUpButton& popUp) {
    // Lists the titles in menu order with a mark on the disabled ones, so a single comparison
    // covers the number of items, their order and their state.
    std::vector<std::string> states;
    for (int i = 0; i < popUp.numberOfItems(); ++i)
        states.push_back(popUp.itemAtIndex(i)->title +
                         (popUp.isItemEnabled(i) ? "" : " (disabled)"));
    return states;
}

TEST(PublishingMedia, TheSlotAConstraintForbidsDisablesItsMediaItems) {
    // 3 paper sources, 5 cover media: the source at position 0 is cover item 2.
    Dialog d(Settings{{"MediaType", "Transparency"}});
    // The paper sources are the last items of the menu, so a source's item is its position plus
    // the difference in length: 0 + (5 - 3) = 2, which is Tray 1. Matching the positions directly
    // would disable Printer Default instead.
    d.open();
    d.tick("CmCheckBox");
    EXPECT_EQ(itemStates(d.popUp("CmMediaType")),
              (std::vector<std::string>{"Printer Default", "Thick Paper", "Tray 1 (disabled)",
                                        "Tray 2", "Tray 3"}));
    // A returned text is the driver's refusal, so the disabled item cannot be chosen as a user
    // would choose it.
    EXPECT_NE(drive::select(d.control("CmMediaType"), "Tray 1"), std::nullopt);
    // The insert menu lacks the undecodable second text; its Tray 1 item is
    // still the one disabled.
    EXPECT_EQ(itemStates(d.popUp("PiMediaType")),
              (std::vector<std::string>{"Printer Default", "Thick Paper", "Tray 1 (disabled)",
                                        "Tray 2", "Tray 3"}));

    d.changeSetting("MediaType", "Plain");
    // The menus pick up the lifted constraint when the panel is shown again.
    d.show();
    EXPECT_EQ(itemStates(d.popUp("CmMediaType"))[2], "Tray 1");
    EXPECT_EQ(itemStates(d.popUp("PiMediaType"))[2], "Tray 1");
}

struct ForbiddenTrayCase {
    const char* name;
    Settings settings;
    std::optional<std::string> lowerTraysLater; // set in another pane after showing
    // The pair of keys for one feature. The index key also tells the test which of the two menus
    // to look at.
    std::string indexKey, mediaKey;
};

// A cover or insert paper from a tray the marked choices forbid (the lower
// trays not installed) is neither shown selected nor saved: the menu falls
// back to the printer's default, which the host takes.
TEST(PublishingMedia, AMediaItemFromAForbiddenTrayFallsBackToThePrinterDefault) {
    const Settings cover = {{"OxCoverModeState", "On"},
                            {"OxCoverModeValue", "16"},
                            {"OxCovermodeRadioButtonState", "1"},
                            {"OxCmIndex", "6"}};
    const Settings insert = {{"OxPageinsertState", "On"},
                             {"OxPageinsertValue", "1"},
                             {"OxPageinsertNums", "3,"},
                             {"OxPiIndex", "5"}};
    // The first two cases open with the trays already missing. The third opens with them present
    // and removes them afterwards, so there the fallback has to happen during the save.
    const ForbiddenTrayCase cases[] = {
        {"RestoredCoverTray4", with(cover, {{"OrvLowerTrays", "NotInstalled"}}), std::nullopt,
         "OxCmIndex", "CoverMediaType"},
        {"RestoredInsertTray3", with(insert, {{"OrvLowerTrays", "NotInstalled"}}), std::nullopt,
         "OxPiIndex", "PageMediaType"},
        {"CoverTray4ThenTraysRemovedElsewhere", cover, "NotInstalled", "OxCmIndex",
         "CoverMediaType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d(c.settings, SHIPPED_PPD);
        d.open();
        // After a late change the panel is not shown again, so the menu is not checked and only
        // the saved keys count. In the other cases the fallback must be visible as soon as the
        // dialog is open.
        if (c.lowerTraysLater) {
            ASSERT_EQ(d.host().changeSetting("OrvLowerTrays", *c.lowerTraysLater), std::nullopt);
        } else {
            const char* menu = c.indexKey == "OxCmIndex" ? "CmMediaType" : "PiMediaType";
            EXPECT_EQ(d.popUp(menu).indexOfSelectedItem(), 0);
        }
        EXPECT_TRUE(d.save());
        // The index and the choice must fall back together. An index of 0 with the old tray still
        // named would contradict itself.
        EXPECT_EQ(d.setting(c.indexKey), "0");
        EXPECT_EQ(d.setting(c.mediaKey), "PrnDef");
    }
}

TEST(PublishingMedia, AnUndecodableTextShiftsNoItemOntoAnotherChoice) {
    struct Case {
        const char* item;
        const char* choice;
    };
    // The insert option's second choice has no menu item, so the items after it stand one place
    // before their choices. Using the item number as the choice position would take Thick Paper,
    // item 1, for the choice that was left out. Printer Default comes before the gap and works
    // either way.
    for (Case c : {Case{"Printer Default", "PrnDef"}, Case{"Thick Paper", "Thick"},
                   Case{"Tray 1", "Tray1"}, Case{"Tray 3", "Tray3"}}) {
        SCOPED_TRACE(c.item);
        Dialog d;
        d.open();
        pageInsert(d, "3");
        d.select("PiMediaType", c.item);
        EXPECT_TRUE(d.save());
        EXPECT_EQ(d.setting("PageMediaType"), c.choice);
    }
}

// ---------------------------------------------------------------------------
// A PPD that cannot carry a feature

TEST(PublishingAvailability, AFeatureWhoseMediaOptionIsMissingIsOffWithANote) {
    Dialog d(kBothFeaturesOn, kNoCoverMediaPPD);
    d.open();
    // Both features are stored as on, but only cover mode depends on the missing option, so page
    // insert has to come through untouched.
    EXPECT_EQ(boxState(d, "CmCheckBox"), "unticked/disabled");
    EXPECT_EQ(boxState(d, "PiCheckBox"), "ticked/enabled");
    auto& note = d.as<TextField>("PpdNote");
    EXPECT_FALSE(note.isHidden());
    EXPECT_EQ(note.stringValue(), "This printer has no cover paper choice: cover mode is not "
                                  "available.");
    EXPECT_TRUE(d.save());
    EXPECT_EQ(d.setting("OxCoverModeState"), "Off");
    EXPECT_EQ(d.setting("OxCoverModeValue"), std::nullopt);
    // The key must be absent and not "PrnDef", because this PPD has no such option to choose from.
    EXPECT_EQ(d.setting("CoverMediaType"), std::nullopt);
    EXPECT_EQ(d.setting("OxPageinsertState"), "On");
}

TEST(PublishingAvailability, WithoutAPaperSourceNeitherFeatureIsOffered) {
    Dialog d(kBothFeaturesOn, kNoMediaPPD);
    d.open();
    EXPECT_EQ(boxState(d, "CmCheckBox"), "unticked/disabled");
    EXPECT_EQ(boxState(d, "PiCheckBox"), "unticked/disabled");
    // With both features unavailable, one note names the two of them together.
    EXPECT_EQ(d.as<TextField>("PpdNote").stringValue(),
              "This printer has no paper source choice: cover mode and page insert are not "
              "available.");
    EXPECT_TRUE(d.save());
    EXPECT_EQ(d.setting("OxCoverModeState"), "Off");
    EXPECT_EQ(d.setting("OxPageinsertState"), "Off");
}

TEST(PublishingAvailability, WithEveryOptionThereIsNoNote) {
    Dialog d;
    d.open();
    EXPECT_TRUE(d.as<TextField>("PpdNote").isHidden());
}

TEST(PublishingSave, OxUnspecifiedFollowsTheFirstCoverChoiceWhateverIsSelected) {
    ScratchDirectory dir;
    // The altered PPD is made from the fixture, so the two differ only in the first cover choice.
    // The default is renamed together with the choice, or it would name one that no longer exists.
    // If a text is not found, find returns npos and replace throws, so a changed fixture cannot
    // slip through unnoticed.
    std::string text = readFile(kPublishingPPD);
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"*DefaultCoverMediaType: PrnDef",
                                              "*DefaultCoverMediaType: Plain"},
          {"*CoverMediaType PrnDef/Printer Default", "*CoverMediaType Plain/Plain"}})
        text.replace(text.find(from), from.size(), to);
    writeFile(dir.file("no-printer-default.ppd"), text);

    for (const std::string& ppd : {kPublishingPPD, dir.file("no-printer-default.ppd")}) {
        // Neither paper is the printer's default, so a "1" cannot come from what is selected. It
        // has to come from PrnDef being the first choice of the PPD.
        for (const char* media : {"Thick Paper", "Tray 2"}) {
            SCOPED_TRACE(ppd + " " + media);
            Dialog d(Settings{}, ppd);
            d.open();
            d.tick("CmCheckBox");
            d.select("CmMediaType", media);
            EXPECT_TRUE(d.save());
            EXPECT_EQ(d.setting("OxUnspecified"), ppd == kPublishingPPD ? "1" : "0");
        }
    }
}

// ---------------------------------------------------------------------------
// A queue that prints two-sided by default

TEST(PublishingDuplex, AFeatureOnAQueueDefaultingToTwoSidedNamesTheDuplexChoice) {
    ScratchDirectory dir;
    std::string text = readFile(kPublishingPPD);
    // The 20 is the length of "*DefaultDuplex: None" and has to be changed along with that text.
    text.replace(text.find("*DefaultDuplex: None"), 20, "*DefaultDuplex: DuplexTumble");
    writeFile(dir.file("two-sided.ppd"), text);

    struct Case {
        const char* name;
        Settings settings;
        bool coverMode;
        // With a feature on and no two-sided choice made, the queue's default is written out as
        // DuplexTumble. It stays absent when no feature is on or when "sides" already answers the
        // question, and a Duplex choice that was already made is kept.
        std::optional<std::string> duplex; // the "Duplex" setting after the save
    };
    for (const Case& c :
         {Case{"FeatureOn", {}, true, "DuplexTumble"}, Case{"FeaturesOff", {}, false, std::nullopt},
          Case{"SidesChosen", {{"sides", "one-sided"}}, true, std::nullopt},
          Case{"DuplexChosen", {{"Duplex", "DuplexNoTumble"}}, true, "DuplexNoTumble"}}) {
        SCOPED_TRACE(c.name);
        Dialog d(c.settings, dir.file("two-sided.ppd"));
        d.open();
        if (c.coverMode) d.tick("CmCheckBox");
        EXPECT_TRUE(d.save());
        EXPECT_EQ(d.setting("Duplex"), c.duplex);
    }
}

// ---------------------------------------------------------------------------
// Frame

TEST(PublishingFrame, KindNameKeysTabsAndHelp) {
    Dialog d;
    d.open();
    EXPECT_EQ(d.panel().panelKind(), "com.orvanta.pde.OXPublishing.PublishingKind");
    EXPECT_EQ(d.panel().panelName(), "Publishing");
    EXPECT_EQ(d.panel().supportedPPDOptionKeys(),
              (std::vector<std::string>{"CoverMediaType", "TransMediaType", "PageMediaType"}));
    auto& tabs = d.as<TabView>("tabView");
    // Stops the test on a wrong count, because the titles are read by index next.
    ASSERT_EQ(tabs.numberOfTabViewItems(), 2) << "the layout's third tab is removed";
    EXPECT_EQ(tabs.tabViewItemAtIndex(0)->title(), "Cover Mode");
    EXPECT_EQ(tabs.tabViewItemAtIndex(1)->title(), "Page Insert");
    // The removal must happen once. If it were repeated on each restore, the second one would take
    // away Page Insert.
    d.panel().restoreValuesAndReturnError();
    EXPECT_EQ(tabs.numberOfTabViewItems(), 2) << "a restore removes no further tab";

    // A false result goes with the panel opening the help by itself, which is why a shown page is
    // looked for right after the call.
    EXPECT_FALSE(d.panel().shouldShowHelp());
    // Calling back() on an empty list is undefined, so the test has to stop here if no page was
    // shown.
    ASSERT_FALSE(shownHelpPages().empty());
    EXPECT_EQ(shownHelpPages().back().filename(), "index.html");
    EXPECT_EQ(shownHelpPages().back().parent_path().filename(), "Publishing Help");
    // The order is part of the check: cover mode comes first and page insert second, and with
    // nothing stored both are off.
    EXPECT_EQ(d.panel().summaryInfo(),
              (SummaryInfo{{"Cover Mode", "Off"}, {"Page Insert", "Off"}}));
}

} // namespace
