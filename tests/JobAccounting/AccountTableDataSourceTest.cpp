// The account list model: the duplicate rule, the two sort orders both ways,
// replacing and removing entries, independent copies, and the table rows.
#include "AccountTableDataSource.hpp"

#include "NSStringMyExtension.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Returns the IDs in the model's current order, so one comparison checks both content and sorting.
std::vector<std::string> ids(const AccountTableDataSource& model) {
    std::vector<std::string> out;
    for (const auto& entry : model.dataSource())
        out.push_back(entry.codeID);
    return out;
}

std::vector<std::string> descriptions(const AccountTableDataSource& model) {
    std::vector<std::string> out;
    for (const auto& entry : model.dataSource())
        out.push_back(entry.descriptionID);
    return out;
}

// Goes through setEntries, which does not apply the duplicate rule of addAccountWithDescription.
// That is how a test can build a list holding the same ID twice.
AccountTableDataSource modelOf(std::vector<AccountEntry> entries) {
    AccountTableDataSource model;
    model.setEntries(std::move(entries));
    return model;
}

// The expected value is the sign of receiver against other, exactly -1, 0 or 1.
struct CompareCase {
    const char* name;
    std::string_view receiver;
    std::string_view other;
    int expected;
};

TEST(NSStringMyExtension, CompareAsInteger) {
    // The long numbers probe the width: 4294967296 is one more than 32 unsigned bits can hold, and
    // values beyond 64 signed bits are clamped to the nearest limit, so twenty nines equal
    // 9223372036854775807.
    const CompareCase cases[] = {
        {"SmallerValue", "9", "10", -1},
        {"LargerValue", "100", "10", 1},
        {"LeadingZerosAreEqual", "007", "7", 0},
        {"LeadingWhiteSpaceSkipped", " \t42", "42", 0},
        {"SignsRead", "-5", "+3", -1},
        {"NoDigitsIsZero", "abc", "0", 0},
        {"EmptyIsZero", "", "-1", 1},
        {"DigitsUpToTheFirstOther", "12ab", "12", 0},
        {"BeyondThirtyTwoBits", "4294967296", "4294967295", 1},
        {"SaturatesAtSixtyFourBits", "99999999999999999999", "9223372036854775807", 0},
        {"SaturatesBelow", "-99999999999999999999", "-9223372036854775808", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareAsInteger(c.receiver, c.other), c.expected);
        // The swapped call must give the negated result; a comparison that is not symmetric would
        // make sorting unreliable.
        EXPECT_EQ(compareAsInteger(c.other, c.receiver), -c.expected);
    }
}

// Duplicates are judged by the exact text of the ID, although sorting goes by its value: 1234 and
// 01234 may stand side by side, a second 1234 may not.
TEST(AccountTableDataSource, RefusesOnlyAnExactDuplicateID) {
    AccountTableDataSource model;
    EXPECT_TRUE(model.addAccountWithDescription("1234", "Sales"));
    EXPECT_FALSE(model.addAccountWithDescription("1234", "Sales again"));
    EXPECT_TRUE(model.addAccountWithDescription("01234", "Sales, with a zero"));
    EXPECT_TRUE(model.addAccountWithDescription("99", "Legal"));
    // An entry needs both parts, so a missing ID or a missing description is refused and the list
    // stays unchanged.
    EXPECT_FALSE(model.addAccountWithDescription(std::nullopt, "No ID"));
    EXPECT_FALSE(model.addAccountWithDescription("5", std::nullopt));
    EXPECT_EQ(ids(model), (std::vector<std::string>{"1234", "01234", "99"}));

    EXPECT_TRUE(model.entryAlreadyExistsForAccountID("01234"));
    // Has the same value as two stored IDs but matches neither text.
    EXPECT_FALSE(model.entryAlreadyExistsForAccountID("001234"));
    EXPECT_FALSE(model.entryAlreadyExistsForAccountID(std::nullopt));

    // Equal by value, so the ID order puts the two next to each other.
    model.sortUsingDescriptors({ascendingIDOrder()});
    // 99 moves to the front, and the two equal values keep the order in which they were added.
    EXPECT_EQ(ids(model), (std::vector<std::string>{"99", "1234", "01234"}));
}

struct SortCase {
    const char* name;
    std::vector<AccountEntry> entries;
    SortDescriptor order;
    std::vector<std::string> expectedIDs;
};

