// The chooser, the list window and the edit dialog, driven by pdehost scripts
// as a user drives them, with the list stored in a preferences folder of the
// test's own.
#include "DialogRun.hpp"

#include <gtest/gtest.h>

namespace {

using orv::AccountEntry;

// Runs pdehost on short scripts and judges the outcome from the exit status, the text on the two
// output streams and the preferences file left behind. A list is seeded with store() before run()
// and read back with stored() afterwards, so the tests cover what really reaches the disk. Dumps,
// alerts and summaries arrive on standard error in script order, the option list on standard
// output. Scripts start from the panel with job accounting on, apart from the help test.
const std::string kOpenPanel = "show OXAccountID\ntick jobAccountingCheckBox\n";
// Ends a script with an accepted save (pdehost needs one) that leaves the stored list alone.
const std::string kClose = "untick jobAccountingCheckBox\nsave\n";

// The IDs tell number order from text order: 9, 10, 100 is ascending here, whereas text would give
// 10, 100, 9. Clicking the column in use reverses it, DescriptionID starts ascending, and ID 10 is
// row 1 in both directions.
TEST(ChooseWindow, SortsByTheClickedHeaderAndPicksTheSelectedRow) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}, {"100", "gamma"}});
    auto result = dialog.run(kOpenPanel + R"(press chooseButton
dump
header tableView CodeID
dump
header tableView DescriptionID
dump
header tableView DescriptionID
dump
header tableView CodeID
dump
select tableView #1
press okButton
dump
summary
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    auto tables = tableDumps(result.err);
    // Six dumps give five tables, because the last one shows the panel, which has no table. The
    // count must hold before the indexing below.
    ASSERT_EQ(tables.size(), 5u) << result.err;
    // Both columns sort into the same two orders, since Alpha, beta, gamma run alongside 9, 10,
    // 100. What tells the dumps apart is the mark after the column name, ^ for ascending and v for
    // descending.
    const char* rows9_10_100 = R"(rows=[["9", "Alpha"], ["10", "beta"], ["100", "gamma"]])";
    const char* rows100_10_9 = R"(rows=[["100", "gamma"], ["10", "beta"], ["9", "Alpha"]])";
    EXPECT_EQ(tables[0], "columns=[CodeID^, DescriptionID] " + std::string(rows9_10_100) +
                             " selected=-1 enabled");
    EXPECT_EQ(tables[1], "columns=[CodeIDv, DescriptionID] " + std::string(rows100_10_9) +
                             " selected=-1 enabled");
    EXPECT_EQ(tables[2], "columns=[CodeID, DescriptionID^] " + std::string(rows9_10_100) +
                             " selected=-1 enabled");
    EXPECT_EQ(tables[3], "columns=[CodeID, DescriptionIDv] " + std::string(rows100_10_9) +
                             " selected=-1 enabled");
    // Back to the ID order, in the direction it last had.
    EXPECT_EQ(tables[4], "columns=[CodeIDv, DescriptionID] " + std::string(rows100_10_9) +
                             " selected=-1 enabled");
    // The final dump comes after OK has closed the chooser: row 1 of 100, 10, 9 has put its ID
    // into the panel's field.
    EXPECT_NE(result.err.find("textfield accountIDTextField \"Account ID\" text=\"10\" enabled"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("summary: Job Accounting: \"Account ID\" = \"10\""),
              std::string::npos);
    EXPECT_EQ(dialog.stored(),
              (std::vector<AccountEntry>{{"10", "beta"}, {"9", "Alpha"}, {"100", "gamma"}}))
        << "the chooser never changes the stored list";
}

// The typed 555 is not in the list, so a kept ID cannot be mistaken for a picked one. A double
// click on no row leaves the chooser open for Cancel, and OK without a selection closes it with
// the ID unchanged. Row 1 of the sorted list 9, 10 is then ID 10.
TEST(ChooseWindow, ADoubleClickPicksARowAndCancelOrNoRowKeepsTheID) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}});
    auto result = dialog.run(kOpenPanel + R"(type accountIDTextField 555
press chooseButton
doubleclick tableView none
press cancelButton
summary
press chooseButton
press okButton
summary
press chooseButton
doubleclick tableView 1
summary
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // One string spans all three summaries, so their order and the absence of output between them
    // are checked together. It starts inside the first line.
    EXPECT_NE(result.err.find("= \"555\"\nsummary: Job Accounting: \"Account ID\" = \"555\"\n"
                              "summary: Job Accounting: \"Account ID\" = \"10\"\n"),
              std::string::npos)
        << result.err;
}

