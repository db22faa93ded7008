#include "Preferences.hpp"

#include "FileReplace.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Reads errno, so it has to come right after the call that failed.
std::string systemError(const fs::path& path, std::string_view doing) {
    return path.string() + ": " + std::string(doing) + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes; releases the advisory lock with it.
struct FileDescriptor {
    int fd = -1;
    FileDescriptor() = default;
    explicit FileDescriptor(int d) : fd(d) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Lets the caller close the descriptor and check the result without the destructor closing it
    // a second time.
    int release() { return std::exchange(fd, -1); }
};

// Creates the missing folders of `folder` owner-only, as the base folder of
// user configuration should be.
std::optional<std::string> makeFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return std::nullopt;
    // Parents come first because mkdir makes one level at a time. The comparison ends the
    // recursion at the root, which is its own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder)
        if (auto error = makeFolder(folder.parent_path())) return error;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return systemError(folder, "cannot be created");
    return std::nullopt;
}

// Missing is kept apart from Failed because an absent file just means empty preferences, while a
// failed read stops synchronize.
enum class ReadResult { Missing, Read, Failed };

ReadResult readWholeFile(const fs::path& path, std::string& text, std::string& error) {
    bool missing = false;
    if (ErrorText failure = readFileWithLimit(path, kPreferencesFileLimit, text, missing)) {
        error = std::move(*failure);
        return ReadResult::Failed;
    }
    return missing ? ReadResult::Missing : ReadResult::Read;
}

// Opens the lock file, creating it when asked; never through a link, and only
// a regular file (a FIFO or device planted there is refused, not waited on).
int openLockFile(const fs::path& path, bool create) {
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0);
    FileDescriptor lock(::open(path.c_str(), flags, 0600));
    if (lock.fd < 0) return -1;
    struct stat st {};
    if (::fstat(lock.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return lock.release();
}

// A name beside the file that no other file has: <file>.<what>-<UTC time>[-n].
fs::path asideName(const fs::path& file, std::string_view what) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path base = file.string() + "." + std::string(what) + "-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = base.string() + "-" + std::to_string(n);
    return candidate;
}

// A list element that is an object of strings, as a record; none otherwise.
std::optional<PreferenceRecord> recordOf(const json& element) {
    if (!element.is_object()) return std::nullopt;
    PreferenceRecord record;
    for (const auto& [field, text] : element.items()) {
        if (!text.is_string()) return std::nullopt;
        record.emplace(field, text.get<std::string>());
    }
    return record;
}

// A string, or a list of the elements that read as records (the others are
// left out: one entry of another shape does not cost the readable ones).
std::optional<PreferenceValue> valueOf(const json& entry) {
    if (entry.is_string()) return entry.get<std::string>();
    if (!entry.is_array()) return std::nullopt;
    PreferenceList list;
    for (const json& element : entry)
        if (auto record = recordOf(element)) list.push_back(std::move(*record));
    return list;
}

// How many parts of a stored value valueOf leaves out: the list elements
// that are no records, or 1 for a value of another shape altogether.
std::size_t unreadablePartsOf(const json& entry) {
    if (entry.is_string()) return 0;
    if (!entry.is_array()) return 1;
    std::size_t count = 0;
    for (const json& element : entry)
        if (!recordOf(element)) ++count;
    return count;
}

json jsonOf(const PreferenceValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Starts as an array, since a default json is null and an empty list would not read back as a
    // list.
    json list = json::array();
    for (const PreferenceRecord& record : std::get<PreferenceList>(value)) {
        json object = json::object();
        for (const auto& [field, text] : record)
            object[field] = text;
        list.push_back(std::move(object));
    }
    return list;
}

bool isWritable(const json& value) {
    try {
        (void)value.dump();
        return true;
    } catch (const json::exception&) {
        return false; // a string that is not UTF-8
    }
}

// What a synchronisation reports without failing, joined into one text.
struct Problems {
    std::vector<std::string> texts;
    void add(std::string text) { texts.push_back(std::move(text)); }
    ErrorText report() const {
        if (texts.empty()) return std::nullopt;
        std::string text = texts.front();
        for (std::size_t i = 1; i < texts.size(); ++i)
            text += "; " + texts[i];
        return text;
    }
};

