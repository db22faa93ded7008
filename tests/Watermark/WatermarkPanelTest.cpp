// The watermark panel in the real host on fixture PPDs: menus from the nine
// PPD options, the colour rules, repeat, transparency, restore and save.
#include "Alert.hpp"
#include "HelpBooks.hpp"
#include "RunProgram.hpp"
#include "WatermarkDialog.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace orv;
using namespace orv::test;

// The least that opens the dialog with the watermark on. Keys left out stay unset, so a test that
// starts from this also sees what the panel shows for an option with no stored value.
const Settings kOn = {{"OxWatermarkState", "On"}};

// Lays one set of settings over another: a key in both takes the value from more. The base is a
// copy, so shared constants such as kOn stay as they are.
Settings with(Settings base, const Settings& more) {
    for (const auto& [key, value] : more)
        base[key] = value;
    return base;
}

// Titles in menu order, item 0 first, so a comparison with a list checks the order of the items as
// well as their presence.
std::vector<std::string> titles(const PopUpButton& menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu.numberOfItems(); ++i)
        out.push_back(menu.itemAtIndex(i)->title);
    return out;
}

// What a control shows, as one text: a menu's selected title, a field's
// text, a check box's state.
std::string shown(WatermarkDialog& d, const std::string& name) {
    // A pointer rather than a reference, because dynamic_cast then answers null for another kind
    // of control and the next kind can be tried; on a reference it would throw.
    View* view = &d.control(name);
    if (auto* menu = dynamic_cast<PopUpButton*>(view)) return menu->titleOfSelectedItem();
    if (auto* field = dynamic_cast<TextField*>(view)) return field->stringValue();
    if (auto* box = dynamic_cast<CheckBox*>(view)) return box->state() ? "ticked" : "unticked";
    // No test expects this text, so a control of another kind fails the comparison instead of
    // slipping through.
    return "?";
}

// Seven of the nine options have a menu. The other two are the angle, with its stepper and text
// field, and the flag, which the repeat check box sets.
const char* const kMenus[] = {"WmTextPopUp", "WmFontPopUp",        "WmColorPopUp",    "WmTypePopUp",
                              "WmSizePopUp", "WmTransparentPopUp", "WmIntensityPopUp"};

TEST(WatermarkPanel, FrameNameSummaryAndHelp) {
    WatermarkDialog d(kWatermarkPPD);
    EXPECT_EQ(d.panel().panelKind(), "com.orvanta.pde.OXWatermark.WatermarkKind");
    EXPECT_EQ(d.panel().panelName(), "Watermark");
    EXPECT_EQ(d.panel().supportedPPDOptionKeys(),
              (std::vector<std::string>{"WmText", "WmFont", "WmColor", "WmType", "WmAngle",
                                        "WmFlag", "WmSize", "WmTransparent", "WmIntensity"}));
    // The summary is read on both sides of the tick with no save between, so it has to follow the
    // check box and not the stored settings.
    EXPECT_EQ(d.panel().summaryInfo(), (SummaryInfo{{"Watermark", "Off"}}));
    d.tick("WatermarkCheckBox");
    EXPECT_EQ(d.panel().summaryInfo(), (SummaryInfo{{"Watermark", "On"}}));

    // Called for its effect as well as its answer: the page it shows is looked up in the next
    // lines, so this has to come first.
    EXPECT_FALSE(d.panel().shouldShowHelp());
    // Stops the test on an empty list, since back() on an empty vector is undefined.
    ASSERT_FALSE(shownHelpPages().empty());
    EXPECT_EQ(shownHelpPages().back(), std::filesystem::path(PANEL_DIR) /
                                           "OXWatermark.bundle/Help/Watermark Help/index.html");
    // The path alone could name a page that was never built into the bundle, so the file itself is
    // looked for too.
    EXPECT_TRUE(std::filesystem::is_regular_file(shownHelpPages().back()));
}

