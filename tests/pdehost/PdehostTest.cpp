// The pdehost command end to end: the built binary loads the test panel
// through its entry point, runs a script against it and prints the options.
// Standard output carries only the options of an accepted dialog; what the
// commands show, the alerts and the errors are on standard error.
#include "Conversation.hpp"
#include "PdehostCommand.hpp"
#include "RunProgram.hpp"
#include "ScriptRunner.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adjacent string literals are joined at compile time, so PPD_FIXTURES_DIR has to be a literal
// macro. The tests rely on the options A and B in this PPD and on its constraint, which rules out
// A1 and A2 while B is B2; a change to the fixture shifts the item marks and conflict messages
// expected below.
const std::string kAB = PPD_FIXTURES_DIR "/ab.ppd";

// Gives a test its own settings file and preferences folder inside one scratch directory. Neither
// path is created here, so a test that needs content there writes it before run(). Both outlive a
// single run(), so a second run() on the same object starts from whatever the first one stored.
struct Pdehost {
    // Has to stay the first member: members are initialised in declaration order, and the two
    // paths below call dir.file() in their initialisers.
    ScratchDirectory dir;
    std::string settingsPath = dir.file("settings");
    std::string prefsDir = dir.file("prefs"); // never the user's own

    // Runs the command once to its end with the script as its whole standard input, which is why
    // script errors name <stdin> with a line number. The extra arguments go in ahead of the
    // deliverable, so options can be added without disturbing the last place on the command line.
    ProgramResult run(const std::string& script, std::vector<std::string> extra = {}) {
        ProgramRun run;
        run.arguments = {PDEHOST_PATH,   "--ppd",         kAB,       "--settings", settingsPath,
                         "--plugin-dir", TEST_PLUGIN_DIR, "--prefs", prefsDir};
        run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
        run.arguments.push_back("TestPanel");
        run.input = script;
        return runProgram(run);
    }
};

// The option list: standard output holds it alone, on one line.
std::string optionList(const ProgramResult& result) {
    // The placeholder keeps "nothing was printed" apart from an accepted dialog with an empty
    // list, which would be a lone newline and come back as "". One newline is cut off, so a second
    // line of output stays in the result and fails the comparison.
    if (result.out.empty() || result.out.back() != '\n') return "(no option list)";
    return result.out.substr(0, result.out.size() - 1);
}

// The size test has to come first: for a text shorter than the ending the subtraction would wrap
// round to a huge position and compare() would throw std::out_of_range.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Pdehost, RunsAScriptedDialogAndPrintsTheOptionList) {
    Pdehost host;
    // Other is set by no command of the script, so it checks that a setting already in the file is
    // carried through to the option list and the rewritten file with its escaped space intact.
    // B=B1 leaves the items of A selectable.
    writeFile(host.settingsPath, "B=B1\nOther=kept\\ value\n");
    // The angle has no stored value and starts at 0, so two steps up of 15 each give 30, and both
    // the stepper and its text field must show it. The note is typed in a modal window and has to
    // be confirmed with OK before dump, summary and print can address the dialog again.
    auto result = host.run(R"(# a whole dialog
show TestPanel
tick enableBox
select choicePopUp "Second A"
select tabView Code
type codeField 12a345
step angleStepper up
step angleStepper up
click noteButton
type noteField "two words"
press OK
dump
summary
print
)");
    // Stops the test here when the run failed, with the command's own messages as the explanation,
    // instead of adding a string of follow-on failures below.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err.find("pdehost:"), std::string::npos) << result.err;
    // The formatter refused the letter and the fifth digit while typing.
    EXPECT_NE(result.err.find("textfield codeField text=\"1234\" enabled"), std::string::npos)
        << result.err;
    // Items count from 0: None is 0, First A is 1 and Second A is 2. The same choice appears in
    // the option list as A=A2, so this covers the step from the item shown to the PPD choice.
    EXPECT_NE(result.err.find("popup choicePopUp selected=2 items=[\"None\", \"First A\", "
                              "\"Second A\"] enabled"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("summary: Test Panel: \"Test Panel\" = \"On\"\n"), std::string::npos);
    EXPECT_TRUE(endsWith(result.err, "print: accepted\n")) << result.err;
    EXPECT_NE(result.err.find("stepper angleStepper value=30 range=0..345 step=15 enabled\n"
                              "      textfield angleText text=\"30\" enabled"),
              std::string::npos)
        << result.err;
    // The names come out in sorted order whatever order the script touched them in. The space
    // inside a value is escaped with a backslash, so a reader that splits the line at plain spaces
    // still sees TestNote as one option.
    EXPECT_EQ(optionList(result), "A=A2 B=B1 Other=kept\\ value TestAngle=30 TestCode=1234 "
                                  "TestNote=two\\ words TestState=On");
    // The settings file holds the same pairs in the same order and with the same escaping as the
    // option list, one to a line.
    EXPECT_EQ(readFile(host.settingsPath), "A=A2\nB=B1\nOther=kept\\ value\nTestAngle=30\n"
                                           "TestCode=1234\nTestNote=two\\ words\nTestState=On\n");
}