// The first script ends at the press of a disabled button, so it needs no closing save; the dump
// before it records the state of both buttons.
TEST(ChooseWindow, AnEmptyListCannotBeChosenFromButCanBeEdited) {
    DialogRun dialog;
    auto result = dialog.run(kOpenPanel + "dump\npress chooseButton\n");
    // Status 2 marks a script step that could not be carried out, unlike the 1 of a refused print
    // further down.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("button chooseButton \"Choose...\" disabled"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("button codeListButton \"Edit List...\" enabled"), std::string::npos);
    EXPECT_NE(result.err.find("chooseButton is disabled"), std::string::npos) << result.err;

    // The second run uses the same preferences folder, and the first stored nothing, so the list
    // is still empty.
    result = dialog.run(kOpenPanel + "press codeListButton\ndump\npress cancelButton\n" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // With no rows there is nothing to edit or delete, while Add and OK stay available.
    for (const char* line :
         {"button addButton \"Add...\" enabled", "button editButton \"Edit...\" disabled",
          "button deleteButton \"Delete\" disabled", "button okButton \"OK\" enabled tag=1"})
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
}

// The arrow keys move an existing selection but do not start one. The dumps trace -1 after down
// and up, 0 when up is pressed on the first row, 2 after two downs, 2 again on the last row, then
// 1.
TEST(NSMyTableView, ArrowKeysMoveTheSelectionAndStopAtTheEnds) {
    DialogRun dialog;
    dialog.store({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    auto result = dialog.run(kOpenPanel + R"(press chooseButton
key tableView down
key tableView up
dump
select tableView #0
key tableView up
dump
key tableView down
key tableView down
dump
key tableView down
dump
key tableView up
dump
press cancelButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::vector<std::string> selected;
    // Keeps the table line from selected= to its end, which is why the expected texts also carry
    // the word enabled.
    for (const auto& line : tableDumps(result.err))
        selected.push_back(line.substr(line.find("selected=")));
    EXPECT_EQ(selected, (std::vector<std::string>{"selected=-1 enabled", "selected=0 enabled",
                                                  "selected=2 enabled", "selected=2 enabled",
                                                  "selected=1 enabled"}));
}

// Starts without a stored list. 200 is added before 31, yet the window sorts by number, and that
// sorted order is what OK writes.
TEST(IDListWindow, AddsTwoAccountsAndSavesThemInTheOrderShown) {
    DialogRun dialog;
    auto result = dialog.run(kOpenPanel + R"(press codeListButton
press addButton
dump
type accountIDTextField 200
type descriptionTextField Marketing
press okButton
press addButton
type accountIDTextField 31
type descriptionTextField "Sales Team"
press okButton
dump
press okButton
press chooseButton
dump
press cancelButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("window window \"Add Account ID\""), std::string::npos) << result.err;
    auto tables = tableDumps(result.err);
    // Three dumps but two tables: the first dump shows the edit dialog, which has none.
    ASSERT_EQ(tables.size(), 2u);
    // Whole lines are compared, so the sort mark and the selection have to agree as well as the
    // rows.
    EXPECT_EQ(tables[0], tables[1]) << "the chooser shows the saved list";
    EXPECT_NE(tables[0].find(R"(rows=[["31", "Sales Team"], ["200", "Marketing"]])"),
              std::string::npos)
        << tables[0];
    EXPECT_EQ(dialog.stored(),
              (std::vector<AccountEntry>{{"31", "Sales Team"}, {"200", "Marketing"}}));
}

// In the first run the rows shrink from 9, 10, 100 to 10, 100 and then to 100, whose description
// is edited. OK in the edit dialog changes no more than the window's own list, which Cancel in the
// list window then discards.
TEST(IDListWindow, CancelDropsEveryChangeAndOKSavesThem) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}, {"100", "gamma"}});
    std::string before = fileStamp(dialog.prefsFile());
    // Deleted from the buttons, the context menu and by double-click editing; then Cancel.
    auto result = dialog.run(kOpenPanel + R"(press codeListButton
select tableView #0
press deleteButton
menu tableView 0 Delete
doubleclick tableView 0
type descriptionTextField changed
press okButton
press cancelButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The stamp covers inode, modification time and size, so a rewrite with the same content would
    // normally show too.
    EXPECT_EQ(fileStamp(dialog.prefsFile()), before);

    // Row 1 is 10 and goes; row 0 is 9 and gets a new description. Cancel in the add dialog drops
    // 7 alone, and the list window stays open so that its OK can save the other two changes.
    result = dialog.run(kOpenPanel + R"(press codeListButton
menu tableView 1 Delete
menu tableView 0 Edit...
dump
type descriptionTextField "Alpha, renamed"
press okButton
press addButton
type accountIDTextField 7
type descriptionTextField Seven
press Cancel
press okButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The ID of an entry being edited can neither change nor be selected.
    EXPECT_NE(result.err.find("window window \"Edit Account ID\""), std::string::npos);
    EXPECT_NE(result.err.find("textfield accountIDTextField \"Account ID\" text=\"9\" readonly "
                              "unselectable enabled"),
              std::string::npos)
        << result.err;
    // The edit went through with ID 9 although 9 is in the list, so the duplicate check has to
    // leave out the entry being edited.
    EXPECT_EQ(dialog.stored(),
              (std::vector<AccountEntry>{{"9", "Alpha, renamed"}, {"100", "gamma"}}));
}

// The list is stored as 10, 9 but shown as 9, 10. Writing the shown order would touch the file, so
// OK has to go by the edits made and not by the order on screen.
TEST(IDListWindow, OKWithoutChangesWritesNothing) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}});
    std::string before = fileStamp(dialog.prefsFile());
    // A change dropped with Cancel does not count at the next opening either;
    // nor does sorting.
    auto result = dialog.run(kOpenPanel + R"(press codeListButton
menu tableView 0 Delete
press cancelButton
press codeListButton
header tableView DescriptionID
press okButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(fileStamp(dialog.prefsFile()), before);
}