TEST(WatermarkPanel, MenusComeFromTheNineOptionsWithTheirDefaults) {
    WatermarkDialog d(kWatermarkPPD);
    EXPECT_EQ(titles(d.popUp("WmTextPopUp")),
              (std::vector<std::string>{"CONFIDENTIAL", "DRAFT", "COPY"}));
    EXPECT_EQ(titles(d.popUp("WmFontPopUp")),
              (std::vector<std::string>{"Helvetica Bold", "Times Roman"}));
    EXPECT_EQ(titles(d.popUp("WmColorPopUp")), (std::vector<std::string>{"Red", "Blue", "Black"}));
    EXPECT_EQ(titles(d.popUp("WmTransparentPopUp")),
              (std::vector<std::string>{"Transparent", "Solid"}))
        << "listed in reverse PPD order";
    EXPECT_EQ(d.popUp("WmIntensityPopUp").numberOfItems(), 4);
    // The stepper's range and increment are wider than the choices: multiples of 15 such as 60 lie
    // within them but are not offered, and the panel has to pass over them.
    EXPECT_EQ(d.stepper().minValue(), 0);
    EXPECT_EQ(d.stepper().maxValue(), 180);
    EXPECT_EQ(d.stepper().increment(), 15);

    // Off: the defaults are selected and nothing but the check box can be used.
    const std::pair<const char*, const char*> selections[] = {
        {"WmTextPopUp", "CONFIDENTIAL"}, {"WmFontPopUp", "Helvetica Bold"},
        {"WmColorPopUp", "Black"},       {"WmTypePopUp", "Filled"},
        {"WmSizePopUp", "72 pt"},        {"WmTransparentPopUp", "Transparent"},
        {"WmIntensityPopUp", "Medium"},  {"WmAngleText", "0"},
        {"WatermarkRepeat", "unticked"}, {"WatermarkCheckBox", "unticked"}};
    // Black is the third colour, so a panel that left the menu on its first item would fail here.
    for (const auto& [name, title] : selections)
        EXPECT_EQ(shown(d, name), title) << name;
    for (const char* name : kMenus)
        EXPECT_FALSE(d.popUp(name).isEnabled()) << name;
    EXPECT_FALSE(d.stepper().isEnabled());
    EXPECT_FALSE(d.box("WatermarkRepeat").isEnabled());
    EXPECT_TRUE(d.box("WatermarkCheckBox").isEnabled());
    EXPECT_TRUE(d.as<TextField>("WmUnavailableNote").isHidden());

    // On with the default transparent item: the style is forced to its first item.
    d.tick("WatermarkCheckBox");
    for (const char* name : {"WmTextPopUp", "WmFontPopUp", "WmColorPopUp", "WmSizePopUp",
                             "WmTransparentPopUp", "WmIntensityPopUp"})
        EXPECT_TRUE(d.popUp(name).isEnabled()) << name;
    // The style menu is left out of the loop above because a transparent watermark is drawn
    // filled. It becomes usable once Solid is selected.
    EXPECT_FALSE(d.popUp("WmTypePopUp").isEnabled());
    EXPECT_TRUE(d.stepper().isEnabled());
    EXPECT_TRUE(d.angleText().isEnabled());
    EXPECT_TRUE(d.box("WatermarkRepeat").isEnabled());
}

// One printer and colour mode, and whether Red and Blue may be used there. The usable cases need
// both a colour device and CMYK, from the settings or from the PPD's default.
struct ColourCase {
    const char* name;
    const char* colorDevice; // the PPD's ColorDevice line, "" for none
    // Without a value the ColorModel key is left out of the settings, and the fixture's default,
    // CMYK, counts.
    std::optional<std::string> colorModel;
    // Decides three things at once: whether the first two colours are enabled, whether a stored
    // Red stays selected, and which colour the save writes.
    bool colourUsable;
};