TEST(Pdehost, RestoresFromTheSettingsAndKeepsConstrainedItemsDisabled) {
    Pdehost host;
    // TestState=On is stored so that the panel comes up enabled, and the pop-up refuses the item
    // below because of the constraint and not because the whole control is off.
    writeFile(host.settingsPath, "TestState=On\nTestCode=4321\nB=B2\n");
    auto result = host.run("show TestPanel\ndump\nselect choicePopUp \"First A\"\n");
    EXPECT_EQ(result.exitStatus, 2);
    // While B is B2 the constraint (A, any, B, B2) disables A1 and A2.
    EXPECT_NE(result.err.find("items=[\"None\", \"First A\"(disabled), \"Second A\"(disabled)]"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("text=\"4321\""), std::string::npos);
    // The newline at the start of the expected text pins the message to a line of its own, and the
    // match at the end shows that the error is the last thing written.
    EXPECT_TRUE(
        endsWith(result.err, "\npdehost: <stdin>:3: choicePopUp: item First A is disabled\n"))
        << result.err;
    EXPECT_EQ(result.out, "");
    // The input is deliberately not in the sorted order a save produces: TestState stands before B
    // here, while a rewritten file would put B first. Even a rewrite with unchanged values would
    // therefore show.
    EXPECT_EQ(readFile(host.settingsPath), "TestState=On\nTestCode=4321\nB=B2\n")
        << "a failed run leaves the settings file alone";
}

// Status 1 stands for a panel that refused, as opposed to 2 for a script or command line that
// could not be carried out. Ticking the box without entering a code is what makes the panel
// refuse. A refusal does not end the script, so the alerts command after it still runs.
TEST(Pdehost, ARefusedSaveEndsWithStatusOneAndTheAlert) {
    Pdehost host;
    auto result = host.run("show TestPanel\ntick enableBox\nsave\nalerts\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "") << "no option list";
    // The alert as it was shown, the verdict, the alert listed again, the reason of the status.
    const std::string alert = "alert: \"Code Error\" \"Please enter a four-digit code.\" [OK]\n";
    // Standard error is compared as a whole, so an additional line or a changed order fails too.
    // The alert text stands in it twice: once when it is raised and once when the alerts command
    // lists it.
    EXPECT_EQ(result.err, alert + "save: refused\n" + alert +
                              "pdehost: a panel refused the last save; nothing was written\n");
    // The scratch directory must be completely empty, which rules out a preferences folder or a
    // leftover temporary file as well as the settings file.
    EXPECT_EQ(host.dir.entries().size(), 0u) << "no settings file written";

    // Mending the entry and saving again is what counts.
    result = host.run("show TestPanel\ntick enableBox\nsave\nselect tabView Code\n"
                      "type codeField 0042\nsave\n");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The code is kept as text, so 0042 keeps its leading zeros. An option with an empty value is
    // still listed, as the bare "TestNote=".
    EXPECT_EQ(optionList(result), "TestAngle=0 TestCode=0042 TestNote= TestState=On");
}

// Unlike type, edit leaves the field in its editing state, which the dump shows as "editing". No
// command ends the edit before save, so the code can reach the option list only if save itself
// commits it.
TEST(Pdehost, SaveCommitsTheEditInProgress) {
    Pdehost host;
    auto result = host.run("show TestPanel\ntick enableBox\nselect tabView Code\n"
                           "edit codeField 0042\ndump\nsave\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("textfield codeField text=\"0042\" editing enabled"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(optionList(result), "TestAngle=0 TestCode=0042 TestNote= TestState=On");
}

TEST(Pdehost, TableCommandsOnAListKeptInThePreferences) {
    Pdehost host;
    // The fixture merely names the preferences folder, so it has to exist before a file can be put
    // into it.
    std::filesystem::create_directories(host.prefsDir);
    writeFile(host.prefsDir + "/preferences.json", R"({"TestPanelList": [
        {"CodeID": "20", "DescriptionID": "beta"},
        {"CodeID": "10", "DescriptionID": "gamma"},
        {"CodeID": "30", "DescriptionID": "alpha"}]})");
    // The first header click sorts by description: alpha, beta, gamma. The second reverses it:
    // gamma, beta, alpha. From row #0 one key press down selects row 1, then two more follow, of
    // which the second has no row left to move to. The double click takes row #1, beta with the
    // code 20, and the context menu deletes row #0, gamma.
    auto result = host.run(R"(show TestPanel
select tabView List
header listTable DescriptionID
dump
header listTable DescriptionID
select listTable #0
key listTable down
dump
key listTable down
key listTable down
doubleclick listTable #1
menu listTable #0 Delete
dump
save
)");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The mark behind a column title shows the sort column and its direction, ^ for ascending and
    // v for descending. A selection of -1 means that no row is selected.
    const std::string ascending =
        "table listTable columns=[CodeID, DescriptionID^] "
        "rows=[[\"30\", \"alpha\"], [\"20\", \"beta\"], [\"10\", \"gamma\"]] "
        "selected=-1 enabled";
    EXPECT_NE(result.err.find(ascending), std::string::npos) << result.err;
    const std::string descendingMoved = "columns=[CodeID, DescriptionIDv] "
                                        "rows=[[\"10\", \"gamma\"], [\"20\", \"beta\"], "
                                        "[\"30\", \"alpha\"]] selected=1";
    EXPECT_NE(result.err.find(descendingMoved), std::string::npos) << result.err;
    // The deletion acts on the row the menu was opened on, #0, and not on the row double-clicked
    // before it, #1. Afterwards no row is selected.
    EXPECT_NE(result.err.find("rows=[[\"20\", \"beta\"], [\"30\", \"alpha\"]] selected=-1"),
              std::string::npos)
        << "the row under the context menu is gone: " << result.err;
    // TestPicked is the CodeID of the double-clicked row. Had the double click counted rows in the
    // order of the file, row #1 would have been gamma and the value 10.
    EXPECT_EQ(optionList(result), "TestAngle=0 TestNote= TestPicked=20 TestState=Off");
    // The list itself lives in the preferences and not in the options, so the deletion has to be
    // looked for here. Checking for beta first guards against an emptied file passing the check
    // for gamma.
    EXPECT_NE(readFile(host.prefsDir + "/preferences.json").find("beta"), std::string::npos);
    EXPECT_EQ(readFile(host.prefsDir + "/preferences.json").find("gamma"), std::string::npos)
        << "the shortened list is stored";
}

TEST(Pdehost, AnotherPaneChangesTheMarksAndThePanelIsShownAgainUnderThem) {
    Pdehost host;
    auto result = host.run(R"(show TestPanel
tick enableBox
select choicePopUp "First A"
select tabView Code
type codeField 1234
set Other "a b"
unset Other
save
conflicts B B2
set B B2
)");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("conflicts: B=B2: A=A1\n"), std::string::npos) << result.err;
    EXPECT_TRUE(endsWith(result.err, "\npdehost: <stdin>:10: B=B2 conflicts with A=A1\n"))
        << result.err;

    // The same host is used again on purpose. Had the accepted save of the failed run reached the
    // settings file, A=A1 would be in force and set B B2 would be refused once more; so settings
    // must be written only after the script has ended well. The second show is needed to display
    // the panel under the new marks.
    result = host.run(R"(show TestPanel
set B B2
conflicts A A1
show TestPanel
dump
save
)");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("conflicts: A=A1: B=B2\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("items=[\"None\", \"First A\"(disabled), \"Second A\"(disabled)]"),
              std::string::npos)
        << result.err;
    // TestState=Off confirms that nothing from the first run was restored, since that script had
    // ticked the box.
    EXPECT_EQ(optionList(result), "B=B2 TestAngle=0 TestNote= TestState=Off");
}

