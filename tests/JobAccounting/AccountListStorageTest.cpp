// The stored list when the store fails or is shared: a folder the user cannot
// write, dialogs saving at once, a file that does not parse or holds entries
// that are no accounts.
#include "AccountPreferences.hpp"
#include "Conversation.hpp"
#include "DialogRun.hpp"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::AccountEntry;

// The same number stands in the setpriv arguments below; the two change together, or the dialog
// would run as a user who does not own the folder.
constexpr uid_t kNobody = 65534;

const std::string kOpenPanel = "show OXAccountID\ntick jobAccountingCheckBox\n";
const std::string kClose = "untick jobAccountingCheckBox\nsave\n";
// The panel redrawn (each redraw reads the list), then account 5 added in the list window.
const std::string kRedrawThenAddFive = kOpenPanel + R"(untick jobAccountingCheckBox
tick jobAccountingCheckBox
press codeListButton
dump
press addButton
type accountIDTextField 5
type descriptionTextField Five
press okButton
press okButton
)" + kClose;

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AccountListStorage, AFailedSaveAlertsAndKeepsTheEditedListForThisDialog) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}});
    // Taken before the owner and mode changes below, which touch neither inode, modification time
    // nor size, so the stamp still compares at the end.
    std::string before = fileStamp(dialog.prefsFile());
    // Root writes anywhere: the dialog runs as an ordinary user then.
    std::vector<std::string> asUser;
    if (::geteuid() == 0) {
        std::string setpriv = "/usr/bin/setpriv";
        if (!fs::exists(setpriv)) GTEST_SKIP() << "setpriv is needed to run as another user";
        asUser = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        // Others get search permission only on the home folder, enough to reach the preferences
        // folder inside it.
        fs::permissions(dialog.home.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const auto& entry : fs::recursive_directory_iterator(dialog.folder()))
            ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(dialog.folder().c_str(), kNobody, kNobody), 0);
    }
    // Read and search without write: the list can still be loaded, but no file can be created in
    // the folder or renamed into it.
    fs::permissions(dialog.folder(), fs::perms::owner_read | fs::perms::owner_exec);

    auto result = dialog.run(kOpenPanel + R"(press codeListButton
press addButton
type accountIDTextField 7
type descriptionTextField Seven
press okButton
press okButton
press chooseButton
dump
select tableView #0
press okButton
print
)",
                             asUser);
    // Given back before the first check on the result, so that a failure there does not leave the
    // folder read-only.
    fs::permissions(dialog.folder(), fs::perms::owner_all);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("alert: \"The Account List Could Not Be Saved\" \""),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
    auto tables = tableDumps(result.err);
    ASSERT_EQ(tables.size(), 1u);
    // By number 7 comes before 9 and 10, where text order would put 10 first; row 0 picked in the
    // script is therefore the account that was not saved, and its ID reaches the option list.
    EXPECT_NE(tables[0].find(R"(rows=[["7", "Seven"], ["9", "Alpha"], ["10", "beta"]])"),
              std::string::npos)
        << "the chooser offers the list as edited: " << tables[0];
    EXPECT_EQ(result.out, "ManagementCodeValue=7 OxJobAccountingState=On OxManagment=MG00000000\n");
    // Same inode, time and size: the failed save neither rewrote the file nor put another in its
    // place.
    EXPECT_EQ(fileStamp(dialog.prefsFile()), before);
    EXPECT_EQ(dialog.stored(), (std::vector<AccountEntry>{{"10", "beta"}, {"9", "Alpha"}}));
}

