// The per-user preference store on real files: fresh reads, merging writers,
// atomic private writes, corrupt files kept aside, failures reported.
#include "Preferences.hpp"

#include "RunProgram.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace orv;
namespace fs = std::filesystem;

// Values that a careless round trip would damage: "007" must stay text and keep its zeros, and the
// quotation marks need escaping in JSON.
const PreferenceList kAccounts = {{{"CodeID", "12"}, {"DescriptionID", "Sales"}},
                                  {{"CodeID", "007"}, {"DescriptionID", "Two words, \"quoted\""}}};

mode_t modeOf(const fs::path& path) {
    // Zeroed, so a failed stat gives mode 0 besides the failed expectation.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // regular file's 0100600 becomes 0600.
    return st.st_mode & 07777;
}

// Runs `body` in a child process (for limits and identities the test process
// must not take on); answers its exit status, or -1 when it died.
int inChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent, so
    // test output is not printed twice. A failed expectation in the child would not reach the
    // parent, so the body reports through its number, which must fit in 0 to 255.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status. The -1 cannot be confused with a real one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lists what a store left behind besides its data and lock files, such as a temporary file or a
// copy set aside. The order is whatever the directory gives.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != "preferences.json" && name != "preferences.json.lock") names.push_back(name);
    }
    return names;
}