TEST(Pdehost, APreferencesFileThatDoesNotParseReachesThePanelAsAnError) {
    Pdehost host;
    std::filesystem::create_directories(host.prefsDir);
    // The array and the object are left open, so the file exists and can be read but is no valid
    // JSON.
    writeFile(host.prefsDir + "/preferences.json", "{\"TestPanelList\": [");
    auto result = host.run("show TestPanel\nsave\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // A broken preferences file costs the user an alert and not the dialog: the run still ends
    // with status 0. The expected text stops at "corrupt-" because the rest of the new name is not
    // fixed by this test.
    EXPECT_NE(result.err.find("alert: \"Preferences\" \"" + host.prefsDir +
                              "/preferences.json: not a preferences file; kept as " +
                              host.prefsDir + "/preferences.json.corrupt-"),
              std::string::npos)
        << result.err;
}

// The note "hold" is what the test panel objects to. Pressing OK accepts it in the modal window,
// and the refusal comes only with print, so this reaches the check made at printing and not the
// one on entry.
TEST(Pdehost, TheLastCheckBeforePrintingCanRefuse) {
    Pdehost host;
    auto result = host.run("show TestPanel\nselect tabView Code\nclick noteButton\n"
                           "type noteField hold\npress OK\nprint\n");
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(endsWith(result.err,
                         "print: refused\n"
                         "pdehost: a panel refused the last print; nothing was written\n"))
        << result.err;
}

// The text is typed before Cancel, so the empty TestNote in the option list shows that it was
// dropped with the window. The dump in between is taken while the window is open and has to show
// that window.
TEST(Pdehost, CancelInAModalWindowKeepsThePanelsValue) {
    Pdehost host;
    auto result = host.run("show TestPanel\nselect tabView Code\nclick noteButton\n"
                           "dump\ntype noteField changed\npress Cancel\nsave\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("window noteWindow \"Note\""), std::string::npos) << result.err;
    EXPECT_EQ(optionList(result), "TestAngle=0 TestNote= TestState=Off");
}

TEST(Pdehost, ShowsHelpAndTheKeyOfAMissingText) {
    Pdehost host;
    // Neither command needs a panel to be shown first. Both write to standard error, so standard
    // output stays empty although the script did produce something to read.
    auto result = host.run("help TestPanel\nsummary\n");
    EXPECT_NE(result.err.find("help: " TEST_PLUGIN_DIR "/TestPanel.bundle/Help/Test Panel Help/"
                              "index.html\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("\"Test Panel\" = \"Off\""), std::string::npos);
    // Looking without saving or printing accepts nothing.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(endsWith(result.err, "\npdehost: the script ended without save or print: nothing "
                                     "was accepted\n"))
        << result.err;
}