TEST(WatermarkPanel, ColoursOnlyForAColourDevicePrintingInColour) {
    const ColourCase cases[] = {
        {"ColourDevice", "*ColorDevice: True", std::nullopt, true},
        {"ColourDeviceLowerCaseTrue", "*ColorDevice: true", std::nullopt, true},
        {"ColourDeviceInCMYK", "*ColorDevice: True", "CMYK", true},
        {"ColourDeviceInLowerCaseCmyk", "*ColorDevice: True", "cmyk", true},
        {"ColourDeviceInGray", "*ColorDevice: True", "Gray", false},
        {"ColourDeviceInAnotherModel", "*ColorDevice: True", "RGB", false},
        {"GreyDevice", "*ColorDevice: False", std::nullopt, false},
        {"GreyDeviceAskedForCMYK", "*ColorDevice: False", "CMYK", false},
        {"NoColorDeviceLine", "", std::nullopt, false},
    };
    const std::string fixture = readFile(kWatermarkPPD);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        std::string ppd = fixture;
        // 18 is the length of "*ColorDevice: True", so the whole entry is swapped and an empty
        // replacement removes it. If the fixture lost that text, find would answer npos and
        // replace would throw, so the case could not pass on an unchanged PPD.
        ppd.replace(ppd.find("*ColorDevice: True"), 18, c.colorDevice);
        writeFile(dir.file("colour.ppd"), ppd);
        Settings settings = with(kOn, {{"WmColor", "Red"}});
        if (c.colorModel) settings["ColorModel"] = *c.colorModel;

        WatermarkDialog d(dir.file("colour.ppd"), settings);
        PopUpButton& colours = d.popUp("WmColorPopUp");
        EXPECT_EQ(colours.isItemEnabled(0), c.colourUsable);
        EXPECT_EQ(colours.isItemEnabled(1), c.colourUsable);
        EXPECT_TRUE(colours.isItemEnabled(2)) << "the last colour is always usable";
        // The stored Red already gives way to Black when the dialog opens, before anything is
        // saved.
        EXPECT_EQ(colours.titleOfSelectedItem(), c.colourUsable ? "Red" : "Black");
        ASSERT_TRUE(d.save());
        EXPECT_EQ(d.setting("WmColor"), c.colourUsable ? "Red" : "Black");
    }
}

// The host reads the colour mode from the marked PPD choice where the
// settings do not name it (a queue set to greyscale with lpadmin -o), and the
// dialog's other panes may change it while the panel is open.
TEST(WatermarkPanel, ColourModeFromTheMarkedChoiceAndTheOtherPanes) {
    ScratchDirectory dir;
    std::string ppd = readFile(kWatermarkPPD);
    // 24 is the length of "*DefaultColorModel: CMYK". Only the default changes; the device is
    // still a colour device, so the grey can come from nowhere but the marked choice.
    ppd.replace(ppd.find("*DefaultColorModel: CMYK"), 24, "*DefaultColorModel: Gray");
    writeFile(dir.file("grey-queue.ppd"), ppd);
    {
        // No ColorModel among the settings here, which leaves the PPD's marked choice to decide.
        WatermarkDialog d(dir.file("grey-queue.ppd"), with(kOn, {{"WmColor", "Red"}}));
        EXPECT_FALSE(d.popUp("WmColorPopUp").isItemEnabled(0));
        EXPECT_EQ(d.selectedTitle("WmColorPopUp"), "Black");
    }

    WatermarkDialog d(kWatermarkPPD, kOn);
    d.select("WmColorPopUp", "Red");
    // An empty answer means that the host took the change. Without the assertion a refused change
    // would look like a panel that ignores the colour mode.
    ASSERT_EQ(d.host().changeSetting("ColorModel", "Gray"), std::nullopt);
    // Showing the panel again is what makes its menu follow a change from another pane.
    d.show();
    EXPECT_FALSE(d.popUp("WmColorPopUp").isItemEnabled(0));
    EXPECT_EQ(d.selectedTitle("WmColorPopUp"), "Black");
    ASSERT_EQ(d.host().changeSetting("ColorModel", "CMYK"), std::nullopt);
    d.show();
    EXPECT_TRUE(d.popUp("WmColorPopUp").isItemEnabled(0));
    // Colour is usable again, but the test picks one itself: it does not rely on the earlier Red
    // coming back.
    d.select("WmColorPopUp", "Blue");
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmColor"), "Blue");
}