TEST(Preferences, StringsAndRecordListsSurviveInAPrivateFile) {
    ScratchDirectory dir;
    // Neither of the two folder levels exists yet, so the first write has to create both.
    fs::path folder = fs::path(dir.path()) / "config" / "orvanta";
    PreferenceStore store(folder);
    EXPECT_EQ(store.synchronize(), std::nullopt) << "no file yet is no error";
    EXPECT_FALSE(fs::exists(folder)) << "reading creates nothing";

    store.setValue("OXManCodePDEPrefs", kAccounts);
    store.setValue("Greeting", std::string("caf\xC3\xA9"));
    EXPECT_EQ(store.copyValue("Greeting"), PreferenceValue(std::string("caf\xC3\xA9")))
        << "a pending value reads back before the synchronize";
    ASSERT_EQ(store.synchronize(), std::nullopt);
    EXPECT_EQ(modeOf(store.file()), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(leftovers(folder).empty());

    PreferenceStore other(folder);
    // A new store answers from what it has read, not from the disk, so it knows nothing until its
    // first synchronize.
    EXPECT_EQ(other.copyValue("OXManCodePDEPrefs"), std::nullopt) << "nothing before it reads";
    ASSERT_EQ(other.synchronize(), std::nullopt);
    EXPECT_EQ(other.copyValue("OXManCodePDEPrefs"), PreferenceValue(kAccounts));
    EXPECT_EQ(other.copyValue("Greeting"), PreferenceValue(std::string("caf\xC3\xA9")));

    // An empty value removes the key.
    other.setValue("Greeting", std::nullopt);
    ASSERT_EQ(other.synchronize(), std::nullopt);
    // This store still holds the greeting it wrote itself. Only a fresh read can show that the
    // other one removed it.
    ASSERT_EQ(store.synchronize(), std::nullopt);
    EXPECT_EQ(store.copyValue("Greeting"), std::nullopt) << "read fresh at every synchronize";
    EXPECT_EQ(store.copyValue("OXManCodePDEPrefs"), PreferenceValue(kAccounts));
}

TEST(Preferences, WritersKeepEachOthersKeysAndEntriesOfOtherShapes) {
    ScratchDirectory dir;
    writeFile(dir.file("preferences.json"),
              R"({"FromALaterVersion": {"nested": [1, 2]}, "Mixed": [{"CodeID": 5}]})");
    // Both stores exist before either writes, so the second cannot have seen the first one's key.
    // Its write must merge with the file as it is by then, not replace it.
    PreferenceStore first(dir.path()), second(dir.path());
    first.setValue("First", std::string("1"));
    second.setValue("Second", std::string("2"));
    ASSERT_EQ(first.synchronize(), std::nullopt);
    ASSERT_EQ(second.synchronize(), std::nullopt);
    EXPECT_EQ(second.copyValue("First"), PreferenceValue(std::string("1")));
    // The key itself is still a list, so the answer is an empty list and not a missing value.
    EXPECT_EQ(second.copyValue("Mixed"), PreferenceValue(PreferenceList{}))
        << "a record with a field that is no string is left out";
    EXPECT_EQ(second.unreadableParts("Mixed"), 1u);

    // Parses the raw file, because the store's own interface cannot show entries of shapes it does
    // not read.
    auto written = nlohmann::json::parse(readFile(dir.file("preferences.json")));
    EXPECT_EQ(written["FromALaterVersion"]["nested"], nlohmann::json({1, 2}));
    // The number 5 survives as a number, since no writer set "Mixed".
    EXPECT_EQ(written["Mixed"][0]["CodeID"], 5);
    EXPECT_EQ(written["First"], "1");
    EXPECT_EQ(written["Second"], "2");
}

TEST(Preferences, TwoWritersAtOnceNeverLeaveATornOrLostFile) {
    ScratchDirectory dir;
    constexpr int kRounds = 60;
    auto writer = [&](std::string key) {
        return [key, folder = dir.path()] {
            PreferenceStore store(folder);
            for (int round = 0; round < kRounds; ++round) {
                // 200 records with 100 characters of text each make over 20,000 bytes per key,
                // large enough for a write in place to be caught half done.
                PreferenceList list(200, {{"CodeID", std::to_string(round)},
                                          {"DescriptionID", std::string(100, 'x')}});
                store.setValue(key, list);
                // synchronize answers with an error or nothing, so a value here means failure.
                if (store.synchronize()) return 1;
            }
            return 0;
        };
    };
    // The writers are separate processes, so only what the store does with files can keep them
    // apart. Each one writes its own key.
    pid_t a = ::fork();
    if (a == 0) ::_exit(writer("A")());
    pid_t b = ::fork();
    if (b == 0) ::_exit(writer("B")());

    // Meanwhile every read of the file, taken without the lock, is whole.
    int reads = 0, whole = 0;
    int status = 0;
    for (bool running = true; running;) {
        // While the first child runs, the second is not polled. Once the first has been reaped,
        // waitpid answers its pid and later -1, both unequal to 0, and the second one decides.
        running = ::waitpid(a, &status, WNOHANG) == 0 || ::waitpid(b, &status, WNOHANG) == 0;
        std::string text = readFile(dir.file("preferences.json"));
        if (text.empty()) continue; // not written yet
        ++reads;
        // accept answers true for complete JSON, which adds 1. A torn file would leave whole
        // behind reads.
        whole += nlohmann::json::accept(text);
    }
    ::waitpid(a, &status, 0);
    ::waitpid(b, &status, 0);
    EXPECT_EQ(whole, reads);

    PreferenceStore reader(dir.path());
    ASSERT_EQ(reader.synchronize(), std::nullopt);
    for (const char* key : {"A", "B"}) {
        auto value = reader.copyValue(key);
        ASSERT_TRUE(value) << key << " lost";
        // Rounds count from 0, so the last value is 59. An older number would mean that one writer
        // put back a stale copy of the other's key.
        EXPECT_EQ(std::get<PreferenceList>(*value).front().at("CodeID"),
                  std::to_string(kRounds - 1));
    }
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

TEST(Preferences, AFileThatDoesNotParseIsKeptAsideAndReported) {
    // Three ways to be unusable: JSON cut off in the middle, valid JSON whose top level is an
    // array and not an object, and bytes that are not UTF-8.
    for (const std::string bad : {"{\"OXManCodePDEPrefs\": [", "[1, 2]", "\xFF\xFE"}) {
        SCOPED_TRACE(bad);
        ScratchDirectory dir;
        writeFile(dir.file("preferences.json"), bad);
        PreferenceStore store(dir.path());
        auto error = store.synchronize();
        ASSERT_TRUE(error);
        // Only the start of the copy's name is fixed. The part after the last hyphen is left open,
        // so the test finds the file through leftovers.
        EXPECT_NE(error->find("not a preferences file; kept as " + dir.path() +
                              "/preferences.json.corrupt-"),
                  std::string::npos)
            << *error;
        auto aside = leftovers(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(dir.file(aside[0])), bad) << "kept byte for byte";

        // A later write creates a new preferences file beside the copy and must not touch it.
        store.setValue("Key", std::string("value"));
        EXPECT_EQ(store.synchronize(), std::nullopt) << "the store goes on empty";
        EXPECT_EQ(readFile(dir.file(aside[0])), bad) << "never overwritten";
    }
}

// A list with entries of another shape: the records are read, the rest are
// counted, and the write that replaces them keeps a copy of the file first.
TEST(Preferences, UnreadableEntriesAreCountedAndKeptInACopyBeforeAWrite) {
    struct Case {
        const char* name;
        std::string stored;
        // Empty when the key holds no list at all, which differs from a list without readable
        // records.
        std::optional<PreferenceValue> readable; // what copyValue and an update see
        // Counts whole entries, not fields. {"CodeID": 8, "DescriptionID": "b"} is 1 although one
        // of its fields is text, [3, {...}, "text", null] gives 3, and a bare 12 in place of a
        // list counts as 1.
        std::size_t unreadable;
    };
    const Case cases[] = {
        {"OneEntryWithANumber",
         R"({"L": [{"CodeID": "22", "DescriptionID": "a"}, {"CodeID": 8, "DescriptionID": "b"}]})",
         PreferenceList{{{"CodeID", "22"}, {"DescriptionID", "a"}}}, 1},
        {"EntriesThatAreNoObjects", R"({"L": [3, {"CodeID": "5"}, "text", null]})",
         PreferenceList{{{"CodeID", "5"}}}, 3},
        {"NoListAtAll", R"({"L": 12})", std::nullopt, 1},
        {"AllReadable", R"({"L": [{"CodeID": "1"}]})", PreferenceList{{{"CodeID", "1"}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        writeFile(dir.file("preferences.json"), c.stored);
        PreferenceStore store(dir.path());
        ASSERT_EQ(store.synchronize(), std::nullopt);
        EXPECT_EQ(store.copyValue("L"), c.readable);
        EXPECT_EQ(store.unreadableParts("L"), c.unreadable);

        std::optional<PreferenceValue> seen;
        // The callback gets the current value and answers the new one. What it saw is compared
        // only after the synchronize, so the test does not depend on which of the two calls runs
        // it last.
        store.updateValue("L", [&](const std::optional<PreferenceValue>& now) {
            seen = now;
            return std::optional<PreferenceValue>(PreferenceList{{{"CodeID", "9"}}});
        });
        ASSERT_EQ(store.synchronize(), std::nullopt);
        EXPECT_EQ(seen, c.readable);
        EXPECT_EQ(store.copyValue("L"), PreferenceValue(PreferenceList{{{"CodeID", "9"}}}));
        auto copies = leftovers(dir.path());
        // When every entry was readable, the replacement loses nothing the caller could not see,
        // so no copy is made.
        if (c.unreadable == 0) {
            EXPECT_TRUE(copies.empty());
            continue;
        }
        ASSERT_EQ(copies.size(), 1u);
        // rfind with position 0 can match only at the start, which makes it a test for the prefix.
        EXPECT_EQ(copies[0].rfind("preferences.json.unreadable-", 0), 0u) << copies[0];
        EXPECT_EQ(readFile(dir.file(copies[0])), c.stored) << "kept byte for byte";
        // The copy holds the same private data, so it must be as private as the file itself.
        EXPECT_EQ(modeOf(dir.file(copies[0])), 0600u);
    }
}

// A link planted at the lock file's name is neither followed nor its target
// created; nothing is written without the lock.
TEST(Preferences, TheLockFileIsNeverOpenedThroughALink) {
    ScratchDirectory dir;
    // The link's target does not exist. Opening the lock through the link with permission to
    // create would make the file "planted", which the test looks for at the end.
    fs::create_symlink(dir.file("planted"), dir.file("preferences.json.lock"));
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.synchronize(), std::nullopt) << "a reader reads without the lock";
    // A pending value turns the next synchronize into a write, and a write needs the lock.
    store.setValue("Key", std::string("value"));
    auto error = store.synchronize();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("preferences.json.lock: cannot be opened for locking"), std::string::npos)
        << *error;
    EXPECT_FALSE(fs::exists(dir.file("planted")));
    EXPECT_FALSE(fs::exists(dir.file("preferences.json")));
}

TEST(Preferences, AValueThatIsNotUtf8IsRefusedAndTheRestWritten) {
    ScratchDirectory dir;
    PreferenceStore store(dir.path());
    // The byte C3 opens a two-byte UTF-8 sequence, and "(" cannot continue it.
    store.setValue("Broken", std::string("\xC3("));
    store.setValue("Fine", std::string("ok"));
    auto error = store.synchronize();
    ASSERT_TRUE(error);
    // The message names the refused key, so the caller can tell which value was lost although the
    // rest was written.
    EXPECT_EQ(*error, "\"Broken\" not stored: its value is not UTF-8 text");
    PreferenceStore reader(dir.path());
    ASSERT_EQ(reader.synchronize(), std::nullopt);
    EXPECT_EQ(reader.copyValue("Fine"), PreferenceValue(std::string("ok")));
}

TEST(Preferences, AFolderThatCannotBeWrittenGivesTheCallerAnError) {
    // The scratch folder is opened to others below because the child may run as another user and
    // has to pass through it.
    ScratchDirectory dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::path folder = fs::path(dir.path()) / "orvanta";
    {
        // Creates the folder, the data file and the lock file while writing is still allowed, so
        // that the later failure comes from the folder's permissions alone.
        PreferenceStore store(folder);
        store.setValue("Kept", std::string("before"));
        ASSERT_EQ(store.synchronize(), std::nullopt);
    }
    // Root writes anywhere, so the check runs as an ordinary user.
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0) {
        // All three change owner, because files private to root could not be read by the child,
        // and its first synchronize would then fail for the wrong reason.
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown((folder / "preferences.json").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown((folder / "preferences.json.lock").c_str(), kNobody, kNobody), 0);
    }
    ::chmod(folder.c_str(), 0500);
    // Each failure has its own number, so the status names the step that went wrong. The folder's
    // 0500 lets its owner list and enter it but not create or rename files there.
    int status = inChild([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 10;
        PreferenceStore store(folder);
        if (store.synchronize()) return 11; // reading a read-only folder works
        store.setValue("Kept", std::string("after"));
        auto error = store.synchronize();
        if (!error || error->find("Permission denied") == std::string::npos) return 12;
        if (!store.hasPendingChanges()) return 13; // kept for a later try
        // The failed write does not roll the store back. It still shows the new value, while the
        // file keeps the old one.
        auto shown = store.copyValue("Kept");
        if (!shown || std::get<std::string>(*shown) != "after") return 14;
        return 0;
    });
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(status, 0);
    // Reads after the folder is writable again, through a new store, so the value comes from the
    // disk and not from the child's pending change.
    PreferenceStore reader(folder);
    ASSERT_EQ(reader.synchronize(), std::nullopt);
    EXPECT_EQ(reader.copyValue("Kept"), PreferenceValue(std::string("before")));
    EXPECT_TRUE(leftovers(folder).empty());
}

TEST(Preferences, AFullDiskGivesTheCallerAnErrorAndKeepsTheOldFile) {
    ScratchDirectory dir;
    {
        PreferenceStore store(dir.path());
        store.setValue("Kept", std::string("before"));
        ASSERT_EQ(store.synchronize(), std::nullopt);
    }
    std::string before = readFile(dir.file("preferences.json"));
    // A file size limit fails the write as a full disk does, without needing one.
    int status = inChild([&] {
        // By default the signal for exceeding the limit kills the process. With it ignored, write
        // fails with an error the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes are far too few for the value of 100,000 characters. The limit is set in the
        // child, so the test process keeps its own.
        rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        PreferenceStore store(dir.path());
        store.setValue("Kept", std::string(100000, 'x'));
        auto error = store.synchronize();
        if (!error || error->find("cannot be written") == std::string::npos) return 11;
        return 0;
    });
    EXPECT_EQ(status, 0);
    // The failed write must not have touched the real file, not even to shorten it.
    EXPECT_EQ(readFile(dir.file("preferences.json")), before);
    EXPECT_TRUE(leftovers(dir.path()).empty()) << "the temporary file is removed";
}

TEST(Preferences, TheUsersFolderComesFromXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // A copy, because setenv may invalidate the pointer getenv gave. After this, saved is only
    // tested for null.
    std::string restore = saved ? saved : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // These checks are expectations and not assertions, so a failure still reaches the lines that
    // restore the environment.
    EXPECT_EQ(defaultPreferencesFolder(), fs::path("/somewhere/config/orvanta"));
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_CONFIG_HOME does not count, and the folder falls back to .config under HOME.
    EXPECT_EQ(defaultPreferencesFolder(), fs::path("/home/someone/.config/orvanta"));
    // A variable that was unset is removed again, since an empty one would not be the same state.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", home.c_str(), 1);

    ScratchDirectory dir;
    // Points the CFPreferences functions at the scratch folder, so the calls below never touch the
    // real user's preferences.
    setPreferencesFolder(dir.path());
    CFPreferencesSetValue("OXManCodePDEPrefs", kAccounts);
    EXPECT_TRUE(CFPreferencesSynchronize());
    EXPECT_EQ(CFPreferencesLastError(), std::nullopt);
    EXPECT_EQ(CFPreferencesCopyValue("OXManCodePDEPrefs"), PreferenceValue(kAccounts));
    // Spoils the file behind the shared store's back. The next synchronize has to notice it,
    // although the store had read good values before.
    writeFile(dir.file("preferences.json"), "garbage");
    EXPECT_FALSE(CFPreferencesSynchronize());
    EXPECT_TRUE(CFPreferencesLastError());
    // The store goes on empty after a file it cannot parse, so the accounts it held earlier are no
    // longer answered.
    EXPECT_EQ(CFPreferencesCopyValue("OXManCodePDEPrefs"), std::nullopt);
}

} // namespace
