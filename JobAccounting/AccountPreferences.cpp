#include "AccountPreferences.hpp"

#include "Preferences.hpp"

#include <map>

namespace orv {

namespace {

AccountEntry entryOfRecord(const PreferenceRecord& record) {
    AccountEntry entry;
    // A record missing a field still shows, so that the user can mend or delete it.
    if (auto it = record.find(kCodeID); it != record.end()) entry.codeID = it->second;
    if (auto it = record.find(kDescriptionID); it != record.end()) entry.descriptionID = it->second;
    return entry;
}

PreferenceRecord recordOfEntry(const AccountEntry& entry) {
    return {{std::string(kCodeID), entry.codeID},
            {std::string(kDescriptionID), entry.descriptionID}};
}

std::optional<std::vector<AccountEntry>> entriesOf(const std::optional<PreferenceValue>& value) {
    const auto* list = value ? std::get_if<PreferenceList>(&*value) : nullptr;
    if (!list) return std::nullopt;
    std::vector<AccountEntry> entries;
    for (const PreferenceRecord& record : *list)
        entries.push_back(entryOfRecord(record));
    return entries;
}

PreferenceValue valueOf(const std::vector<AccountEntry>& entries) {
    PreferenceList list;
    for (const AccountEntry& entry : entries)
        list.push_back(recordOfEntry(entry));
    return list;
}

// The n-th entry (from 0) with this ID, or none.
const AccountEntry* nthWithID(const std::vector<AccountEntry>& list, const std::string& id, int n) {
    for (const AccountEntry& entry : list)
        if (entry.codeID == id && n-- == 0) return &entry;
    return nullptr;
}

} // namespace

AccountListReading readAccountList() {
    AccountListReading reading;
    if (!CFPreferencesSynchronize()) {
        reading.error = CFPreferencesLastError().value_or("the preferences could not be read");
        return reading;
    }
    reading.entries = entriesOf(CFPreferencesCopyValue(kAccountListPreferenceKey));
    reading.unreadable = currentUserPreferences().unreadableParts(kAccountListPreferenceKey);
    return reading;
}

std::vector<AccountEntry> mergeAccountEdits(const std::vector<AccountEntry>& base,
                                            const std::vector<AccountEntry>& edited,
                                            const std::vector<AccountEntry>& stored) {
    std::vector<AccountEntry> merged;
    std::map<std::string, int> seen;
    for (const AccountEntry& entry : edited) {
        int n = seen[entry.codeID]++;
        const AccountEntry* before = nthWithID(base, entry.codeID, n);
        if (before && *before == entry) {
            if (const AccountEntry* now = nthWithID(stored, entry.codeID, n))
                merged.push_back(*now);
        } else {
            merged.push_back(entry);
        }
    }
    seen.clear();
    for (const AccountEntry& entry : stored) {
        int n = seen[entry.codeID]++;
        // Known to this dialog (kept, changed or deleted here), or taken already.
        if (nthWithID(base, entry.codeID, n) || nthWithID(merged, entry.codeID, n)) continue;
        merged.push_back(entry);
    }
    return merged;
}

AccountListWriting writeAccountEdits(const std::vector<AccountEntry>& base,
                                     const std::vector<AccountEntry>& edited) {
    PreferenceStore& store = currentUserPreferences();
    // One replacement in one atomic write, computed from the list as it is
    // under the lock: removing the key first and writing it again would leave
    // the file without a list if the process died between.
    store.updateValue(kAccountListPreferenceKey,
                      [base, edited](const std::optional<PreferenceValue>& now) {
                          return std::optional<PreferenceValue>(valueOf(mergeAccountEdits(
                              base, edited, entriesOf(now).value_or(std::vector<AccountEntry>()))));
                      });
    AccountListWriting writing;
    if (CFPreferencesSynchronize()) {
        writing.saved = true;
    } else {
        writing.problem = CFPreferencesLastError().value_or("the preferences could not be written");
        // A failed write stays pending; a refused value is dropped. Either
        // way the store then holds something other than this edit.
        auto now = entriesOf(store.copyValue(kAccountListPreferenceKey));
        writing.saved =
            !store.hasPendingChanges() && now && mergeAccountEdits(base, edited, *now) == *now;
    }
    if (writing.saved)
        writing.stored = entriesOf(store.copyValue(kAccountListPreferenceKey)).value_or(edited);
    return writing;
}

} // namespace orv