// One bad script and its message. The error is given without the leading "pdehost: " and the final
// newline, which the loop adds; the name appears just in the trace of a failure.
struct ScriptFault {
    const char* name;
    std::string script;
    std::string error;
};

TEST(Pdehost, AFaultyScriptLineGetsItsNumberAndAClearMessage) {
    const ScriptFault faults[] = {
        {"UnknownCommand", "show TestPanel\nfrobnicate x\n",
         "<stdin>:2: unknown command \"frobnicate\""},
        {"MissingArgument", "\n\nselect choicePopUp\n", "<stdin>:3: usage: select CONTROL ITEM"},
        {"ExtraArgument", "save now\n", "<stdin>:1: usage: save"},
        {"UnterminatedQuote", "type codeField \"12\n", "<stdin>:1: unterminated quoted text"},
        {"NoPanelShown", "click enableBox\n", "<stdin>:1: no panel is shown: use show PANEL first"},
        {"UnknownPanel", "show Nothing\n", "<stdin>:1: no panel \"Nothing\""},
        {"UnknownControl", "show TestPanel\nclick nothing\n",
         "<stdin>:2: no control \"nothing\" in the shown panel"},
        {"WrongKind", "show TestPanel\ntick choicePopUp\n",
         "<stdin>:2: choicePopUp is a popup, not a check box"},
        {"Disabled", "show TestPanel\nselect choicePopUp None\n",
         "<stdin>:2: choicePopUp is disabled"},
        {"HiddenTab", "show TestPanel\ntick enableBox\ntype codeField 1\n",
         "<stdin>:3: codeField is hidden"},
        {"NoSuchItem", "show TestPanel\nselect tabView #7\n", "<stdin>:2: tabView has no tab #7"},
        {"DialogCommandInModalWindow",
         "show TestPanel\nselect tabView Code\nclick noteButton\nsave\n",
         "<stdin>:4: the window \"Note\" is open: save needs the dialog"},
        {"ScriptEndsWithWindowOpen", "show TestPanel\nselect tabView Code\nclick noteButton\n",
         "<stdin>:3: the script ended while the window \"Note\" is still open"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // A fresh host for each case, so no settings or preferences pass from one script to the
        // next.
        Pdehost host;
        auto result = host.run(fault.script);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err, "pdehost: " + fault.error + "\n");
        EXPECT_EQ(result.out, "") << "no option list";
    }
}

// A pdehost of its own, in <dir>/bin with a plug-in folder <dir>/lib beside
// it, as installed; the build tree's own lib folder stays out of the way.
struct PlacedPdehost {
    // Declared before binary, whose initialiser asks it for a path.
    ScratchDirectory dir;
    std::string binary = dir.file("bin/pdehost");
    // Builds the installed layout with an empty lib folder. The command is copied and not linked,
    // so that it really stands in the new folder when it looks for plug-ins beside itself; the
    // panels are added later with placePanelAs().
    PlacedPdehost() {
        std::filesystem::create_directories(dir.file("bin"));
        std::filesystem::create_directories(dir.file("lib"));
        std::filesystem::copy_file(PDEHOST_PATH, binary);
        // Sets the mode outright, so the copy can be executed whatever permissions the copying
        // gave it.
        std::filesystem::permissions(binary, std::filesystem::perms::owner_all);
    }
    // The test panel under the name of a real deliverable.
    void placePanelAs(const std::string& name) {
        // The library and its bundle must carry the same base name. The contents stay those of the
        // test panel, so under any name it still calls itself "Test Panel" and writes the same
        // options.
        std::filesystem::copy_file(TEST_PLUGIN_DIR "/TestPanel.so",
                                   dir.file("lib/" + name + ".so"));
        // Without the recursive option the folders inside the bundle, such as the help, would be
        // left out.
        std::filesystem::copy(TEST_PLUGIN_DIR "/TestPanel.bundle",
                              dir.file("lib/" + name + ".bundle"),
                              std::filesystem::copy_options::recursive);
    }
};

// Runs the same command line twice, first with the empty lib folder and then with the four panels
// in it. No --plugin-dir is given, so the folder has to be found from the place of the binary.
TEST(Pdehost, WithNoDeliverableNamedItLoadsTheFourPanelsOnceEach) {
    PlacedPdehost placed;
    ProgramRun run;
    run.arguments = {placed.binary, "--prefs", placed.dir.file("prefs")};
    run.input = "summary\n";
    auto result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    // rfind with position 0 tries the start of the text alone, so a result of 0 means "begins
    // with". The message names the first of the default panels and the folder beside the binary
    // first in the search; the folders after it are left open.
    EXPECT_EQ(result.err.rfind("pdehost: no deliverable \"OXPublishing\" (OXPublishing.so) in " +
                                   placed.dir.file("lib") + ", ",
                               0),
              0u)
        << result.err;
    EXPECT_EQ(result.out, "");

    for (const char* name : {"OXPublishing", "OXWatermark", "OrvantaJobSettings", "OXAccountID"})
        placed.placePanelAs(name);
    // Two of the panels are shown by name before the summary. Four summary lines and not six prove
    // that show uses the panel already loaded.
    run.input = "show OXAccountID\nshow OXPublishing\nsummary\nsave\n";
    result = runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // All four are the same panel and write the same names, so the merged list holds each option
    // once.
    EXPECT_EQ(result.out, "TestAngle=0 TestNote= TestState=Off\n");
    EXPECT_EQ(result.err, "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "save: accepted\n");
}

TEST(Pdehost, TheSameDeliverableIsLoadedOnlyOnce) {
    // The second pair names the panel once by name and once by path. Both must give the same
    // error, so the check has to go by the deliverable and not by how it was written on the
    // command line.
    for (const std::vector<std::string>& twice :
         {std::vector<std::string>{"TestPanel", "TestPanel"},
          std::vector<std::string>{"TestPanel", TEST_PLUGIN_DIR "/TestPanel.so"}}) {
        ProgramRun run;
        run.arguments = {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR};
        run.arguments.insert(run.arguments.end(), twice.begin(), twice.end());
        auto result = runProgram(run);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err,
                  "pdehost: TestPanel is loaded already: a deliverable is loaded once\n");
    }
}

