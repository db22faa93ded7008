// The stored list when the store fails: a folder the user cannot write, two
// dialogs saving at once, a file that does not parse.
#include "DialogRun.hpp"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::AccountEntry;

// Must equal the numbers in the setpriv arguments below, since the files are handed to this user
// and the dialog then runs as the same one.
constexpr uid_t kNobody = 65534;

// Common start of the dialog scripts. The tick switches job accounting on before the code list is
// opened.
const std::string kOpenPanel = "show OXAccountID\ntick jobAccountingCheckBox\n";
const std::string kClose = "untick jobAccountingCheckBox\nsave\n";

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so sorting makes the result the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Takes write permission from the preferences folder, edits the list in the dialog, and checks
// both sides: the file stays as it was, while the running dialog goes on with the edited list.
TEST(AccountListStorage, AFailedSaveAlertsAndKeepsTheEditedListForThisDialog) {
    DialogRun dialog;
    dialog.store({{"10", "beta"}, {"9", "Alpha"}});
    std::string before = fileStamp(dialog.prefsFile());
    // Root writes anywhere: the dialog runs as an ordinary user then.
    std::vector<std::string> asUser;
    if (::geteuid() == 0) {
        std::string setpriv = "/usr/bin/setpriv";
        if (!fs::exists(setpriv)) GTEST_SKIP() << "setpriv is needed to run as another user";
        asUser = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        // Mode 0711 lets the other user pass through the home directory to the folder without
        // being able to list it.
        fs::permissions(dialog.home.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const auto& entry : fs::recursive_directory_iterator(dialog.folder()))
            ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
        // The recursive iterator yields the contents but not the folder itself, so the folder
        // needs its own chown.
        ASSERT_EQ(::chown(dialog.folder().c_str(), kNobody, kNobody), 0);
    }
    // Read and search remain, so the stored list still loads; without write permission no file can
    // be created or replaced in the folder.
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
    // Restored before the first check, because a failed ASSERT returns at once and would leave the
    // folder read-only.
    fs::permissions(dialog.folder(), fs::perms::owner_all);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("alert: \"The Account List Could Not Be Saved\" \""),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
    auto tables = tableDumps(result.err);
    ASSERT_EQ(tables.size(), 1u);
    // The stored order was 10, 9; the chooser shows the rows by ID value, with the unsaved 7 in
    // front. Row #0 in the script is therefore the new entry, which the printed code 7 confirms.
    EXPECT_NE(tables[0].find(R"(rows=[["7", "Seven"], ["9", "Alpha"], ["10", "beta"]])"),
              std::string::npos)
        << "the chooser offers the list as edited: " << tables[0];
    EXPECT_EQ(result.out, "ManagementCodeValue=7 OxJobAccountingState=On OxManagment=MG00000000\n");
    EXPECT_EQ(fileStamp(dialog.prefsFile()), before);
    EXPECT_EQ(dialog.stored(), (std::vector<AccountEntry>{{"10", "beta"}, {"9", "Alpha"}}));
}

// Four dialogs each add five entries to the same store at the same time. Which of them wins is
// open; the test requires only that the result is a whole list and not a mixture or a torn file.
TEST(AccountListStorage, DialogsSavingAtOnceLeaveOneWholeList) {
    DialogRun dialog;
    constexpr int kDialogs = 4;
    const std::string description(2000, 'd'); // a file of several blocks
    std::vector<std::future<ProgramResult>> runs;
    for (int i = 0; i < kDialogs; ++i) {
        std::string script = kOpenPanel + "press codeListButton\n";
        // IDs run from i*10 to i*10+4, so dialog 2 adds 20 to 24 and no two dialogs share an ID. A
        // repeated ID in the result can then only come from the saving.
        for (int k = 0; k < 5; ++k)
            script += "press addButton\ntype accountIDTextField " + std::to_string(i * 10 + k) +
                      "\ntype descriptionTextField " + description + "\npress okButton\n";
        script += "press okButton\n" + kClose;
        // The async policy forces a thread per run, as a deferred call would start only at get()
        // and the dialogs would follow one another. The script is captured by value because it
        // ends with the loop pass.
        runs.push_back(
            std::async(std::launch::async, [&dialog, script] { return dialog.run(script); }));
    }
    // Waits for all runs, so the file is read only after the last save.
    for (auto& run : runs) {
        ProgramResult r = run.get();
        EXPECT_EQ(r.exitStatus, 0) << r.err;
    }
    auto stored = dialog.stored();
    ASSERT_TRUE(stored);
    // Each dialog saved the list it read plus its five: the later save stands whole.
    ASSERT_GE(stored->size(), 5u);
    // Any number of dialogs may have read an earlier save first, so 5, 10, 15 and 20 entries are
    // all valid; another count means that part of a list was lost.
    ASSERT_EQ(stored->size() % 5, 0u);
    std::set<std::string> ids;
    for (const auto& entry : *stored) {
        EXPECT_EQ(entry.descriptionID, description);
        EXPECT_TRUE(ids.insert(entry.codeID).second) << "twice: " << entry.codeID;
    }
    // Only the lock file may remain beside the preferences, so a leftover temporary file fails
    // here.
    for (const auto& name : folderEntries(dialog.folder()))
        EXPECT_TRUE(name == "preferences.json" || name == "preferences.json.lock") << name;
}

TEST(AccountListStorage, AFileThatDoesNotParseIsReportedOnceAndKeptAside) {
    DialogRun dialog;
    fs::create_directories(dialog.folder());
    // Valid JSON cut off in the middle of a key, like a file whose writing was interrupted.
    const std::string broken = "{\"OXManCodePDEPrefs\": [{\"CodeID\": \"12\", \"Descr";
    writeFile(dialog.prefsFile(), broken);
    // Unticking and ticking again makes the panel show its state once more, which gives a repeated
    // alert the chance to appear.
    auto result = dialog.run(kOpenPanel + R"(untick jobAccountingCheckBox
tick jobAccountingCheckBox
press codeListButton
press addButton
type accountIDTextField 5
type descriptionTextField Five
press okButton
press okButton
)" + kClose);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    auto first = result.err.find("alert: \"The Account List Could Not Be Read\"");
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("alert:", first + 1), std::string::npos)
        << "said once, not at every redraw: " << result.err;
    // The unreadable entry 12 is not carried over; the new list starts empty and holds only what
    // was added.
    EXPECT_EQ(dialog.stored(), (std::vector<AccountEntry>{{"5", "Five"}}));
    std::string aside;
    // Only the beginning of the name is fixed, so the test searches by prefix and uses the name it
    // finds to check the alert text.
    for (const auto& name : folderEntries(dialog.folder()))
        if (name.starts_with("preferences.json.corrupt")) aside = name;
    ASSERT_FALSE(aside.empty()) << "kept aside";
    EXPECT_EQ(readFile((dialog.folder() / aside).string()), broken);
    EXPECT_NE(result.err.find(aside), std::string::npos) << "the alert names where it went";
}

} // namespace