// Greyscale chosen in another pane after the panel was last shown: the save
// writes the one colour a greyscale job can print.
TEST(WatermarkPanel, GreyscaleChosenElsewhereHoldsAtSave) {
    WatermarkDialog d(kWatermarkPPD, kOn);
    d.select("WmColorPopUp", "Red");
    ASSERT_EQ(d.host().changeSetting("ColorModel", "Gray"), std::nullopt);
    // There is no show() between the change and this save, so the save has to look up the colour
    // mode itself and not trust what the menu last showed.
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmColor"), "Black");
    // The dialog stays open after a save, so its menu must agree with what was written.
    EXPECT_EQ(d.selectedTitle("WmColorPopUp"), "Black");
    EXPECT_FALSE(d.popUp("WmColorPopUp").isItemEnabled(0));
}

// The fixture forbids a transparent watermark on two-sided (long edge)
// sheets; the real host refuses the choice under that constraint.
TEST(WatermarkPanel, AChoiceTheHostRefusesUnderTheConstraintsStopsTheSave) {
    WatermarkDialog d(kWatermarkPPD, {{"Duplex", "DuplexNoTumble"}});
    // No transparency is stored, so ticking leaves the menu on Transparent, the very choice that
    // the two-sided setting rules out.
    d.tick("WatermarkCheckBox");
    d.select("WmIntensityPopUp", "Dark");
    EXPECT_FALSE(d.save());
    // Exactly one alert, checked before the first one is indexed. It speaks in the titles that the
    // user sees, while the host's refusal below uses the PPD's keywords.
    ASSERT_EQ(shownAlerts().size(), 1u);
    EXPECT_EQ(shownAlerts()[0].title, "Watermark Setting Not Available");
    EXPECT_EQ(shownAlerts()[0].message,
              "The printer cannot use Watermark Transparency \"Transparent\" with the other print "
              "settings. Choose another Watermark Transparency, or change the setting it conflicts "
              "with.");
    EXPECT_EQ(d.host().refusals(),
              std::vector<std::string>{"WmTransparent=True conflicts with Duplex=DuplexNoTumble"});
    EXPECT_EQ(d.setting("WmTransparent"), std::nullopt);
    // The save hands over intensity after transparency, so stopping there leaves it unset. Nothing
    // is claimed here about the keys written earlier.
    EXPECT_EQ(d.setting("WmIntensity"), std::nullopt) << "nothing after the refused choice";

    // A solid watermark prints two-sided.
    d.select("WmTransparentPopUp", "Solid");
    EXPECT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmTransparent"), "False");
    // Dark was picked before the refused save and is still selected. It is written although a
    // solid watermark has its intensity menu disabled.
    EXPECT_EQ(d.setting("WmIntensity"), "Dark");
    // Alerts add up during the test, so a count that is still one means the second save raised
    // none.
    EXPECT_EQ(shownAlerts().size(), 1u);
}

TEST(WatermarkPanel, RepeatForcesTheAngleToZero) {
    WatermarkDialog d(kWatermarkPPD, kOn);
    // With no stored angle the stepper starts at 0, so two steps of 15 give 30, a value that
    // repeat visibly has to clear.
    d.step("WmAnglePopUp", "up");
    d.step("WmAnglePopUp", "up");
    EXPECT_EQ(d.angleText().stringValue(), "30");
    d.tick("WatermarkRepeat");
    EXPECT_FALSE(d.stepper().isEnabled());
    // Stepper and text field are checked separately, because a stepper still at 30 would bring the
    // old angle back at the next step.
    EXPECT_EQ(d.stepper().intValue(), 0);
    EXPECT_EQ(d.angleText().stringValue(), "0");
    EXPECT_FALSE(d.angleText().isEnabled());
    EXPECT_EQ(d.angleText().textColor(), "grey");
    EXPECT_EQ(d.angleText().backgroundColor(), "windowBackground");
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmAngle"), "0");
    // WmFlag carries two controls in one option: None with the watermark off, Single with it on,
    // Multiple with it on and repeated.
    EXPECT_EQ(d.setting("WmFlag"), "Multiple");

    d.tick("WatermarkRepeat", false);
    EXPECT_TRUE(d.stepper().isEnabled());
    EXPECT_EQ(d.angleText().textColor(), "black");
    EXPECT_EQ(d.angleText().backgroundColor(), "white");
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmFlag"), "Single");
}