TEST(Pdehost, ReportsBadArgumentsAndDeliverables) {
    Pdehost host;
    ProgramRun run;
    run.arguments = {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "NoSuchPanel"};
    auto result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(
        result.err.rfind(
            "pdehost: no deliverable \"NoSuchPanel\" (NoSuchPanel.so) in " TEST_PLUGIN_DIR ", ", 0),
        0u)
        << result.err;

    // The option stands last, so there is no argument left to serve as its value.
    run.arguments = {PDEHOST_PATH, "--ppd"};
    result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("--ppd needs a value"), std::string::npos);

    writeFile(host.settingsPath, "A=1\nbroken\n");
    // An empty script would end with status 2 in any case, because nothing was accepted. The exact
    // message is therefore what shows that the settings file was at fault, and on which line.
    result = host.run("");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err,
              "pdehost: " + host.settingsPath + ":2: expected name=value, found \"broken\"\n");

    // A dialog without a PPD still runs; the panel's menu is simply empty.
    run.arguments = {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "TestPanel"};
    run.input = "show TestPanel\ndump\nsave\n";
    result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // With no items there is nothing to select, hence -1. The save still succeeds, so an empty
    // pop-up is no reason to refuse the dialog.
    EXPECT_NE(result.err.find("popup choicePopUp selected=-1 items=[]"), std::string::npos);
}

TEST(Pdehost, RunsEachLineAsItComesThroughAPipe) {
    ScratchDirectory dir;
    Conversation talk({PDEHOST_PATH, "--ppd", kAB, "--plugin-dir", TEST_PLUGIN_DIR, "--prefs",
                       dir.file("prefs"), "TestPanel"});
    ASSERT_TRUE(talk.send("show TestPanel\nsummary\n"));
    // The answer is awaited while the input is still open. A command that buffered its script up
    // to the end of the input would have written nothing by now, and the test would stop here.
    ASSERT_TRUE(talk.awaitError("summary: Test Panel: \"Test Panel\" = \"Off\"\n"))
        << "no answer before the input ended: " << talk.err;
    ASSERT_TRUE(talk.send("tick enableBox\nsave\n"));
    // The refusal is awaited before the correction is sent, as a person at the other end would do
    // it. The last save then decides the outcome.
    ASSERT_TRUE(talk.awaitError("alert: \"Code Error\""));
    ASSERT_TRUE(talk.send("select tabView Code\ntype codeField 1234\nsave\n"));
    // The end of the input is the end of the script, so this has to come before finish(): the
    // command prints the option list and exits only after it.
    talk.closeInput();
    EXPECT_EQ(talk.finish(), 0) << talk.err;
    EXPECT_EQ(talk.out, "TestAngle=0 TestCode=1234 TestNote= TestState=On\n");
}

TEST(Pdehost, ABadPPDOrAMissingDeliverableIsReportedBeforeTheScriptIsRead) {
    ScratchDirectory dir;
    writeFile(dir.file("broken.ppd"), "not a PPD\n");
    // The arguments are the complete command line. The error is the start of the message only,
    // because what follows, such as the reason a PPD is rejected or further search folders, is not
    // pinned here.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string error;
    };
    // MissingDeliverable gives two plug-in folders and expects both in the message, in the order
    // of the command line.
    const Case cases[] = {
        {"BadPPD",
         {PDEHOST_PATH, "--ppd", dir.file("broken.ppd"), "--plugin-dir", TEST_PLUGIN_DIR,
          "TestPanel"},
         "pdehost: " + dir.file("broken.ppd") + ":"},
        {"MissingDeliverable",
         {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "--plugin-dir", dir.path(), "Nothing"},
         "pdehost: no deliverable \"Nothing\" (Nothing.so) in " TEST_PLUGIN_DIR ", " + dir.path() +
             ", "},
        {"MissingScript",
         {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "--script", dir.file("none"), "TestPanel"},
         "pdehost: " + dir.file("none") + ": cannot be read"},
        {"MissingFileToSubmit",
         {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "--submit", "queue", dir.file("none"),
          "TestPanel"},
         "pdehost: " + dir.file("none") + ": cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The input stays open: pdehost must not wait for it.
        Conversation talk(c.arguments);
        // Nothing is sent and the input is not closed, so the command can come to its end here
        // only by failing before it reads the script.
        EXPECT_EQ(talk.finish(), 2);
        EXPECT_EQ(talk.err.rfind(c.error, 0), 0u) << talk.err;
        EXPECT_EQ(talk.out, "");
    }
}

