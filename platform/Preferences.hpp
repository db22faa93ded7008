#pragma once

#include "ErrorText.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// What the preference store holds under a key: a string, or an ordered list
// of records whose fields are strings (the account list is one).
using PreferenceRecord = std::map<std::string, std::string, std::less<>>;
using PreferenceList = std::vector<PreferenceRecord>;
using PreferenceValue = std::variant<std::string, PreferenceList>;

// The per-user preference store that every application of the user shares:
// one JSON file, <folder>/preferences.json, where the folder is
// $XDG_CONFIG_HOME/orvanta (~/.config/orvanta without it) unless a host
// points it elsewhere.
//
// Values set are pending until synchronize(), which, under an advisory lock
// (<folder>/preferences.json.lock), reads the file afresh, applies the
// pending changes over it and writes it back atomically: a temporary file in
// the same folder, owner-only (0600), flushed to disk, renamed over the old
// one. So a reader never sees half a file, and two writers of different keys
// keep each other's keys; of two writers setting one key the later one wins.
// A file that is not a preferences file (no JSON object) is moved aside as
// preferences.json.corrupt-<UTC time>, reported, and the store starts empty.
// Entries of other shapes (written by a later version) are kept as they are;
// in a list, the elements that are records are read and the others left out.
// A write that replaces a value not read in full first keeps a copy of the
// file as it was, preferences.json.unreadable-<UTC time>; without that copy
// it writes nothing. The file is read only when it is a regular file of at
// most kPreferencesFileLimit bytes; the lock file is never opened through a
// link.
inline constexpr std::size_t kPreferencesFileLimit = 8 * 1024 * 1024;

class PreferenceStore {
  public:
    // Computes a key's new value from the one stored (none when absent);
    // answering none removes the key.
    using Update =
        std::function<std::optional<PreferenceValue>(const std::optional<PreferenceValue>& stored)>;

    explicit PreferenceStore(std::filesystem::path folder);
    ~PreferenceStore();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file() const { return folder_ / "preferences.json"; }

    // The value as of the last synchronize, with this store's pending changes
    // applied; none when the key is absent or holds another shape.
    std::optional<PreferenceValue> copyValue(std::string_view key) const;
    // How many parts of the stored value copyValue leaves out (list elements
    // that are no records; 1 for a value of another shape), as of the last
    // synchronize.
    std::size_t unreadableParts(std::string_view key) const;
    // No value removes the key. Pending until synchronize.
    void setValue(std::string_view key, std::optional<PreferenceValue> value);
    // Pending until synchronize, which calls `update` under the lock with the
    // value it has just read, so that a change made meanwhile by another
    // process is seen; two such writers of one key keep each other's changes.
    // Until then copyValue answers the update of the value last read.
    void updateValue(std::string_view key, Update update);
    bool hasPendingChanges() const;

    // Writes the pending changes (if any) and reads the file afresh. Answers
    // an error text when the file could not be read or written, or was moved
    // aside; changes that could not be written stay pending.
    ErrorText synchronize();

  private:
    struct State;
    std::filesystem::path folder_;
    std::unique_ptr<State> state_;
};

// The folder of the current user's store: $XDG_CONFIG_HOME/orvanta, or
// ~/.config/orvanta.
std::filesystem::path defaultPreferencesFolder();

// The process-wide store of the current user. A host may point it at another
// folder before first use (pdehost --prefs DIR); pointing it elsewhere drops
// what the old store held in memory.
PreferenceStore& currentUserPreferences();
void setPreferencesFolder(std::filesystem::path folder);

// The preference calls as the panels use them. The store is the same for
// every application, user and host argument: there is one per user.
inline constexpr std::string_view kCFPreferencesAnyApplication = "kCFPreferencesAnyApplication";
inline constexpr std::string_view kCFPreferencesCurrentUser = "kCFPreferencesCurrentUser";
inline constexpr std::string_view kCFPreferencesCurrentHost = "kCFPreferencesCurrentHost";

std::optional<PreferenceValue>
CFPreferencesCopyValue(std::string_view key,
                       std::string_view application = kCFPreferencesAnyApplication,
                       std::string_view user = kCFPreferencesCurrentUser,
                       std::string_view host = kCFPreferencesCurrentHost);
void CFPreferencesSetValue(std::string_view key, std::optional<PreferenceValue> value,
                           std::string_view application = kCFPreferencesAnyApplication,
                           std::string_view user = kCFPreferencesCurrentUser,
                           std::string_view host = kCFPreferencesCurrentHost);
// True when the store was read and written; otherwise the reason is in
// CFPreferencesLastError() until the next synchronize.
bool CFPreferencesSynchronize(std::string_view application = kCFPreferencesAnyApplication,
                              std::string_view user = kCFPreferencesCurrentUser,
                              std::string_view host = kCFPreferencesCurrentHost);
const std::optional<std::string>& CFPreferencesLastError();

} // namespace orv