// Writers hold the lock from the read to the rename, so that no change of
// another process between the two is lost. Readers take it when they can (a
// corrupt file is moved aside only under it); a folder a reader cannot write
// to is read without it, which the atomic rename makes safe.
ErrorText lockStore(const fs::path& folder, const fs::path& lockPath, bool writing,
                    FileDescriptor& lock) {
    if (writing) {
        if (auto error = makeFolder(folder)) return error;
        lock.fd = openLockFile(lockPath, true);
        if (lock.fd < 0) return systemError(lockPath, "cannot be opened for locking");
    } else {
        lock.fd = openLockFile(lockPath, false);
    }
    if (lock.fd >= 0) {
        while (::flock(lock.fd, LOCK_EX) != 0) {
            if (errno != EINTR) return systemError(lockPath, "cannot be locked");
        }
    }
    return std::nullopt;
}

// Reads the file into `document` (its bytes into `text`); a missing file is
// an empty store, a corrupt one is moved aside and the store starts empty.
// Fails, so that nothing is written over it, when the file cannot be read.
ErrorText readStore(const fs::path& path, std::string& text, json& document, Problems& problems) {
    std::string readError;
    document = json::object();
    switch (readWholeFile(path, text, readError)) {
    case ReadResult::Failed:
        return readError;
    case ReadResult::Missing:
        return std::nullopt;
    case ReadResult::Read:
        break;
    }
    document = json::parse(text, nullptr, false);
    if (!document.is_discarded() && document.is_object()) return std::nullopt;
    fs::path aside = asideName(path, "corrupt");
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return path.string() +
               ": not a preferences file, and it cannot be moved aside: " + std::strerror(errno);
    problems.add(path.string() + ": not a preferences file; kept as " + aside.string() +
                 ", starting empty");
    document = json::object();
    return std::nullopt;
}

} // namespace

struct PreferenceStore::State {
    using Changes = std::map<std::string, std::optional<json>, std::less<>>;

    json document = json::object();
    Changes pending;
    std::map<std::string, Update, std::less<>> updates;

    // The changes to write: the values set, and the updates computed now,
    // under the lock, from what the file holds.
    Changes changesFor(const json& fresh) const;
    // The file's document with the changes made; a value that cannot be
    // written is dropped with a problem. Counts the unread parts replaced.
    json merged(const json& fresh, std::size_t& unread, Problems& problems);
};

PreferenceStore::State::Changes PreferenceStore::State::changesFor(const json& fresh) const {
    Changes changes = pending;
    for (const auto& [key, update] : updates) {
        auto entry = fresh.find(key);
        std::optional<PreferenceValue> value =
            update(entry == fresh.end() ? std::nullopt : valueOf(*entry));
        changes.insert_or_assign(key, value ? std::optional<json>(jsonOf(*value)) : std::nullopt);
    }
    return changes;
}

json PreferenceStore::State::merged(const json& fresh, std::size_t& unread, Problems& problems) {
    json result = fresh;
    unread = 0;
    for (const auto& [key, value] : changesFor(fresh)) {
        if (value && !isWritable(*value)) {
            problems.add("\"" + key + "\" not stored: its value is not UTF-8 text");
            pending.erase(key);
            updates.erase(key);
            continue;
        }
        if (auto entry = fresh.find(key); entry != fresh.end()) unread += unreadablePartsOf(*entry);
        if (value)
            result[key] = *value;
        else
            result.erase(key);
    }
    return result;
}

PreferenceStore::PreferenceStore(fs::path folder)
    : folder_(std::move(folder)), state_(std::make_unique<State>()) {}

PreferenceStore::~PreferenceStore() = default;

std::optional<PreferenceValue> PreferenceStore::copyValue(std::string_view key) const {
    if (auto change = state_->pending.find(key); change != state_->pending.end())
        return change->second ? valueOf(*change->second) : std::nullopt;
    auto entry = state_->document.find(std::string(key));
    std::optional<PreferenceValue> stored =
        entry == state_->document.end() ? std::nullopt : valueOf(*entry);
    if (auto update = state_->updates.find(key); update != state_->updates.end())
        return update->second(stored);
    return stored;
}