TEST(WatermarkPanel, TwoChoiceTransparencyMenu) {
    WatermarkDialog d(kWatermarkPPD, kOn);
    // Item 0 shows the PPD's second choice: transparent.
    EXPECT_EQ(d.popUp("WmTransparentPopUp").indexOfSelectedItem(), 0);
    // Intensity and style exclude each other: intensity applies to a transparent watermark, style
    // to a solid one, so one of the two menus is disabled whenever the watermark is on.
    EXPECT_TRUE(d.popUp("WmIntensityPopUp").isEnabled());
    EXPECT_FALSE(d.popUp("WmTypePopUp").isEnabled());
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmTransparent"), "True");

    d.select("WmTransparentPopUp", "Solid");
    EXPECT_FALSE(d.popUp("WmIntensityPopUp").isEnabled());
    EXPECT_TRUE(d.popUp("WmTypePopUp").isEnabled());
    // Picked while the style menu is usable, so that the return to Transparent below has something
    // to undo.
    d.select("WmTypePopUp", "Outline");
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmTransparent"), "False");
    EXPECT_EQ(d.setting("WmType"), "Outline");

    // Back to transparent: an outline cannot be drawn through the pattern.
    d.select("WmTransparentPopUp", "Transparent");
    EXPECT_EQ(d.selectedTitle("WmTypePopUp"), "Filled");
    EXPECT_FALSE(d.popUp("WmTypePopUp").isEnabled());
    // The forced style must reach the settings too, or the Outline from the save before would
    // remain stored beside a transparent watermark.
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmType"), "Filled");
}

TEST(WatermarkPanel, SaveHandsOverTheSelectedIntensity) {
    // Neither value is Medium, the selection without a stored intensity, so a save that wrote that
    // instead would fail.
    for (const char* intensity : {"Lightest", "Dark"}) {
        SCOPED_TRACE(intensity);
        WatermarkDialog d(kWatermarkPPD, kOn);
        d.select("WmIntensityPopUp", intensity);
        ASSERT_TRUE(d.save());
        EXPECT_EQ(d.setting("WmIntensity"), intensity);
    }
}

TEST(WatermarkPanel, EverySaveWritesTheNineChoicesAndTheState) {
    // A key that is not the panel's own, to show that a save leaves the settings of others alone.
    WatermarkDialog d(kWatermarkPPD, {{"Other", "kept"}});
    d.tick("WatermarkCheckBox");
    d.select("WmTextPopUp", "DRAFT");
    d.select("WmFontPopUp", "Times Roman");
    d.select("WmColorPopUp", "Blue");
    d.select("WmSizePopUp", "96 pt");
    d.step("WmAnglePopUp", "up");
    ASSERT_TRUE(d.save());
    // The whole map is compared, so a missing or additional key fails as well. Values are the
    // PPD's keywords and not the menu titles: "Times Roman" is saved as TimesRoman and "96 pt" as
    // 96.
    EXPECT_EQ(d.settings(), (Settings{{"Other", "kept"},
                                      {"OxWatermarkState", "On"},
                                      {"WmText", "Draft"},
                                      {"WmFont", "TimesRoman"},
                                      {"WmColor", "Blue"},
                                      {"WmType", "Filled"},
                                      {"WmAngle", "15"},
                                      {"WmSize", "96"},
                                      {"WmFlag", "Single"},
                                      {"WmTransparent", "True"},
                                      {"WmIntensity", "Medium"}}));
    EXPECT_TRUE(shownAlerts().empty());
}

