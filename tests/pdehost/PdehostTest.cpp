// The pdehost command end to end: the built binary loads the test panel
// through its entry point, runs a script against it and prints the options.
#include "RunProgram.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::string kAB = PPD_FIXTURES_DIR "/ab.ppd";

struct Pdehost {
    ScratchDirectory dir;
    std::string settingsPath = dir.file("settings");
    std::string prefsDir = dir.file("prefs"); // never the user's own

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

// The option list: the last line of the output, possibly empty.
std::string lastLine(const std::string& out) {
    if (out.empty() || out.back() != '\n') return "(no final line)";
    std::string body = out.substr(0, out.size() - 1);
    auto start = body.find_last_of('\n');
    return start == std::string::npos ? body : body.substr(start + 1);
}

TEST(Pdehost, RunsAScriptedDialogAndPrintsTheOptionList) {
    Pdehost host;
    writeFile(host.settingsPath, "B=B1\nOther=kept\\ value\n");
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
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The formatter refused the letter and the fifth digit while typing.
    EXPECT_NE(result.out.find("textfield codeField text=\"1234\" enabled"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("popup choicePopUp selected=2 items=[\"None\", \"First A\", "
                              "\"Second A\"] enabled"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("summary: Test Panel: \"Test Panel\" = \"On\"\n"), std::string::npos);
    EXPECT_NE(result.out.find("print: accepted\n"), std::string::npos);
    EXPECT_NE(result.out.find("stepper angleStepper value=30 range=0..345 step=15 enabled\n"
                              "      textfield angleText text=\"30\" enabled"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(lastLine(result.out), "A=A2 B=B1 Other=kept\\ value TestAngle=30 TestCode=1234 "
                                    "TestNote=two\\ words TestState=On");
    EXPECT_EQ(readFile(host.settingsPath), "A=A2\nB=B1\nOther=kept\\ value\nTestAngle=30\n"
                                           "TestCode=1234\nTestNote=two\\ words\nTestState=On\n");
}

TEST(Pdehost, RestoresFromTheSettingsAndKeepsConstrainedItemsDisabled) {
    Pdehost host;
    writeFile(host.settingsPath, "TestState=On\nTestCode=4321\nB=B2\n");
    auto result = host.run("show TestPanel\ndump\nselect choicePopUp \"First A\"\n");
    EXPECT_EQ(result.exitStatus, 2);
    // While B is B2 the constraint (A, any, B, B2) disables A1 and A2.
    EXPECT_NE(result.out.find("items=[\"None\", \"First A\"(disabled), \"Second A\"(disabled)]"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("text=\"4321\""), std::string::npos);
    EXPECT_EQ(result.err, "pdehost: <stdin>:3: choicePopUp: item First A is disabled\n");
    EXPECT_EQ(readFile(host.settingsPath), "TestState=On\nTestCode=4321\nB=B2\n")
        << "a failed run leaves the settings file alone";
}

TEST(Pdehost, ARefusedSaveEndsWithStatusOneAndTheAlert) {
    Pdehost host;
    auto result = host.run("show TestPanel\ntick enableBox\nsave\nalerts\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.out.find("save: refused\nalert: \"Code Error\" \"Please enter a four-digit "
                              "code.\" [OK]\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("pdehost: alert: Code Error: Please enter a four-digit code.\n"),
              std::string::npos);
    EXPECT_EQ(host.dir.entries().size(), 0u) << "no settings file written";

    // Mending the entry and saving again is what counts.
    result = host.run("show TestPanel\ntick enableBox\nsave\nselect tabView Code\n"
                      "type codeField 0042\nsave\n");
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(lastLine(result.out), "TestAngle=0 TestCode=0042 TestNote= TestState=On");
}

TEST(Pdehost, SaveCommitsTheEditInProgress) {
    Pdehost host;
    auto result = host.run("show TestPanel\ntick enableBox\nselect tabView Code\n"
                           "edit codeField 0042\ndump\nsave\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("textfield codeField text=\"0042\" editing enabled"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(lastLine(result.out), "TestAngle=0 TestCode=0042 TestNote= TestState=On");
}

TEST(Pdehost, TableCommandsOnAListKeptInThePreferences) {
    Pdehost host;
    std::filesystem::create_directories(host.prefsDir);
    writeFile(host.prefsDir + "/preferences.json", R"({"TestPanelList": [
        {"CodeID": "20", "DescriptionID": "beta"},
        {"CodeID": "10", "DescriptionID": "gamma"},
        {"CodeID": "30", "DescriptionID": "alpha"}]})");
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
    const std::string ascending =
        "table listTable columns=[CodeID, DescriptionID^] "
        "rows=[[\"30\", \"alpha\"], [\"20\", \"beta\"], [\"10\", \"gamma\"]] "
        "selected=-1 enabled";
    EXPECT_NE(result.out.find(ascending), std::string::npos) << result.out;
    const std::string descendingMoved = "columns=[CodeID, DescriptionIDv] "
                                        "rows=[[\"10\", \"gamma\"], [\"20\", \"beta\"], "
                                        "[\"30\", \"alpha\"]] selected=1";
    EXPECT_NE(result.out.find(descendingMoved), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("rows=[[\"20\", \"beta\"], [\"30\", \"alpha\"]] selected=-1"),
              std::string::npos)
        << "the row under the context menu is gone: " << result.out;
    EXPECT_EQ(lastLine(result.out), "TestAngle=0 TestNote= TestPicked=20 TestState=Off");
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
    EXPECT_NE(result.out.find("conflicts: B=B2: A=A1\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "pdehost: <stdin>:10: B=B2 conflicts with A=A1\n");

    result = host.run(R"(show TestPanel
set B B2
conflicts A A1
show TestPanel
dump
)");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("conflicts: A=A1: B=B2\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("items=[\"None\", \"First A\"(disabled), \"Second A\"(disabled)]"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(lastLine(result.out), "B=B2") << "nothing saved: only the other pane's change";
}

TEST(Pdehost, APreferencesFileThatDoesNotParseReachesThePanelAsAnError) {
    Pdehost host;
    std::filesystem::create_directories(host.prefsDir);
    writeFile(host.prefsDir + "/preferences.json", "{\"TestPanelList\": [");
    auto result = host.run("show TestPanel\nalerts\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("alert: \"Preferences\" \"" + host.prefsDir +
                              "/preferences.json: not a preferences file; kept as " +
                              host.prefsDir + "/preferences.json.corrupt-"),
              std::string::npos)
        << result.out;
}

TEST(Pdehost, TheLastCheckBeforePrintingCanRefuse) {
    Pdehost host;
    auto result = host.run("show TestPanel\nselect tabView Code\nclick noteButton\n"
                           "type noteField hold\npress OK\nprint\n");
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.out.find("print: refused\n"), std::string::npos);
}

TEST(Pdehost, CancelInAModalWindowKeepsThePanelsValue) {
    Pdehost host;
    auto result = host.run("show TestPanel\nselect tabView Code\nclick noteButton\n"
                           "dump\ntype noteField changed\npress Cancel\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("window noteWindow \"Note\""), std::string::npos) << result.out;
    EXPECT_EQ(lastLine(result.out), "");
}

TEST(Pdehost, ShowsHelpAndTheKeyOfAMissingText) {
    Pdehost host;
    auto result = host.run("help TestPanel\nsummary\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("help: " TEST_PLUGIN_DIR "/TestPanel.bundle/Help/Test Panel Help/"
                              "index.html\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\"Test Panel\" = \"Off\""), std::string::npos);
}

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
        Pdehost host;
        auto result = host.run(fault.script);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err, "pdehost: " + fault.error + "\n");
        EXPECT_EQ(result.out.find('='), std::string::npos) << "no option list: " << result.out;
    }
}

// A pdehost of its own, in <dir>/bin with a plug-in folder <dir>/lib beside
// it, as installed; the build tree's own lib folder stays out of the way.
struct PlacedPdehost {
    ScratchDirectory dir;
    std::string binary = dir.file("bin/pdehost");
    PlacedPdehost() {
        std::filesystem::create_directories(dir.file("bin"));
        std::filesystem::create_directories(dir.file("lib"));
        std::filesystem::copy_file(PDEHOST_PATH, binary);
        std::filesystem::permissions(binary, std::filesystem::perms::owner_all);
    }
    // The test panel under the name of a real deliverable.
    void placePanelAs(const std::string& name) {
        std::filesystem::copy_file(TEST_PLUGIN_DIR "/TestPanel.so",
                                   dir.file("lib/" + name + ".so"));
        std::filesystem::copy(TEST_PLUGIN_DIR "/TestPanel.bundle",
                              dir.file("lib/" + name + ".bundle"),
                              std::filesystem::copy_options::recursive);
    }
};

TEST(Pdehost, WithNoDeliverableNamedItLoadsTheFourPanelsOnceEach) {
    PlacedPdehost placed;
    ProgramRun run;
    run.arguments = {placed.binary, "--prefs", placed.dir.file("prefs")};
    run.input = "summary\n";
    auto result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err.rfind("pdehost: no deliverable \"OXPublishing\" (OXPublishing.so) in " +
                                   placed.dir.file("lib") + ", ",
                               0),
              0u)
        << result.err;
    EXPECT_EQ(result.out, "");

    for (const char* name : {"OXPublishing", "OXWatermark", "OrvantaJobSettings", "OXAccountID"})
        placed.placePanelAs(name);
    run.input = "show OXAccountID\nshow OXPublishing\nsummary\nsave\n";
    result = runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "summary: Test Panel: \"Test Panel\" = \"Off\"\n"
                          "save: accepted\n"
                          "TestAngle=0 TestNote= TestState=Off\n");
}

TEST(Pdehost, TheSameDeliverableIsLoadedOnlyOnce) {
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

    run.arguments = {PDEHOST_PATH, "--ppd"};
    result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("--ppd needs a value"), std::string::npos);

    writeFile(host.settingsPath, "A=1\nbroken\n");
    result = host.run("");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err,
              "pdehost: " + host.settingsPath + ":2: expected name=value, found \"broken\"\n");

    // A dialog without a PPD still runs; the panel's menu is simply empty.
    run.arguments = {PDEHOST_PATH, "--plugin-dir", TEST_PLUGIN_DIR, "TestPanel"};
    run.input = "show TestPanel\ndump\n";
    result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("popup choicePopUp selected=-1 items=[]"), std::string::npos);
}

} // namespace
