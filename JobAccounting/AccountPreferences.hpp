#pragma once

#include "AccountTableDataSource.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The key of the user's account list in the preferences shared by every
// application: an ordered list of records with "CodeID" and "DescriptionID".
inline constexpr std::string_view kAccountListPreferenceKey = "OXManCodePDEPrefs";

// What a read of the stored list gave: the entries (none when the key is
// missing) or why the preferences could not be read.
struct AccountListReading {
    std::optional<std::vector<AccountEntry>> entries;
    std::optional<std::string> error;
};

// Synchronizes with the store and reads the list afresh.
AccountListReading readAccountList();
// What a write of the list gave: whether the list is stored, and what went
// wrong (a store that was set aside on the way can come with a stored list).
struct AccountListWriting {
    bool saved = false;
    std::optional<std::string> problem;
};

// Replaces the stored list by these entries, in this order.
AccountListWriting writeAccountList(const std::vector<AccountEntry>& entries);

} // namespace orv