// Ten dialogs of one user, each opening the list window five times and
// adding one account each time, all at once: every save merges with what the
// others stored, so no account is lost, none is doubled and no file is torn.
TEST(AccountListStorage, TenDialogsAtOnceKeepEveryAccountAdded) {
    DialogRun dialog;
    constexpr int kDialogs = 10;
    constexpr int kRounds = 5;
    const std::string description(2000, 'd'); // a file of several blocks
    std::vector<std::future<orv::test::PdehostResult>> runs;
    for (int i = 0; i < kDialogs; ++i) {
        std::string script = kOpenPanel;
        // Each account gets its own ID: dialog 3 in round 4 adds 34. This holds while kRounds is
        // at most 10; with more, dialog 0 and dialog 1 would both add 10.
        for (int k = 0; k < kRounds; ++k)
            script += "press codeListButton\npress addButton\ntype accountIDTextField " +
                      std::to_string(i * 10 + k) + "\ntype descriptionTextField " + description +
                      "\npress okButton\npress okButton\n";
        script += kClose;
        // The async policy is needed: the default may put a run off until get(), and the dialogs
        // would then follow one another. The script is copied because it ends with this turn of
        // the loop, while dialog outlives the futures.
        runs.push_back(
            std::async(std::launch::async, [&dialog, script] { return dialog.run(script); }));
    }
    for (auto& run : runs) {
        ProgramResult r = run.get();
        EXPECT_EQ(r.exitStatus, 0) << r.err;
    }
    auto stored = dialog.stored();
    ASSERT_TRUE(stored);
    std::set<std::string> ids;
    for (const auto& entry : *stored) {
        EXPECT_EQ(entry.descriptionID, description);
        EXPECT_TRUE(ids.insert(entry.codeID).second) << "twice: " << entry.codeID;
    }
    // 10 dialogs times 5 rounds make 50; fewer means that an account was lost.
    EXPECT_EQ(ids.size(), std::size_t(kDialogs * kRounds));
    // Only the list and its lock file may remain, so a leftover temporary file or a copy set aside
    // as corrupt fails here.
    for (const auto& name : folderEntries(dialog.folder()))
        EXPECT_TRUE(name == "preferences.json" || name == "preferences.json.lock") << name;
}