TEST(Pdehost, HelpListsTheCommandsFromTheirTable) {
    for (const char* flag : {"-h", "--help"}) {
        SCOPED_TRACE(flag);
        ProgramRun run;
        run.arguments = {PDEHOST_PATH, flag};
        auto result = runProgram(run);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.out.rfind("usage: pdehost [--ppd FILE]", 0), 0u) << result.out;
        // The newline and indentation in front and the space behind tie the match to the start of
        // an entry in the list; the same words inside a sentence would not count.
        for (const char* line : {"\n  edit FIELD TEXT ", "\n  set NAME VALUE ",
                                 "\n  key TABLE up|down ", "\n  --submit QUEUE FILE "})
            EXPECT_NE(result.out.find(line), std::string::npos) << line;
    }
    ProgramRun run;
    run.arguments = {PDEHOST_PATH, "--frobnicate"};
    auto result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    // A wrong option prints the usage as well, but after the error and on standard error, where
    // --help puts it on standard output with status 0.
    EXPECT_EQ(result.err.rfind("pdehost: unknown option --frobnicate\nusage: pdehost", 0), 0u);
}

TEST(Pdehost, SubmitNeedsAnAcceptedPrintAndReportsWhatCupsSays) {
    Pdehost host;
    // The file has to exist, because a missing one is reported before the script is read and the
    // run would end with a different error.
    writeFile(host.dir.file("job.ps"), "%!PS\nshowpage\n");
    // The save alone would be accepted; it is the combination with --submit that fails, and then
    // no option list is printed either.
    auto result = host.run("save\n", {"--submit", "nowhere", host.dir.file("job.ps")});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_TRUE(endsWith(result.err, "pdehost: --submit needs the script to end with an accepted "
                                     "print, not a save\n"))
        << result.err;
    EXPECT_EQ(result.out, "");

    // No scheduler listens on this socket.
    ProgramRun run;
    run.arguments = {PDEHOST_PATH, "--plugin-dir",          TEST_PLUGIN_DIR,
                     "--prefs",    host.prefsDir,           "--submit",
                     "nowhere",    host.dir.file("job.ps"), "TestPanel"};
    // CUPS takes a value that is a path as the name of a local socket. Pointing it into the
    // scratch directory keeps the test away from a scheduler running on the machine.
    run.environment = {{"CUPS_SERVER", host.dir.file("no-cupsd.sock")}};
    run.input = "print\n";
    result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    // The text ends before the reason, which comes from CUPS and can differ between installations.
    EXPECT_NE(result.err.find("pdehost: the job could not be sent to \"nowhere\": "),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
}

// Hostile files and outputs: each ends in a clear error, never a hang, a
// growing process or a success that did not happen.
TEST(Pdehost, EndlessInputsAndUnwritableOutputAreErrors) {
    // An empty stdoutPath leaves standard output as runProgram normally has it; a path sends it
    // there instead.
    struct Case {
        const char* name;
        std::vector<std::string> arguments; // before the deliverable
        std::string stdoutPath;
        std::string message;
    };
    // /dev/zero delivers bytes without end and without a newline, so a script read from it is one
    // line that never finishes and needs the length limit. On /dev/full every write fails for lack
    // of space.
    const Case cases[] = {
        {"settings from /dev/zero",
         {"--settings", "/dev/zero"},
         "",
         "/dev/zero: is not a regular file"},
        {"script from /dev/zero", {"--script", "/dev/zero"}, "", "the line is longer than 65536"},
        {"PPD from /dev/zero", {"--ppd", "/dev/zero"}, "", "/dev/zero: is not a regular file"},
        {"output to a full disk", {}, "/dev/full", "the output cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        ProgramRun run;
        run.arguments = {PDEHOST_PATH,    "--ppd",       kAB,
                         "--settings",    dir.file("s"), "--plugin-dir",
                         TEST_PLUGIN_DIR, "--prefs",     dir.file("prefs")};
        // The case's options come after the valid ones, so an option given twice has to take its
        // later value; otherwise the /dev/zero paths for the PPD and the settings would not be
        // tried at all.
        run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
        run.arguments.push_back("TestPanel");
        // This script would be accepted by itself, so status 2 comes from the fault under test. In
        // the full-disk case the dialog does succeed, and only the writing of its result fails.
        run.input = "show TestPanel\nsave\n";
        run.stdoutPath = c.stdoutPath;
        ProgramResult result = runProgram(run);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// Every file the host and the panels read is read only when it is a regular
// file within its limit: a FIFO (which would wait for a writer for ever), a
// link to /dev/zero or a huge file is an error at once. The preferences reach
// the panel as an alert; the dialog goes on.
TEST(Pdehost, FilesThatAreNoRegularFileOrTooLargeAreErrorsAtOnce) {
    namespace fs = std::filesystem;
    enum class Kind { Fifo, LinkToZero, Huge };
    // The file word picks both the path to prepare and the option that leads pdehost to it. The
    // message is what follows the path in the error.
    struct Case {
        const char* name;
        std::string file; // "settings", "ppd" or "prefs"
        Kind kind;
        std::string message;
    };
    // The limits differ: 1048576 bytes (1 MiB) for the settings and 8388608 bytes (8 MiB) for the
    // preferences. The huge file is 1073741824 bytes, well above both.
    const Case cases[] = {
        {"SettingsFifo", "settings", Kind::Fifo, ": is not a regular file"},
        {"SettingsLinkToZero", "settings", Kind::LinkToZero, ": is not a regular file"},
        {"SettingsHuge", "settings", Kind::Huge, ": is larger than 1048576 bytes"},
        {"PPDFifo", "ppd", Kind::Fifo, ": is not a regular file"},
        {"PPDLinkToZero", "ppd", Kind::LinkToZero, ": is not a regular file"},
        {"PreferencesFifo", "prefs", Kind::Fifo, ": is not a regular file"},
        {"PreferencesLinkToZero", "prefs", Kind::LinkToZero, ": is not a regular file"},
        {"PreferencesHuge", "prefs", Kind::Huge, ": is larger than 8388608 bytes"},
        {"FileToSubmitFifo", "submit", Kind::Fifo, ": is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pdehost host;
        fs::create_directories(host.prefsDir);
        // Any word other than the three tested here ends up as the preferences file, so a misspelt
        // one in the table would prepare the wrong file without a complaint.
        std::string path = c.file == "settings" ? host.settingsPath
                           : c.file == "ppd"    ? host.dir.file("printer.ppd")
                           : c.file == "submit" ? host.dir.file("job.ps")
                                                : host.prefsDir + "/preferences.json";
        if (c.kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (c.kind == Kind::LinkToZero) fs::create_symlink("/dev/zero", path);
        if (c.kind == Kind::Huge) {
            // resize_file changes an existing file and does not create one, so an empty file comes
            // first.
            writeFile(path, "");
            fs::resize_file(path, std::uintmax_t(1) << 30); // sparse: 1 GiB of nothing
        }
        // In the cases that are not about the PPD the usual fixture is passed, so the prepared
        // file is the one thing out of order.
        std::vector<std::string> arguments = {
            PDEHOST_PATH,    "--ppd",           c.file == "ppd" ? path : kAB,
            "--settings",    host.settingsPath, "--plugin-dir",
            TEST_PLUGIN_DIR, "--prefs",         host.prefsDir};
        if (c.file == "submit") arguments.insert(arguments.end(), {"--submit", "pell", path});
        arguments.push_back("TestPanel");
        // A conversation is used because the command may have exited before the script is written
        // to it. For the same reason the result of send() is not checked.
        Conversation talk(arguments);
        talk.send("show TestPanel\nsave\n"); // refused when pdehost ended already
        talk.closeInput();
        int status = talk.finish();
        EXPECT_NE(talk.err.find(path + c.message), std::string::npos) << talk.err;
        // The preferences are the exception: the same fault that ends the run for the other files
        // arrives as an alert, and the save is accepted.
        if (c.file == "prefs") {
            EXPECT_EQ(status, 0) << talk.err;
            EXPECT_NE(talk.err.find("alert: \"Preferences\" \"" + path + c.message),
                      std::string::npos);
        } else {
            EXPECT_EQ(status, 2) << talk.err;
        }
    }
}

// Smaller faults of the command line, each with the error a user can act on.
TEST(Pdehost, AnEmptySubmitQueueAReadOnlySettingsFileAndAMissingPathAreErrors) {
    // The deliverable is a field of its own because it must come last on the command line, after
    // the options of the case.
    struct Case {
        const char* name;
        std::vector<std::string> arguments; // before the deliverable
        std::string deliverable;
        std::string message;
    };
    // One host serves all cases and has to be declared before the table, which takes its paths
    // from the host's scratch directory.
    Pdehost host;
    writeFile(host.dir.file("job.ps"), "%!PS\nshowpage\n");
    const Case cases[] = {
        {"SubmitToNoQueue",
         {"--submit", "", host.dir.file("job.ps")},
         "TestPanel",
         "pdehost: --submit needs a queue name, not \"\"\n"},
        {"SubmitNoFile",
         {"--submit", "pell", ""},
         "TestPanel",
         "pdehost: --submit needs a file name, not \"\"\n"},
        {"ReadOnlySettings",
         {"--settings", host.dir.file("read-only")},
         "TestPanel",
         "pdehost: " + host.dir.file("read-only") +
             ": is read-only; the settings are not written\n"},
        {"MissingDeliverablePath",
         {},
         "/missing/Gone.so",
         "pdehost: /missing/Gone.so: no such file\n"},
    };
    writeFile(host.dir.file("read-only"), "Kept=1\n");
    // Leaves the owner the right to read and nothing else, so the settings can be loaded but the
    // file counts as read-only.
    std::filesystem::permissions(host.dir.file("read-only"), std::filesystem::perms::owner_read);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.arguments = {PDEHOST_PATH,    "--ppd",   kAB,          "--plugin-dir",
                         TEST_PLUGIN_DIR, "--prefs", host.prefsDir};
        run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
        run.arguments.push_back(c.deliverable);
        // A complete and valid dialog that ends in print, so the failure can only come from the
        // argument the case adds.
        run.input = "show TestPanel\ntick enableBox\nselect tabView Code\ntype codeField 1234\n"
                    "print\n";
        ProgramResult result = runProgram(run);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The read-only case matters most here: the dialog is in order, yet no options may be
        // printed when its settings were not written.
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(readFile(host.dir.file("read-only")), "Kept=1\n");
}

// The manual page names every option of the synopsis and every command.
TEST(Pdehost, TheManualPageNamesEveryOptionAndCommand) {
    // Collected from the manual page and then compared with the usage text and the command help of
    // the program itself, so an option or command added to the program without its entry in the
    // page makes the test fail.
    std::set<std::string> words; // the bold and italic words of the page's macro lines
    std::istringstream page(readFile(PDEHOST_MANUAL));
    for (std::string line; std::getline(page, line);) {
        // The prefix .B also lets .BR and .BI through. Lines of plain text are skipped, so a
        // mention in running prose does not count as documentation.
        if (!line.starts_with(".B") && !line.starts_with(".RB") && !line.starts_with(".RI"))
            continue;
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Drops only the backslash; the hyphen is added on the next pass. "\-\-ppd" in the
            // page becomes "--ppd", the spelling of the usage text.
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
            // A font change such as \fB is three characters long. Two are skipped here and the
            // third by the loop's own increment, and a space takes their place so that the words
            // on either side stay apart.
            if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
                text += ' ';
                i += 2;
                continue;
            }
            // The assignment binds last, so the whole condition chooses the character to add: a
            // space for a quote or comma, otherwise the character itself.
            text += line[i] == '"' || line[i] == ',' ? ' ' : line[i];
        }
        std::istringstream tokens(text);
        for (std::string word; tokens >> word;)
            words.insert(word);
    }
    std::string usage = orv::pdehostUsage();
    // The synopsis runs to the first blank line. Without one, find() returns npos and substr()
    // takes the whole text.
    std::istringstream synopsis(usage.substr(0, usage.find("\n\n")));
    for (std::string word; synopsis >> word;) {
        auto dashes = word.find("--");
        if (dashes == std::string::npos) continue;
        // Cuts away what stands before the dashes, so "[--ppd" gives "--ppd". Anything attached
        // behind the name would stay and make the lookup fail. Words without a double dash, short
        // options among them, are passed over above.
        std::string option = word.substr(dashes);
        EXPECT_TRUE(words.count(option)) << option;
    }
    std::istringstream commands(orv::ScriptRunner::commandHelp());
    for (std::string line; std::getline(commands, line);) {
        std::string command;
        // Takes the first word of the line, the command's name. On a blank line it stays empty,
        // and since the set holds no empty word the check below would fail.
        std::istringstream(line) >> command;
        EXPECT_TRUE(words.count(command)) << command;
    }
    EXPECT_NE(readFile(PDEHOST_MANUAL).find(".RI [ deliverable ...]"), std::string::npos)
        << "the deliverables are optional";
}

TEST(Pdehost, ADeliverablePathMustBeARegularSharedObject) {
    ScratchDirectory dir;
    writeFile(dir.file("panel.so"), "not a library");
    std::filesystem::create_directory(dir.file("folder.so"));
    // Each path breaks one half of the rule: the first is a regular file without the .so ending,
    // the second has the ending but is a folder.
    for (const std::string& path : {std::string("/etc/passwd"), dir.file("folder.so")}) {
        // The braces fill the fields of ProgramRun by position: arguments, input, environment and
        // the path for standard output. Reordering those fields would change what is passed here.
        ProgramResult result = runProgram({{PDEHOST_PATH, "--ppd", kAB, path}, "save\n", {}, ""});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(
            result.err.find(path + ": refused: a deliverable is a regular file named NAME.so"),
            std::string::npos)
            << result.err;
    }
}

// The settings file is replaced, never written through a planted link (at
// its own name or at the old fixed temporary name), and is the owner's alone.
TEST(Pdehost, TheSettingsFileIsReplacedSafelyAndKeptPrivate) {
    namespace fs = std::filesystem;
    for (bool linkAtTheFile : {true, false}) {
        SCOPED_TRACE(linkAtTheFile ? "link at the settings file" : "link at <settings>.new");
        Pdehost host;
        // Stands for a file elsewhere that a link could lead to. If the save wrote through either
        // link, its content would change.
        std::string victim = host.dir.file("victim");
        writeFile(victim, "Precious=kept\n");
        if (linkAtTheFile)
            fs::create_symlink(victim, host.settingsPath);
        else
            fs::create_symlink(victim, host.settingsPath + ".new");
        ProgramResult result = host.run("show TestPanel\nsave\n");
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // Checked in both passes: the save must have gone into a new entry in the directory and
        // not into the file behind the link.
        EXPECT_EQ(readFile(victim), "Precious=kept\n");
        EXPECT_FALSE(fs::is_symlink(host.settingsPath));
        // The mask leaves the nine read, write and execute bits, and the comparison is exact, so a
        // right for the group or others fails it just as a missing one for the owner does.
        // status() follows links, so it takes the check above to know that this is the mode of the
        // settings file itself.
        EXPECT_EQ(fs::status(host.settingsPath).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

} // namespace