TEST(AccountTableDataSource, SortsByIDValueAndByDescriptionIgnoringCase) {
    // Sorted as text these IDs would come out as 10, 100, 9; by value they are 9, 10, 100.
    const std::vector<AccountEntry> numbers = {{"100", "c"}, {"9", "a"}, {"10", "b"}};
    const std::vector<AccountEntry> words = {{"1", "beta"}, {"2", "Alpha"}, {"3", "gamma"}};
    const SortCase cases[] = {
        {"IDAscending", numbers, ascendingIDOrder(), {"9", "10", "100"}},
        {"IDDescending", numbers, ascendingIDOrder().reversedSortDescriptor(), {"100", "10", "9"}},
        {"DescriptionAscending", words, ascendingDescriptionOrder(), {"2", "1", "3"}},
        {"DescriptionDescending",
         words,
         ascendingDescriptionOrder().reversedSortDescriptor(),
         {"3", "1", "2"}},
        // Equal keys keep their order: a re-sort never shuffles the display.
        {"EqualValuesKeepTheirOrder",
         {{"07", "x"}, {"7", "y"}, {"1", "z"}, {"007", "w"}},
         ascendingIDOrder(),
         {"1", "07", "7", "007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountTableDataSource model = modelOf(c.entries);
        // The model sorts in place, so each case gets its own copy of the entries.
        model.sortUsingDescriptors({c.order});
        EXPECT_EQ(ids(model), c.expectedIDs);
    }
}

// Setting the order on the table has to reach the model, which then rearranges its own entries.
// Row numbers used afterwards refer to the new order.
TEST(AccountTableDataSource, SortsItsOwnListWhenTheTablesOrderChanges) {
    AccountTableDataSource model = modelOf({{"100", "c"}, {"9", "a"}, {"10", "b"}});
    TableView table;
    table.tableColumns() = {{.identifier = "CodeID"}, {.identifier = "DescriptionID"}};
    table.setDataSource(&model);
    table.setSortDescriptors({ascendingIDOrder().reversedSortDescriptor()});
    EXPECT_EQ(ids(model), (std::vector<std::string>{"100", "10", "9"}));
    // The column comes first and the row second: column 1 is the description, and row 0 now holds
    // ID 100 with c.
    EXPECT_EQ(table.valueAt(1, 0), "c");
    EXPECT_EQ(model.numberOfRowsInTableView(table), 3);
    // Row 3 is one past the last of three rows and yields an empty text instead of reading beyond
    // the list.
    EXPECT_EQ(model.tableViewObjectValueForTableColumnRow(table, table.tableColumns()[0], 3), "");

    // Row 2 is ID 9 after the descending sort, so its description a is the one replaced. The same
    // call for row 3 is ignored.
    model.tableViewSetObjectValueForTableColumnRow(table, "renamed", table.tableColumns()[1], 2);
    model.tableViewSetObjectValueForTableColumnRow(table, "ignored", table.tableColumns()[1], 3);
    EXPECT_EQ(descriptions(model), (std::vector<std::string>{"c", "b", "renamed"}));
}

// Absent and empty differ: no list leaves the two entries in place, an empty list removes them.
TEST(AccountTableDataSource, SetEntriesWithNoneKeepsTheListAndWithEmptyEmptiesIt) {
    AccountTableDataSource model = modelOf({{"1", "one"}, {"2", "two"}});
    model.setEntries(std::nullopt);
    EXPECT_EQ(model.count(), 2);
    model.setEntries(std::vector<AccountEntry>{});
    EXPECT_EQ(model.count(), 0);
}

TEST(AccountTableDataSource, EditsAndRemovesInPlaceAndRefusesWhatIsOutOfRange) {
    AccountTableDataSource model = modelOf({{"5", "first"}, {"6", "middle"}, {"5", "second"}});
    // The same ID twice can only come from outside (the stored list); the first goes.
    EXPECT_TRUE(model.removeAccount("5"));
    EXPECT_EQ(descriptions(model), (std::vector<std::string>{"middle", "second"}));
    EXPECT_FALSE(model.removeAccount("7"));
    EXPECT_FALSE(model.removeAccount(std::nullopt));

    // Index 1 already carries ID 5, so an edit that keeps the entry's own ID is accepted and only
    // the description changes.
    EXPECT_TRUE(model.editAccountAtIndexWithAccountIDAndWithDescription(1, "5", "renamed"));
    // Two entries remain, so index 2 is the first one out of range; -1 covers the other end, the
    // value a table commonly uses for no selection.
    EXPECT_FALSE(model.editAccountAtIndexWithAccountIDAndWithDescription(2, "8", "beyond"));
    EXPECT_FALSE(model.editAccountAtIndexWithAccountIDAndWithDescription(-1, "8", "before"));
    EXPECT_FALSE(model.editAccountAtIndexWithAccountIDAndWithDescription(0, std::nullopt, "x"));
    EXPECT_EQ(model.dataSource(), (std::vector<AccountEntry>{{"6", "middle"}, {"5", "renamed"}}));

    EXPECT_EQ(model.accountIDForIndex(1), "5");
    EXPECT_EQ(model.descriptionForIndex(0), "middle");
    // Lookups outside the list answer with no value, which a caller can tell from an empty text.
    EXPECT_EQ(model.accountIDForIndex(2), std::nullopt);
    EXPECT_EQ(model.descriptionForIndex(-1), std::nullopt);

    EXPECT_FALSE(model.removeAccountAtRow(2));
    // Removes 6 from the front, so the entry with ID 5 moves up to row 0.
    EXPECT_TRUE(model.removeAccountAtRow(0));
    EXPECT_EQ(ids(model), (std::vector<std::string>{"5"}));
}

// Changes the copy in each way the model offers, so entries shared with the original would show up
// as a difference there.
TEST(AccountTableDataSource, AnEditedCopyLeavesTheOriginalAlone) {
    AccountTableDataSource original = modelOf({{"9", "b"}, {"10", "a"}});
    auto copy = original.copyWithZone();
    copy->addAccountWithDescription("11", "c");
    copy->removeAccountAtRow(0);
    copy->editAccountAtIndexWithAccountIDAndWithDescription(0, "10", "changed");
    copy->sortUsingDescriptors({ascendingIDOrder().reversedSortDescriptor()});
    EXPECT_EQ(original.dataSource(), (std::vector<AccountEntry>{{"9", "b"}, {"10", "a"}}));
    // After the addition and the removal the copy holds 10 and 11; the edit renames row 0, which
    // is 10, and the descending sort puts 11 first.
    EXPECT_EQ(copy->dataSource(), (std::vector<AccountEntry>{{"11", "c"}, {"10", "changed"}}));
}

} // namespace
