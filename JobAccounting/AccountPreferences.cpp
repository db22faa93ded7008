#include "AccountPreferences.hpp"

#include "Preferences.hpp"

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

} // namespace

AccountListReading readAccountList() {
    AccountListReading reading;
    if (!CFPreferencesSynchronize()) {
        reading.error = CFPreferencesLastError().value_or("the preferences could not be read");
        return reading;
    }
    std::optional<PreferenceValue> value = CFPreferencesCopyValue(kAccountListPreferenceKey);
    if (const auto* list = value ? std::get_if<PreferenceList>(&*value) : nullptr) {
        reading.entries.emplace();
        for (const PreferenceRecord& record : *list)
            reading.entries->push_back(entryOfRecord(record));
    }
    return reading;
}

AccountListWriting writeAccountList(const std::vector<AccountEntry>& entries) {
    PreferenceList list;
    for (const AccountEntry& entry : entries)
        list.push_back(recordOfEntry(entry));
    // One replacement in one atomic write: removing the key first and writing
    // it again would leave the file without a list if the process died between.
    CFPreferencesSetValue(kAccountListPreferenceKey, PreferenceValue(list));
    AccountListWriting writing;
    if (CFPreferencesSynchronize()) {
        writing.saved = true;
        return writing;
    }
    writing.problem = CFPreferencesLastError().value_or("the preferences could not be written");
    // A failed write stays pending; a refused value is dropped. Either way the
    // store then holds something other than this list as written.
    PreferenceStore& store = currentUserPreferences();
    std::optional<PreferenceValue> now = store.copyValue(kAccountListPreferenceKey);
    writing.saved = !store.hasPendingChanges() && now && *now == PreferenceValue(list);
    return writing;
}

} // namespace orv