// Dialog A opens its list window; dialog B adds an account and ends; A adds
// its own and presses OK: both accounts are stored, and A's chooser shows B's.
TEST(AccountListStorage, AnAccountAddedByAnotherDialogMeanwhileIsKept) {
    DialogRun dialog;
    dialog.store({{"1", "One"}});
    Conversation a(orv::test::pdehostCommand(dialog.pdehost()));
    ASSERT_TRUE(a.send(kOpenPanel + "press codeListButton\ndump\n"));
    // Waits for A's dump, so that A has read the list with account 1 alone before B starts;
    // otherwise A might open after B's save and there would be nothing to merge.
    ASSERT_TRUE(a.awaitError("table tableView ")) << a.err;

    auto b = dialog.run(kOpenPanel + R"(press codeListButton
press addButton
type accountIDTextField 2
type descriptionTextField Two
press okButton
press okButton
)" + kClose);
    ASSERT_EQ(b.exitStatus, 0) << b.err;

    ASSERT_TRUE(a.send(R"(press addButton
type accountIDTextField 3
type descriptionTextField Three
press okButton
press okButton
press chooseButton
dump
press cancelButton
)" + kClose));
    a.closeInput();
    ASSERT_EQ(a.finish(), 0) << a.err;
    // A's edited order comes first, 1 then 3, and B's 2 follows at the end; the chooser below
    // sorts by ID instead.
    EXPECT_EQ(dialog.stored(),
              (std::vector<AccountEntry>{{"1", "One"}, {"3", "Three"}, {"2", "Two"}}));
    auto tables = tableDumps(a.err);
    ASSERT_EQ(tables.size(), 2u) << a.err;
    EXPECT_NE(tables[1].find(R"(rows=[["1", "One"], ["2", "Two"], ["3", "Three"]])"),
              std::string::npos)
        << tables[1];
}

struct MergeCase {
    const char* name;
    std::vector<AccountEntry> base, edited, stored, merged;
};

// This dialog's edit (from base to edited) over the list stored now.
TEST(AccountListMerge, TakesThisDialogsChangesAndKeepsTheOthers) {
    const AccountEntry one{"1", "One"}, two{"2", "Two"}, three{"3", "Three"};
    // Only what differs between base and edited counts as this dialog's change. In
    // RenamedElsewhere this dialog moved 2 to the front and added 3 but left the text of 1 alone,
    // so the order is its own and the text Uno comes from the store. In NothingStoredAnyMore
    // account 1 was deleted elsewhere and stays deleted, while 2, added here, is kept. If both
    // sides add the same ID, this dialog's text wins, and an ID already stored twice is not
    // reduced to one.
    const MergeCase cases[] = {
        {"NothingElsewhere", {one}, {one, three}, {one}, {one, three}},
        {"AddedHereAndElsewhere", {one}, {one, three}, {one, two}, {one, three, two}},
        {"DeletedHere", {one, two}, {two}, {one, two}, {two}},
        {"DeletedElsewhere", {one, two}, {one, two, three}, {two}, {two, three}},
        {"RenamedHere", {one}, {{"1", "Uno"}}, {one, two}, {{"1", "Uno"}, two}},
        {"RenamedElsewhere",
         {one, two},
         {two, one, three},
         {{"1", "Uno"}, two},
         {two, {"1", "Uno"}, three}},
        {"TheSameIDAddedOnBothSides", {}, {{"5", "Mine"}}, {{"5", "Theirs"}}, {{"5", "Mine"}}},
        {"AnIDStoredTwice", {one, one}, {one, one, two}, {one, one}, {one, one, two}},
        {"NothingStoredAnyMore", {one}, {one, two}, {}, {two}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orv::mergeAccountEdits(c.base, c.edited, c.stored), c.merged);
    }
}

TEST(AccountListStorage, AFileThatDoesNotParseIsReportedOnceAndKeptAside) {
    DialogRun dialog;
    fs::create_directories(dialog.folder());
    const std::string broken = "{\"OXManCodePDEPrefs\": [{\"CodeID\": \"12\", \"Descr";
    writeFile(dialog.prefsFile(), broken);
    auto result = dialog.run(kRedrawThenAddFive);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    auto first = result.err.find("alert: \"The Account List Could Not Be Read\"");
    ASSERT_NE(first, std::string::npos) << result.err;
    // The search starts one character after the first alert, so a later alert of any kind fails,
    // though the script makes the panel read the list again.
    EXPECT_EQ(result.err.find("alert:", first + 1), std::string::npos)
        << "said once, not at every redraw: " << result.err;
    EXPECT_EQ(dialog.stored(), (std::vector<AccountEntry>{{"5", "Five"}}));
    std::string aside;
    for (const auto& name : folderEntries(dialog.folder()))
        if (name.starts_with("preferences.json.corrupt")) aside = name;
    ASSERT_FALSE(aside.empty()) << "kept aside";
    EXPECT_EQ(readFile((dialog.folder() / aside).string()), broken);
    EXPECT_NE(result.err.find(aside), std::string::npos) << "the alert names where it went";
}

struct UnreadableCase {
    const char* name;
    std::string stored;
    std::string rows; // the list window's table when it opens
    std::vector<AccountEntry> saved;
};

// Entries that are no accounts cost the readable ones nothing: the table
// shows those, one alert says so, and the save that replaces the list keeps
// a copy of the file as it was.
TEST(AccountListStorage, EntriesThatAreNoAccountsAreLeftOutOnceSaidAndKeptInACopy) {
    // In the first case the ID 8 is a number and not a string, so that entry is dropped and 22
    // stays; after the save 5 stands before 22, in number order. In the second the list itself is
    // a number, which counts as one unreadable entry and leaves an empty table.
    const UnreadableCase cases[] = {
        {"AnIDThatIsANumber",
         R"({"OXManCodePDEPrefs": [{"CodeID": "22", "DescriptionID": "Sales"},)"
         R"( {"CodeID": 8, "DescriptionID": "Old"}]})",
         R"(rows=[["22", "Sales"]])",
         {{"5", "Five"}, {"22", "Sales"}}},
        {"ANumberForTheList", R"({"OXManCodePDEPrefs": 22})", "rows=[]", {{"5", "Five"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, or the copy left by the first would be counted in the second.
        DialogRun dialog;
        fs::create_directories(dialog.folder());
        writeFile(dialog.prefsFile(), c.stored);
        auto result = dialog.run(kRedrawThenAddFive);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        auto first = result.err.find("alert: \"Some Accounts Could Not Be Read\" \"" +
                                     dialog.prefsFile() + ": 1 stored entr");
        ASSERT_NE(first, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("alert:", first + 1), std::string::npos)
            << "said once, not at every redraw: " << result.err;
        auto tables = tableDumps(result.err);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_NE(tables[0].find(c.rows), std::string::npos) << tables[0];
        EXPECT_EQ(dialog.stored(), c.saved);
        std::vector<std::string> copies;
        for (const auto& name : folderEntries(dialog.folder()))
            if (name.starts_with("preferences.json.unreadable-")) copies.push_back(name);
        // One copy although the list was read several times, holding the file's bytes from before
        // the save.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile((dialog.folder() / copies[0]).string()), c.stored);
    }
}

} // namespace