// A refusal leaves the dialog open with its text. Empty fields bring the ID alert; 13x is taken as
// 13, so the missing description comes next; 12 is then a duplicate. 0013 passes, the next OK
// saves the list, and the ID is stored with its zeros, after 12 because 13 is the larger number.
TEST(EditIDWindow, ChecksTheIDThenTheDescriptionThenDuplicates) {
    DialogRun dialog;
    dialog.store({{"12", "Twelve"}});
    auto result = dialog.run(kOpenPanel + R"(press codeListButton
press addButton
press okButton
type accountIDTextField 13x
press okButton
type accountIDTextField 12
type descriptionTextField "   "
press okButton
type accountIDTextField 123456789
dump
type accountIDTextField 0013
press okButton
press okButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The empty ID is refused before the empty description is looked at.
    EXPECT_NE(result.err.find("alert: \"Cannot Use This Account ID\" \"Enter an account ID made of "
                              "the digits 0 to 9.\" [OK]\n"
                              "alert: \"Cannot Use This Account ID\" \"Enter a description for "
                              "the account ID.\" [OK]\n"
                              "alert: \"Cannot Use This Account ID\" \"This account ID is "
                              "already in the list.\" [OK]\n"),
              std::string::npos)
        << result.err;
    // The formatter refused the letter and the ninth digit while typing.
    EXPECT_NE(result.err.find("textfield accountIDTextField \"Account ID\" text=\"12345678\""),
              std::string::npos);
    // A description of spaces only is a description.
    EXPECT_EQ(dialog.stored(), (std::vector<AccountEntry>{{"12", "Twelve"}, {"0013", "   "}}));
}

} // namespace

namespace {

// The name labels the failures of a row. The script must end in its own save or print, as nothing
// is appended to it.
struct TypingCase {
    const char* name;
    std::string script; // after the panel is shown with job accounting on
    int exitStatus;
    // The complete standard output apart from its final newline; empty where printing is refused.
    std::string options;
};

// Save and print take the ID being typed, as a user who never pressed Return expects.
TEST(JobAccountingPanel, SaveAndPrintTakeTheIDBeingTyped) {
    // Text entered with edit is still uncommitted, text entered with type is not. From 1a23456789
    // the letter and the last digit are dropped, giving 12345678. EmptiedField commits 12 first,
    // so a print that took the old ID instead of the emptied field would succeed and fail the
    // test.
    const TypingCase cases[] = {
        {"EditInProgress", "edit accountIDTextField 4711\nprint\n", 0,
         "ManagementCodeValue=4711 OxJobAccountingState=On OxManagment=MG00000000"},
        {"LettersAndTheNinthDigitRefusedWhileTyping", "edit accountIDTextField 1a23456789\nsave\n",
         0, "ManagementCodeValue=12345678 OxJobAccountingState=On OxManagment=MG00000000"},
        {"EmptiedField", "type accountIDTextField 12\nedit accountIDTextField \"\"\nprint\n", 1,
         ""},
        {"SwitchedOff", "type accountIDTextField 12\nuntick jobAccountingCheckBox\nprint\n", 0,
         "OxJobAccountingState=Off OxManagment=Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new preferences folder for each row keeps the rows independent of each other.
        DialogRun dialog;
        auto result = dialog.run(kOpenPanel + c.script);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        if (c.exitStatus == 0) {
            // Equality on the whole output also rules out stray text before the option list.
            EXPECT_TRUE(result.out == c.options + "\n") << result.out << result.err;
        } else {
            EXPECT_EQ(result.out, "") << "no option list for a refused print";
        }
    }
}

// Help needs neither the panel shown nor accounting switched on; the save lets the script end with
// status 0.
TEST(JobAccountingPanel, OpensItsHelpBook) {
    DialogRun dialog;
    auto result = dialog.run("help OXAccountID\nsave\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with("help: "));
    // Six is the length of the prefix including its space; the path runs from there to the end of
    // the line.
    std::string page = result.err.substr(6, result.err.find('\n') - 6);
    EXPECT_TRUE(page.ends_with("/OXAccountID.bundle/Help/Job Accounting Help/index.html")) << page;
    // Reading the reported path shows that the page exists, not merely that its name is right.
    EXPECT_NE(readFile(page).find("<h1>Job Accounting</h1>"), std::string::npos);
}

} // namespace
