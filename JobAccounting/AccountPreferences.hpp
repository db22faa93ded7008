#pragma once

#include "AccountTableDataSource.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The key of the user's account list in the preferences shared by every
// application: an ordered list of records with "CodeID" and "DescriptionID".
inline constexpr std::string_view kAccountListPreferenceKey = "OXManCodePDEPrefs";

// What a read of the stored list gave: the entries (none when the key is
// missing), how many stored entries could not be read (they are left out),
// or why the preferences could not be read.
struct AccountListReading {
    std::optional<std::vector<AccountEntry>> entries;
    std::size_t unreadable = 0;
    std::optional<std::string> error;
};

// Synchronizes with the store and reads the list afresh.
AccountListReading readAccountList();
// What a write of the list gave: whether the list is stored, the list as
// stored (this dialog's edit merged with what other dialogs stored), and what
// went wrong (a store that was set aside on the way can come with a stored
// list).
struct AccountListWriting {
    bool saved = false;
    std::vector<AccountEntry> stored;
    std::optional<std::string> problem;
};

// One dialog's edit of the list applied to the list stored now. Entries are
// told apart by their ID (the n-th entry of an ID in one list is the n-th in
// another): what `edited` added or changed since `base` is taken from it,
// what it deleted stays deleted, an entry it left alone is taken as stored
// now (another dialog's change, or its deletion, stands). The result holds
// the edited list's entries in its order, then the entries added elsewhere.
std::vector<AccountEntry> mergeAccountEdits(const std::vector<AccountEntry>& base,
                                            const std::vector<AccountEntry>& edited,
                                            const std::vector<AccountEntry>& stored);

// Stores this dialog's edit (`edited`, made from `base`) merged, under the
// store's lock, with the list stored at that moment; so no dialog loses the
// accounts another one added meanwhile.
AccountListWriting writeAccountEdits(const std::vector<AccountEntry>& base,
                                     const std::vector<AccountEntry>& edited);

} // namespace orv
