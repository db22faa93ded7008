/*
 * Keeps the account list in one vector whose order is also the row order of the table. Reads,
 * edits and removals by index go through the same range check and answer none, empty or false
 * outside it. Table columns reach an entry through AccountEntry::field, which maps an identifier
 * to a member. Sorting rearranges the vector itself, so an index taken before a sort may name
 * another account afterwards.
 */
#include "AccountTableDataSource.hpp"

#include "NSStringMyExtension.hpp"

#include <algorithm>
#include <utility>

namespace orv {

const std::string* AccountEntry::field(std::string_view key) const {
    if (key == kCodeID) return &codeID;
    if (key == kDescriptionID) return &descriptionID;
    return nullptr;
}

std::string* AccountEntry::field(std::string_view key) {
    // The const overload does the lookup. Casting const away is sound because this overload runs
    // only on an entry that is not const.
    return const_cast<std::string*>(std::as_const(*this).field(key));
}

void AccountTableDataSource::setEntries(std::optional<std::vector<AccountEntry>> entries) {
    // An empty list is not the same as none: it clears the entries, while none keeps them.
    if (entries) dataSource_ = std::move(*entries);
}

std::optional<std::string> AccountTableDataSource::accountIDForIndex(int index) const {
    if (!inRange(index)) return std::nullopt;
    return dataSource_[static_cast<std::size_t>(index)].codeID;
}

std::optional<std::string> AccountTableDataSource::descriptionForIndex(int index) const {
    if (!inRange(index)) return std::nullopt;
    return dataSource_[static_cast<std::size_t>(index)].descriptionID;
}

bool AccountTableDataSource::entryAlreadyExistsForAccountID(
    std::optional<std::string_view> accountID) const {
    // The test for none comes first because the lambda dereferences accountID.
    return accountID && std::any_of(dataSource_.begin(), dataSource_.end(),
                                    [&](const AccountEntry& e) { return e.codeID == *accountID; });
}

bool AccountTableDataSource::addAccountWithDescription(
    std::optional<std::string_view> accountID, std::optional<std::string_view> description) {
    // Only a missing value is refused, not an empty text. IDs are compared as strings, so "007"
    // can be added beside "7".
    if (!accountID || !description || entryAlreadyExistsForAccountID(accountID)) return false;
    dataSource_.push_back({std::string(*accountID), std::string(*description)});
    return true;
}

bool AccountTableDataSource::editAccountAtIndexWithAccountIDAndWithDescription(
    int index, std::optional<std::string_view> accountID,
    std::optional<std::string_view> description) {
    if (!accountID || !description || !inRange(index)) return false;
    // The entry keeps its row, even if its new values would sort elsewhere; the order changes only
    // with the next sort.
    dataSource_[static_cast<std::size_t>(index)] = {std::string(*accountID),
                                                    std::string(*description)};
    return true;
}

bool AccountTableDataSource::removeAccountAtRow(int index) {
    if (!inRange(index)) return false;
    // Later entries move up by one, so after removing row 2 the former row 3 is row 2.
    dataSource_.erase(dataSource_.begin() + index);
    return true;
}

bool AccountTableDataSource::removeAccount(std::optional<std::string_view> accountID) {
    if (!accountID) return false;
    // Takes out one entry per call; should the list hold the ID twice, the later one stays.
    auto it = std::find_if(dataSource_.begin(), dataSource_.end(),
                           [&](const AccountEntry& e) { return e.codeID == *accountID; });
    if (it == dataSource_.end()) return false;
    dataSource_.erase(it);
    return true;
}

std::shared_ptr<AccountTableDataSource> AccountTableDataSource::copyWithZone() const {
    // The copy constructor duplicates the vector, so edits to the copy do not reach this list.
    return std::make_shared<AccountTableDataSource>(*this);
}

int AccountTableDataSource::numberOfRowsInTableView(TableView&) {
    return count();
}

std::string AccountTableDataSource::tableViewObjectValueForTableColumnRow(TableView&,
                                                                          const TableColumn& column,
                                                                          int row) {
    if (!inRange(row)) return {};
    const std::string* value = dataSource_[static_cast<std::size_t>(row)].field(column.identifier);
    // A column whose identifier names no field shows as empty text.
    return value ? *value : std::string();
}

void AccountTableDataSource::tableViewSetObjectValueForTableColumnRow(TableView& table,
                                                                      std::string_view value,
                                                                      const TableColumn& column,
                                                                      int row) {
    if (!inRange(row)) return;
    // An unknown column leaves the entry as it was, but the table is reloaded all the same.
    if (std::string* field = dataSource_[static_cast<std::size_t>(row)].field(column.identifier))
        *field = std::string(value);
    table.reloadData();
}

void AccountTableDataSource::tableViewSortDescriptorsDidChange(TableView& table,
                                                               const std::vector<SortDescriptor>&) {
    // The previous order is ignored; the table already holds the new one. Sorting has to come
    // before the reload, or the rows would be drawn in the old order.
    sortUsingDescriptors(table.sortDescriptors());
    table.reloadData();
}

void AccountTableDataSource::sortUsingDescriptors(const std::vector<SortDescriptor>& descriptors) {
    auto compare = [](const SortDescriptor& d, const std::string& a, const std::string& b) {
        // A selector that is neither of the two known names falls back to plain string comparison.
        int order = d.selector == kCompareAsInteger         ? compareAsInteger(a, b)
                    : d.selector == kCaseInsensitiveCompare ? caseInsensitiveCompare(a, b)
                                                            : a.compare(b);
        // For a descending order the sign flips: a result of -1 becomes 1, so a no longer goes
        // before b.
        return d.ascending ? order : -order;
    };
    // Entries that tie on all descriptors keep their present order, and an empty descriptor list
    // therefore changes nothing.
    std::stable_sort(dataSource_.begin(), dataSource_.end(),
                     [&](const AccountEntry& a, const AccountEntry& b) {
                         for (const SortDescriptor& d : descriptors) {
                             const std::string* x = a.field(d.key);
                             const std::string* y = b.field(d.key);
                             // A key that names no field cannot decide, so the next descriptor
                             // gets its turn.
                             if (!x || !y) continue;
                             if (int order = compare(d, *x, *y)) return order < 0;
                         }
                         return false;
                     });
}

SortDescriptor ascendingIDOrder() {
    return {std::string(kCodeID), true, std::string(kCompareAsInteger)};
}

SortDescriptor ascendingDescriptionOrder() {
    return {std::string(kDescriptionID), true, std::string(kCaseInsensitiveCompare)};
}

} // namespace orv