TEST(WatermarkPanel, OffWritesTheStateAndOnlyWmFlagNone) {
    // Off, yet with stored choices and a repeat flag, as left behind by earlier use. Options such
    // as WmFont are missing on purpose: an off save must not fill them in.
    const Settings before = {{"OxWatermarkState", "Off"}, {"WmText", "Draft"},
                             {"WmColor", "Blue"},         {"WmAngle", "90"},
                             {"WmFlag", "Multiple"},      {"WmIntensity", "Dark"}};
    WatermarkDialog d(kWatermarkPPD, before);
    ASSERT_TRUE(d.save());
    // Multiple becomes None and the rest stays, so the user's text, colour and angle are still
    // there when the watermark is turned on again.
    EXPECT_EQ(d.settings(), with(before, {{"WmFlag", "None"}}));

    // Turned on and off again in the same dialog: still off.
    d.tick("WatermarkCheckBox");
    // Ticking enables the controls but writes nothing by itself. If it did, the save that follows
    // would leave keys such as WmFont behind.
    d.tick("WatermarkCheckBox", false);
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.settings(), with(before, {{"WmFlag", "None"}}));
}

// One stored value and the control that must show it. The expected text is in the form that
// shown() answers, such as "ticked" for a check box.
struct RestoreCase {
    const char* name;
    Settings stored;
    const char* control;
    const char* expected;
};

TEST(WatermarkPanel, RestoreOfEachKey) {
    // Solid, so that the style menu shows what was restored.
    const Settings base = with(kOn, {{"WmTransparent", "False"}});
    // A value that is no choice is not treated like a missing one. Without WmAngle the field shows
    // 0, but a stored "60" shows 45; without WmTransparent the menu shows Transparent, but a
    // stored "Half" shows Solid. Keywords are matched with their case, so "copy" does not select
    // COPY.
    const RestoreCase cases[] = {
        {"Text", {{"WmText", "Copy"}}, "WmTextPopUp", "COPY"},
        {"TextNotAChoice", {{"WmText", "Secret"}}, "WmTextPopUp", "CONFIDENTIAL"},
        {"TextInTheWrongCase", {{"WmText", "copy"}}, "WmTextPopUp", "CONFIDENTIAL"},
        {"Font", {{"WmFont", "HelveticaBold"}}, "WmFontPopUp", "Helvetica Bold"},
        // The PPD's default font is its second choice, not the menu's first item.
        {"FontNotAChoice", {{"WmFont", "Comic"}}, "WmFontPopUp", "Times Roman"},
        {"Colour", {{"WmColor", "Blue"}}, "WmColorPopUp", "Blue"},
        {"ColourNotAChoice", {{"WmColor", "Mauve"}}, "WmColorPopUp", "Black"},
        {"Style", {{"WmType", "Outline"}}, "WmTypePopUp", "Outline"},
        {"StyleNotAChoice", {{"WmType", ""}}, "WmTypePopUp", "Filled"},
        {"Size", {{"WmSize", "24"}}, "WmSizePopUp", "24 pt"},
        {"SizeNotAChoice", {{"WmSize", "10"}}, "WmSizePopUp", "72 pt"},
        {"Intensity", {{"WmIntensity", "Dark"}}, "WmIntensityPopUp", "Dark"},
        {"IntensityNotAChoice", {{"WmIntensity", "Darkest"}}, "WmIntensityPopUp", "Medium"},
        {"Angle", {{"WmAngle", "90"}}, "WmAngleText", "90"},
        {"AngleNotAChoice", {{"WmAngle", "60"}}, "WmAngleText", "45"},
        {"AngleNotANumber", {{"WmAngle", "steep"}}, "WmAngleText", "45"},
        {"TransparentFirstChoice", {{"WmTransparent", "False"}}, "WmTransparentPopUp", "Solid"},
        {"TransparentSecondChoice",
         {{"WmTransparent", "True"}},
         "WmTransparentPopUp",
         "Transparent"},
        {"TransparentNotAChoice", {{"WmTransparent", "Half"}}, "WmTransparentPopUp", "Solid"},
        {"FlagMultiple", {{"WmFlag", "Multiple"}}, "WatermarkRepeat", "ticked"},
        {"FlagSingle", {{"WmFlag", "Single"}}, "WatermarkRepeat", "unticked"},
        {"FlagNone", {{"WmFlag", "None"}}, "WatermarkRepeat", "unticked"},
        {"StateOnInLowerCase",
         {{"OxWatermarkState", "on"}, {"WmText", "Copy"}},
         "WatermarkCheckBox",
         "unticked"},
        {"StateOn", {{"WmText", "Copy"}}, "WatermarkCheckBox", "ticked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own keys win over the base: StateOnInLowerCase replaces On with "on", which
        // does not count as on, while StateOn keeps the base's On.
        WatermarkDialog d(kWatermarkPPD, with(base, c.stored));
        EXPECT_EQ(shown(d, c.control), c.expected);
    }
}

TEST(WatermarkPanel, RestoredFirstTransparencyChoiceIsSolid) {
    WatermarkDialog d(kWatermarkPPD, with(kOn, {{"WmTransparent", "False"}}));
    // The menu lists the PPD's choices in reverse, so the first choice, False, sits at index 1.
    // Mixing up the two orders would turn a solid watermark transparent.
    EXPECT_EQ(d.popUp("WmTransparentPopUp").indexOfSelectedItem(), 1);
    EXPECT_FALSE(d.popUp("WmIntensityPopUp").isEnabled());
    EXPECT_TRUE(d.popUp("WmTypePopUp").isEnabled());
}

TEST(WatermarkPanel, RestoreThenSaveGivesBackWhatWasStored) {
    // Light is stored beside a solid watermark, whose intensity menu is disabled; it has to
    // survive all the same. Red can stay because the fixture is a colour device in CMYK.
    const Settings stored = {
        {"OxWatermarkState", "On"}, {"WmText", "Copy"},    {"WmFont", "HelveticaBold"},
        {"WmColor", "Red"},         {"WmType", "Outline"}, {"WmAngle", "180"},
        {"WmSize", "36"},           {"WmFlag", "Single"},  {"WmTransparent", "False"},
        {"WmIntensity", "Light"}};
    WatermarkDialog d(kWatermarkPPD, stored);
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.settings(), stored);
}

