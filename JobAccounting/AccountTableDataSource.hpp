#pragma once

#include "TableView.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The keys of an account entry: record keys, table column identifiers and
// the preference format all use them.
inline constexpr std::string_view kCodeID = "CodeID";
inline constexpr std::string_view kDescriptionID = "DescriptionID";
// The two sort orders' comparisons, by name, as sort descriptors carry them.
inline constexpr std::string_view kCompareAsInteger = "compareAsInteger";
inline constexpr std::string_view kCaseInsensitiveCompare = "caseInsensitiveCompare";

// One account: its ID (decimal digits where typed) and its description.
struct AccountEntry {
    std::string codeID;
    std::string descriptionID;
    bool operator==(const AccountEntry&) const = default;

    // The field a column identifier or record key names; none for any other.
    const std::string* field(std::string_view key) const;
    std::string* field(std::string_view key);
};

// The user's account list: entries in display order, with the duplicate rule
// (IDs compared as exact strings), in-place sorting by a table's sort order,
// and the rows of the account windows' tables. Copies are independent.
class AccountTableDataSource : public TableDataSource {
  public:
    AccountTableDataSource() = default;
    AccountTableDataSource(const AccountTableDataSource&) = default;
    AccountTableDataSource& operator=(const AccountTableDataSource&) = default;

    // None changes nothing; otherwise the list becomes the given entries, in order.
    void setEntries(std::optional<std::vector<AccountEntry>> entries);
    // The list itself, not a copy.
    std::vector<AccountEntry>& dataSource() { return dataSource_; }
    const std::vector<AccountEntry>& dataSource() const { return dataSource_; }
    int count() const { return static_cast<int>(dataSource_.size()); }

    // None for an index out of range.
    std::optional<std::string> accountIDForIndex(int index) const;
    std::optional<std::string> descriptionForIndex(int index) const;
    bool entryAlreadyExistsForAccountID(std::optional<std::string_view> accountID) const;

    // Appends; false for none or an ID already in the list (exact comparison).
    bool addAccountWithDescription(std::optional<std::string_view> accountID,
                                   std::optional<std::string_view> description);
    // Replaces the entry in place; no duplicate check (the ID of an entry is
    // not edited). False for none or an index out of range.
    bool
    editAccountAtIndexWithAccountIDAndWithDescription(int index,
                                                      std::optional<std::string_view> accountID,
                                                      std::optional<std::string_view> description);
    bool removeAccountAtRow(int index);
    // Removes the first entry with exactly that ID.
    bool removeAccount(std::optional<std::string_view> accountID);

    // A new model with a new list of the same entries.
    std::shared_ptr<AccountTableDataSource> copyWithZone() const;

    int numberOfRowsInTableView(TableView& table) override;
    // The row's field named by the column's identifier; empty for a row out of range.
    std::string tableViewObjectValueForTableColumnRow(TableView& table, const TableColumn& column,
                                                      int row) override;
    void tableViewSetObjectValueForTableColumnRow(TableView& table, std::string_view value,
                                                  const TableColumn& column, int row);
    // Sorts the list itself by the table's current sort order.
    void tableViewSortDescriptorsDidChange(TableView& table,
                                           const std::vector<SortDescriptor>& previous) override;
    // The same sort, by the given order (first descriptor first); stable.
    void sortUsingDescriptors(const std::vector<SortDescriptor>& descriptors);

  private:
    bool inRange(int index) const { return index >= 0 && index < count(); }

    std::vector<AccountEntry> dataSource_;
};

// The two sort orders of the account tables, ascending.
SortDescriptor ascendingIDOrder();
SortDescriptor ascendingDescriptionOrder();

} // namespace orv
