// The custom box settings dialog and the print-time prompt, answered by
// script lines while the panel runs them modally.
#include "JobSettingsDialog.hpp"

namespace {

// Compared as a whole record, so the title, the message and the button text must all match.
const orv::AlertRecord kBoxNumberAlert = {.title = "Invalid Box Number",
                                          .message = "Please enter a box number from 1 to 1000.",
                                          .button = "OK"};

const Settings kCustomBox = {{"OxJobSettingsEnabled", "On"}, {"ZRCollate", "CustomBox"}};

// Inserting does not replace a key that is already there, so extra can add settings but cannot
// change the two from kCustomBox.
Settings customBoxWith(Settings extra) {
    Settings settings = kCustomBox;
    settings.insert(extra.begin(), extra.end());
    return settings;
}

// Puts the three keys on one line so that a case can state them together. A missing key shows as -
// and an empty value as "", a difference the cases rely on. A space follows each key, the last one
// too, which is why the expected strings end with one.
std::string boxKeys(JobSettingsDialog& dialog) {
    std::string text;
    for (const char* key : {"BoxNumberValue", "BoxPasswordValue", "OxCustomBoxPromptFlag"}) {
        auto value = dialog.setting(key);
        text += std::string(key) + "=" + (value ? "\"" + *value + "\"" : "-") + " ";
    }
    return text;
}

// The flag printed tells whether the print went ahead, and saved is the boxKeys text after the
// script has run.
struct PromptCase {
    const char* name;
    Settings settings;
    std::string answers; // script lines after "print"
    bool printed;
    std::string saved;
};

TEST(CustomBoxPrompt, AsksAtPrintTimeAndACancelStopsThePrintUnlessANumberWasGiven) {
    // Numbers are kept as typed, so 0007 stays 0007. An OK without a password stores an empty one,
    // while a cancel leaves the key missing. In the case with an earlier number, the typed 44 is
    // thrown away and the job prints with 0033.
    const PromptCase cases[] = {
        {"AnsweredWithBoxAndPassword", kCustomBox,
         "type boxNumberTextField 12\ntype passwordSecureTextField \"s3cret pw\"\npress okButton\n",
         true, R"(BoxNumberValue="12" BoxPasswordValue="s3cret pw" OxCustomBoxPromptFlag="On" )"},
        {"AnsweredWithoutPassword", kCustomBox, "type boxNumberTextField 0007\npress okButton\n",
         true, R"(BoxNumberValue="0007" BoxPasswordValue="" OxCustomBoxPromptFlag="On" )"},
        // Saved by the print's save before the prompt; the cancelled prompt saves nothing.
        {"CancelledWithoutANumber", kCustomBox, "type boxNumberTextField 12\npress cancelButton\n",
         false, R"(BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )"},
        {"CancelledWithAnEarlierNumber",
         customBoxWith({{"BoxNumberValue", "0033"},
                        {"BoxPasswordValue", "old"},
                        {"OxCustomBoxPromptFlag", "On"}}),
         "type boxNumberTextField 44\npress cancelButton\n", true,
         R"(BoxNumberValue="0033" BoxPasswordValue="old" OxCustomBoxPromptFlag="On" )"},
        {"NoPromptForAGivenNumber",
         customBoxWith({{"BoxNumberValue", "5"}, {"OxCustomBoxPromptFlag", "Off"}}), "", true,
         R"(BoxNumberValue="5" BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(kShippedPpd, c.settings);
        // The prompt opens inside the print command and takes the script lines that follow it, so
        // the answers have to come after "print".
        std::string out = dialog.run("print\n" + c.answers);
        EXPECT_TRUE(contains(out, c.printed ? "print: accepted" : "print: refused")) << out;
        // A cancelled prompt is a refusal, not a script error, and a line that found no control to
        // act on would show up here.
        EXPECT_FALSE(contains(out, "ERROR")) << out;
        EXPECT_EQ(boxKeys(dialog), c.saved);
        EXPECT_TRUE(orv::shownAlerts().empty());
    }
}

// One prompt is answered twice: OK with 0000 is refused and leaves it open, then 99999 is cut to
// 1000 and OK is accepted. The dumps in between show the window while it is still open.
TEST(CustomBoxPrompt, RefusesBoxZeroWithTheAlertAndStaysOpenShowingNoPassword) {
    JobSettingsDialog dialog(kShippedPpd, kCustomBox);
    std::string out = dialog.run("print\ntype passwordSecureTextField hunter22\n"
                                 "type boxNumberTextField 0000\npress okButton\ndump\n"
                                 "type boxNumberTextField 99999\ndump\npress okButton\n");
    // One alert for two presses of OK, so the second press raised none.
    EXPECT_EQ(orv::shownAlerts(), std::vector<orv::AlertRecord>{kBoxNumberAlert});
    EXPECT_TRUE(contains(out, "window customBoxPromptWindow \"Custom Box\" size=360x140 visible"))
        << out;
    EXPECT_TRUE(
        contains(out, "securefield passwordSecureTextField \"Password:\" text=\"********\""));
    EXPECT_FALSE(contains(out, "hunter22")) << "the dump masks the password";
    // Value check before length check: the pasted-in five digits show the maximum.
    EXPECT_TRUE(contains(out, "textfield boxNumberTextField \"Box number:\" text=\"1000\""));
    EXPECT_TRUE(contains(out, "print: accepted"));
    // The password was typed before the refusal and not again, so the refused OK must not have
    // cleared it.
    EXPECT_EQ(boxKeys(dialog),
              R"(BoxNumberValue="1000" BoxPasswordValue="hunter22" OxCustomBoxPromptFlag="On" )");
}

// With neither a number nor a prompt flag stored, the dialog has to start on asking, and both
// fields stay disabled until the other button is chosen.
TEST(CustomBoxSettings, OpensOnAskWhenPrintingWithoutANumber) {
    JobSettingsDialog dialog(kShippedPpd, kCustomBox);
    // The dump has to come before the cancel, while the settings dialog is still open.
    std::string out = dialog.run(
        "show OrvantaJobSettings\npress customBoxSettingsButton\ndump\npress cancelButton\n");
    EXPECT_TRUE(contains(out, "radiobutton specifyBoxNumberRadioButton \"Use this box number and "
                              "password:\" state=0"))
        << out;
    EXPECT_TRUE(contains(out, "radiobutton promptAtPrintRadioButton \"Ask for them when printing\" "
                              "state=1"));
    EXPECT_TRUE(contains(out, "textfield boxNumberTextField \"Box number:\" text=\"\" disabled"));
    EXPECT_TRUE(
        contains(out, "securefield passwordSecureTextField \"Password:\" text=\"\" disabled"));
}

// The alerts member is how many alerts the answers must raise; saved is the boxKeys text after the
// save.
struct SettingsCase {
    const char* name;
    Settings settings;
    std::string answers; // script lines while the dialog is open
    std::string saved;
    std::size_t alerts;
};

TEST(CustomBoxSettings, GivesTheBoxNowOrAsksForItAtPrintTime) {
    // 1000 is the largest number accepted. In the zero case the flag starts as On and is saved as
    // Off although the dialog was cancelled, because the refused OK had already changed it. Asking
    // at print time stores an empty number and password over 7 and pw, where a cancel keeps both.
    const SettingsCase cases[] = {
        {"SpecifyTheLargestBoxWithoutPassword", kCustomBox,
         "click specifyBoxNumberRadioButton\ntype boxNumberTextField 1000\npress okButton\n",
         R"(BoxNumberValue="1000" BoxPasswordValue="" OxCustomBoxPromptFlag="Off" )", 0},
        {"SpecifyZeroIsRefusedButClearsThePromptState",
         customBoxWith({{"OxCustomBoxPromptFlag", "On"}}),
         "click specifyBoxNumberRadioButton\ntype boxNumberTextField 0\npress okButton\n"
         "press cancelButton\n",
         R"(BoxNumberValue=- BoxPasswordValue=- OxCustomBoxPromptFlag="Off" )", 1},
        {"AskWhenPrintingClearsTheBox",
         customBoxWith({{"BoxNumberValue", "7"}, {"BoxPasswordValue", "pw"}}),
         "click promptAtPrintRadioButton\npress okButton\n",
         R"(BoxNumberValue="" BoxPasswordValue="" OxCustomBoxPromptFlag="On" )", 0},
        {"CancelKeepsThePanelsValues",
         customBoxWith({{"BoxNumberValue", "7"}, {"BoxPasswordValue", "pw"}}),
         "type boxNumberTextField 8\npress cancelButton\n",
         R"(BoxNumberValue="7" BoxPasswordValue="pw" OxCustomBoxPromptFlag="Off" )", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSettingsDialog dialog(kShippedPpd, c.settings);
        // The save comes after the answers have closed the dialog, so it writes what the panel
        // holds by then.
        std::string out = dialog.run("show OrvantaJobSettings\npress customBoxSettingsButton\n" +
                                     c.answers + "save\n");
        EXPECT_TRUE(contains(out, "save: accepted")) << out;
        EXPECT_EQ(boxKeys(dialog), c.saved);
        EXPECT_EQ(orv::shownAlerts().size(), c.alerts);
    }
}

// Joins the two dialogs: the settings dialog opens with 7 ready to edit, choosing to ask drops it,
// and the next print opens the prompt.
TEST(CustomBoxSettings, AskWhenPrintingLeadsToThePromptAtTheNextPrint) {
    JobSettingsDialog dialog(kShippedPpd, customBoxWith({{"BoxNumberValue", "7"}}));
    std::string out = dialog.run("show OrvantaJobSettings\npress customBoxSettingsButton\n"
                                 "dump\nclick promptAtPrintRadioButton\npress okButton\n"
                                 "print\ndump\npress cancelButton\n");
    EXPECT_TRUE(contains(out, "textfield boxNumberTextField \"Box number:\" text=\"7\" enabled"))
        << out;
    EXPECT_TRUE(contains(out, "window customBoxPromptWindow \"Custom Box\" size=360x140 visible"));
    // Had the 7 been kept, the cancelled prompt would have let the job print with it, so the
    // refusal also shows that the number is gone.
    EXPECT_TRUE(contains(out, "print: refused"));
}

} // namespace
