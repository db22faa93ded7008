/*
 * Keeps preferences as one JSON object in a file, with changes held in memory until synchronize.
 * Reads look at the pending changes first and then at the document last loaded, so a new store
 * reads as empty until its first synchronize. That call rereads the file, lays the pending changes
 * over it and puts a finished temporary file in its place. The CFPreferences functions pass
 * everything to one store for the process and remember the outcome of the latest synchronize.
 */
#include "Preferences.hpp"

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
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = systemError(path, "cannot be read");
        return ReadResult::Failed;
    }
    text.clear();
    char block[16384];
    for (;;) {
        ssize_t n = ::read(file.fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemError(path, "cannot be read");
            return ReadResult::Failed;
        }
        if (n == 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    return ReadResult::Read;
}

// write may take fewer bytes than asked, so the loop drops those accepted and goes on with the
// rest. A result of 0 sets no errno, so EIO is filled in for the caller's message.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name beside the file that no other file has: <file>.corrupt-<UTC time>[-n].
fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    fs::path base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    // The stamp is exact only to the second, so a name may be taken: the second file within a
    // second ends in -2, the third in -3.
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = base.string() + "-" + std::to_string(n);
    return candidate;
}

// Accepts a string or an array of objects whose fields are all strings. One element of another
// shape makes the whole value read as none, not as a shortened list.
std::optional<PreferenceValue> valueOf(const json& entry) {
    if (entry.is_string()) return entry.get<std::string>();
    if (!entry.is_array()) return std::nullopt;
    PreferenceList list;
    for (const json& element : entry) {
        if (!element.is_object()) return std::nullopt;
        PreferenceRecord record;
        for (const auto& [field, text] : element.items()) {
            if (!text.is_string()) return std::nullopt;
            record.emplace(field, text.get<std::string>());
        }
        list.push_back(std::move(record));
    }
    return list;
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

} // namespace

struct PreferenceStore::State {
    json document = json::object();
    // Changes by key, not yet written. An empty optional is a removal, which has to be remembered
    // so that the merge deletes the key from the file.
    std::map<std::string, std::optional<json>, std::less<>> pending;
};

PreferenceStore::PreferenceStore(fs::path folder)
    : folder_(std::move(folder)), state_(std::make_unique<State>()) {}

PreferenceStore::~PreferenceStore() = default;

std::optional<PreferenceValue> PreferenceStore::copyValue(std::string_view key) const {
    // A pending removal answers none even while the document still has the key.
    if (auto change = state_->pending.find(key); change != state_->pending.end())
        return change->second ? valueOf(*change->second) : std::nullopt;
    auto entry = state_->document.find(std::string(key));
    if (entry == state_->document.end()) return std::nullopt;
    return valueOf(*entry);
}

void PreferenceStore::setValue(std::string_view key, std::optional<PreferenceValue> value) {
    state_->pending.insert_or_assign(std::string(key),
                                     value ? std::optional<json>(jsonOf(*value)) : std::nullopt);
}

bool PreferenceStore::hasPendingChanges() const {
    return !state_->pending.empty();
}

// Answers none on success, otherwise the problems joined by semicolons. A text does not always
// mean that nothing was written: a file moved aside or a value left out is reported while the rest
// is still stored.
std::optional<std::string> PreferenceStore::synchronize() {
    const fs::path path = file();
    const bool writing = !state_->pending.empty();
    std::vector<std::string> problems;
    auto report = [&]() -> std::optional<std::string> {
        if (problems.empty()) return std::nullopt;
        std::string text = problems.front();
        for (std::size_t i = 1; i < problems.size(); ++i)
            text += "; " + problems[i];
        return text;
    };

    // Writers hold the lock from the read to the rename, so that no change of
    // another process between the two is lost. Readers take it when they can
    // (a corrupt file is moved aside only under it); a folder a reader cannot
    // write to is read without it, which the atomic rename makes safe.
    fs::path lockPath = path.string() + ".lock";
    FileDescriptor lock;
    if (writing) {
        if (auto error = makeFolder(folder_)) return error;
        lock.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock.fd < 0) return systemError(lockPath, "cannot be opened for locking");
    } else {
        // Without O_CREAT, a plain read leaves no new lock file behind.
        lock.fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (lock.fd >= 0) {
        while (::flock(lock.fd, LOCK_EX) != 0) {
            if (errno != EINTR) return systemError(lockPath, "cannot be locked");
        }
    }

    std::string text;
    std::string readError;
    json fresh = json::object();
    switch (readWholeFile(path, text, readError)) {
    case ReadResult::Failed:
        return readError; // nothing is written over a file that could not be read
    case ReadResult::Missing:
        break;
    case ReadResult::Read:
        // The last argument turns exceptions off, so bad text comes back as a discarded value.
        // Valid JSON such as [1] is refused as well, because keys need an object.
        fresh = json::parse(text, nullptr, false);
        if (fresh.is_discarded() || !fresh.is_object()) {
            fs::path aside = asideName(path);
            if (::rename(path.c_str(), aside.c_str()) != 0)
                return path.string() + ": not a preferences file, and it cannot be moved aside: " +
                       std::strerror(errno);
            problems.push_back(path.string() + ": not a preferences file; kept as " +
                               aside.string() + ", starting empty");
            fresh = json::object();
        }
        break;
    }

    if (!writing) {
        state_->document = std::move(fresh);
        return report();
    }

    // Merging into a copy leaves fresh as the file's own content for the failure path. If the file
    // holds a and c, and the pending changes remove a and set b, the result holds b and c.
    json merged = fresh;
    for (auto change = state_->pending.begin(); change != state_->pending.end();) {
        // A bad value is dropped from the pending changes, as it would otherwise make every later
        // dump throw.
        if (change->second && !isWritable(*change->second)) {
            problems.push_back("\"" + change->first + "\" not stored: its value is not UTF-8 text");
            change = state_->pending.erase(change);
            continue;
        }
        if (change->second)
            merged[change->first] = *change->second;
        else
            merged.erase(change->first);
        ++change;
    }
    std::string bytes = merged.dump(2) + "\n";

    // Made in the same folder because a rename is atomic only within one file system. mkstemp
    // replaces the X characters in place.
    std::string temporary = (folder_ / "preferences.json.XXXXXX").string();
    FileDescriptor out(::mkstemp(temporary.data()));
    // Ends a failed write: the temporary file goes, and the document takes what was just read. The
    // pending changes stay, so copyValue still shows them and the next synchronize tries again.
    // The message is built before close and unlink can alter errno.
    auto fail = [&](std::string error) -> std::optional<std::string> {
        if (out.fd >= 0) ::close(out.release());
        ::unlink(temporary.c_str());
        state_->document = std::move(fresh);
        problems.push_back(std::move(error));
        return report();
    };
    if (out.fd < 0) return fail(systemError(folder_, "cannot write a temporary file"));
    if (::fchmod(out.fd, 0600) != 0) return fail(systemError(temporary, "cannot be made private"));
    // The bytes must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0)
        return fail(systemError(path, "cannot be written"));
    // Closed by hand because close can report a late write error, which the destructor would
    // ignore.
    if (::close(out.release()) != 0) return fail(systemError(path, "cannot be written"));
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(systemError(path, "cannot be replaced"));
    // The rename itself reaches the disk with the folder.
    FileDescriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) ::fsync(folder.fd);

    // Pending changes may go only now that the file holds them.
    state_->document = std::move(merged);
    state_->pending.clear();
    return report();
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