std::size_t PreferenceStore::unreadableParts(std::string_view key) const {
    auto entry = state_->document.find(std::string(key));
    return entry == state_->document.end() ? 0 : unreadablePartsOf(*entry);
}

void PreferenceStore::setValue(std::string_view key, std::optional<PreferenceValue> value) {
    state_->updates.erase(std::string(key));
    state_->pending.insert_or_assign(std::string(key),
                                     value ? std::optional<json>(jsonOf(*value)) : std::nullopt);
}

void PreferenceStore::updateValue(std::string_view key, Update update) {
    state_->pending.erase(std::string(key));
    state_->updates.insert_or_assign(std::string(key), std::move(update));
}

bool PreferenceStore::hasPendingChanges() const {
    return !state_->pending.empty() || !state_->updates.empty();
}

ErrorText PreferenceStore::synchronize() {
    const fs::path path = file();
    const bool writing = hasPendingChanges();
    Problems problems;
    FileDescriptor lock;
    if (ErrorText error = lockStore(folder_, path.string() + ".lock", writing, lock)) return error;

    std::string text;
    json fresh;
    if (ErrorText error = readStore(path, text, fresh, problems)) return error;
    if (!writing) {
        state_->document = std::move(fresh);
        return problems.report();
    }

    std::size_t unread = 0;
    json merged = state_->merged(fresh, unread, problems);
    // A value replaced here that could not be read in full is first kept in a
    // copy of the file as it is, so that nothing unread is lost unseen.
    if (unread > 0) {
        if (ErrorText error = replaceFileAtomically(asideName(path, "unreadable"), text, 0600)) {
            state_->document = std::move(fresh);
            problems.add(path.string() +
                         ": holds entries that could not be read, and no copy of it can "
                         "be kept, so it is left as it is: " +
                         *error);
            return problems.report();
        }
    }
    if (ErrorText error = replaceFileAtomically(path, merged.dump(2) + "\n", 0600)) {
        state_->document = std::move(fresh);
        problems.add(std::move(*error));
        return problems.report();
    }
    state_->document = std::move(merged);
    state_->pending.clear();
    state_->updates.clear();
    return problems.report();
}

fs::path defaultPreferencesFolder() {
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return fs::path(config) / "orvanta";
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back on the user database, and after that on the root folder.
    if (!home || !*home) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    return fs::path(home ? home : "/") / ".config" / "orvanta";
}

namespace {

std::unique_ptr<PreferenceStore>& processStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

std::optional<std::string>& lastError() {
    static std::optional<std::string> error;
    return error;
}

} // namespace

PreferenceStore& currentUserPreferences() {
    auto& store = processStore();
    if (!store) store = std::make_unique<PreferenceStore>(defaultPreferencesFolder());
    return *store;
}

// Starts over with a new store: unsynchronized changes are lost with the old one, and references
// to it are no longer valid.
void setPreferencesFolder(fs::path folder) {
    processStore() = std::make_unique<PreferenceStore>(std::move(folder));
    lastError().reset();
}

// The unnamed arguments have no effect; the key alone selects the value.
std::optional<PreferenceValue> CFPreferencesCopyValue(std::string_view key, std::string_view,
                                                      std::string_view, std::string_view) {
    return currentUserPreferences().copyValue(key);
}

void CFPreferencesSetValue(std::string_view key, std::optional<PreferenceValue> value,
                           std::string_view, std::string_view, std::string_view) {
    currentUserPreferences().setValue(key, std::move(value));
}

bool CFPreferencesSynchronize(std::string_view, std::string_view, std::string_view) {
    // Overwritten by each call, so a success clears an earlier error.
    lastError() = currentUserPreferences().synchronize();
    return !lastError();
}

const std::optional<std::string>& CFPreferencesLastError() {
    return lastError();
}

} // namespace orv