TEST(WatermarkPanel, AngleStepperOffersOnlyThePPDsAngles) {
    WatermarkDialog d(kWatermarkPPD, kOn);
    std::vector<std::string> seen;
    // Six angles are offered, so the seventh step goes round once and lands on 15 again.
    for (int i = 0; i < 7; ++i) {
        d.step("WmAnglePopUp", "up");
        seen.push_back(d.angleText().stringValue());
        // Field and stepper must agree after each step, because the next step starts from the
        // stepper's number: at 45 an increment of 15 gives 60, and the panel moves both on to 90.
        EXPECT_EQ(std::to_string(d.stepper().intValue()), seen.back());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"15", "30", "45", "90", "180", "0", "15"}))
        << "60 and 75 are no choices; past the last angle comes the first";
    // From 15 the first step down gives 0 and the second wraps round to 180, the last angle.
    d.step("WmAnglePopUp", "down");
    d.step("WmAnglePopUp", "down");
    EXPECT_EQ(d.angleText().stringValue(), "180");
    d.step("WmAnglePopUp", "down");
    EXPECT_EQ(d.angleText().stringValue(), "90");
    ASSERT_TRUE(d.save());
    EXPECT_EQ(d.setting("WmAngle"), "90");
}

TEST(WatermarkPanel, ATypedAngleSnapsToTheNearestChoice) {
    // The stepper takes the typed number within its range (0 to 180 here),
    // as the platform's stepper does; the panel then snaps it to a choice.
    const std::pair<const char*, const char*> cases[] = {
        {"50", "45"},
        {"100\u00B0", "90"},
        {" 30", "30"},
        {"135", "90"}, // a tie goes to the smaller angle
        {"170", "180"},
        {"-10", "0"},
        {"359", "180"},
        {"abc", "0"},
        {"99999999999999999999", "180"},
    };
    // One dialog serves the whole table, so each result must depend on the typed text alone and
    // not on the angle left by the case before.
    WatermarkDialog d(kWatermarkPPD, kOn);
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        // Two stages can change the number. 359 is first held to 180, which is a choice. 50 is
        // within range but 5 away from 45 and 40 away from 90, so it becomes 45. Text without a
        // number counts as 0.
        d.type("WmAngleText", typed);
        EXPECT_EQ(d.angleText().stringValue(), expected);
        EXPECT_EQ(std::to_string(d.stepper().intValue()), expected);
        ASSERT_TRUE(d.save());
        EXPECT_EQ(d.setting("WmAngle"), expected);
    }
}

TEST(WatermarkPanel, SaveCommitsTheAngleBeingTyped) {
    WatermarkDialog d(kWatermarkPPD, kOn);
    // Leaves the field in the middle of an edit, with nothing confirmed yet; the next line makes
    // sure of that, since otherwise the save would have nothing to commit.
    ASSERT_TRUE(d.angleText().typeReplacingText("88"));
    ASSERT_TRUE(d.angleText().isEditing());
    ASSERT_TRUE(d.save());
    // 88 is snapped like a confirmed entry: 2 away from 90 and 43 away from 45.
    EXPECT_EQ(d.setting("WmAngle"), "90");
    EXPECT_EQ(d.angleText().stringValue(), "90");
}

// A gesture made while an angle is still being typed, and the state it must lead to. The enabled
// flag holds for the text field and the stepper alike.
struct TypedThenCase {
    const char* name;
    std::function<void(WatermarkDialog&)> gesture;
    std::string angle;
    bool angleEnabled;
};

// An angle still being typed is taken before another control acts, so that
// the control's rule (repeat: no angle; a step: from the typed angle) stands.
TEST(WatermarkPanel, AnAngleBeingTypedIsTakenBeforeAnotherControlActs) {
    // The typed angle is 30. Ticking repeat must end at 0; an edit committed too late would put 30
    // back. A step up must end at 45; a step from the old angle, 0, would give 15.
    const TypedThenCase cases[] = {
        {"RepeatTicked", [](WatermarkDialog& d) { d.tick("WatermarkRepeat"); }, "0", false},
        {"SteppedUp", [](WatermarkDialog& d) { d.step("WmAnglePopUp", "up"); }, "45", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatermarkDialog d(kWatermarkPPD, kOn);
        ASSERT_TRUE(d.angleText().typeReplacingText("30"));
        // The gesture acts on the open edit; the save comes only afterwards, so it cannot be what
        // settles the order of the two.
        c.gesture(d);
        ASSERT_TRUE(d.save());
        EXPECT_EQ(d.setting("WmAngle"), c.angle);
        EXPECT_EQ(d.angleText().stringValue(), c.angle);
        EXPECT_EQ(d.angleText().isEnabled(), c.angleEnabled);
        EXPECT_EQ(d.stepper().isEnabled(), c.angleEnabled);
    }
}

TEST(WatermarkPanel, APPDWithoutTheNineOptionsOffersNoWatermark) {
    for (const std::string& ppd : {kNoWatermarkPPD, std::string()}) {
        SCOPED_TRACE(ppd.empty() ? "no PPD" : ppd);
        // The stored settings ask for a watermark that this printer cannot offer, as when they
        // were made for another queue.
        WatermarkDialog d(ppd, with(kOn, {{"WmText", "Draft"}}));
        EXPECT_FALSE(d.box("WatermarkCheckBox").isEnabled());
        // The box is cleared as well as disabled, or the user would face a ticked watermark with
        // no way to turn it off.
        EXPECT_EQ(d.box("WatermarkCheckBox").state(), 0);
        const TextField& note = d.as<TextField>("WmUnavailableNote");
        EXPECT_FALSE(note.isHidden());
        EXPECT_EQ(note.stringValue(), "This printer offers no watermark settings.");
        EXPECT_EQ(d.panel().summaryInfo(), (SummaryInfo{{"Watermark", "Off"}}));
        ASSERT_TRUE(d.save());
        // Only the state is corrected. The stored text stays, and no WmFlag is added, unlike an
        // off save on a PPD that has the option.
        EXPECT_EQ(d.settings(), (Settings{{"OxWatermarkState", "Off"}, {"WmText", "Draft"}}));
    }
}

} // namespace
