/*
 * Checks how a TInterfaceView of Order records answers questions about its columns: cell texts,
 * text searches, moves, visibility, sort criteria and the cached values of a column. The fixture
 * gives each test its own view; rows go in through Update, and Cell, Cache and SortColumns turn
 * the view's answers and state into plain strings and pairs that can be compared. Two column
 * numberings meet here: screen columns start with the row numbers at 0 and are read through
 * ColumnOrder, while sort columns count the fields themselves from 0. Some tests write ColumnOrder
 * or the filters directly to set up a state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brae/BraeKTSAccountFlags.h"
#include "fields/CommandEnumerations.h"
#include "fields/DescribeFields.h"
#include "fields/MIntX.h"
#include "fields/MRPString.h"
#include "store/TInterfaceView.h"

namespace {

// A record with an enumeration and a flag set beside plain fields; key (0, Id).
struct Order {
    MLong Id;
    MRPString<16, 32, MValAccept> Name;
    ActionStatusType Status;
    BraeKTSAccountFlagsSet Flags;
    MLong Amount;

    Order() = default;
    // Status and Flags keep their default values; the tests of their cached names need a row, but
    // no particular value in it.
    Order(int id, const char* name, int amount = 0) {
        Id.SetValue(id);
        Name.SetText(name);
        Amount.SetValue(amount);
    }

    BaseKey GetKey() const { return BaseKey(0, Id.GetValue()); }
    static const char* GetDisplayName() { return "Orders"; }
    // The order of the fields here fixes the numbers in OrderColumn and the starting screen order,
    // so all three change together.
    static constexpr auto Fields() {
        return MFields(MField("Id", &Order::Id), MField("Name", &Order::Name),
                       MField("Status", &Order::Status), MField("Flags", &Order::Flags),
                       MField("Amount", &Order::Amount));
    }
    static void DescribeClass(MStaticFormat& format) { DescribeFieldTypes<Order>(format); }
    void FormatObject(MObjectFormat& format) { DescribeFields(*this, format); }
};

// Field indexes as the sort criteria use them, one less than the screen column a field starts in:
// Amount is 4 here and screen column 5 before any move.
enum OrderColumn { kOrderId = 0, kOrderName = 1, kOrderStatus = 2, kOrderFlags = 3, kOrderAmount = 4 };

using Texts = std::vector<std::string>;
using Columns = std::vector<int32_t>;
using Criteria = std::vector<SortSelectionData>;

// Condition 2 is the one whose Values list counts; CacheColumnValues adds that list to the values
// it finds in the rows.
ColumnFilter InList(const char* column, Texts values) {
    ColumnFilter filter;
    filter.ColumnName = column;
    filter.Condition = 2;
    filter.Values = StringVector(values);
    return filter;
}

class ViewColumns : public ::testing::Test {
protected:
    void Update(std::initializer_list<Order> orders) {
        // The orders are temporaries of the calling statement, so these pointers are good only
        // until that statement ends.
        for (const Order& order : orders) view.UpdateRow(&order);
    }
    std::string Cell(int screenColumn, unsigned row) {
        // No cell in these tests is 99 characters long, so a call that left the length unwritten
        // would not pass for a right one.
        unsigned length = 99;
        const char* text = view.GetCellText(screenColumn, row, &length);
        const std::string cell(text, length);
        // Comparing with the bare pointer reads up to the first zero byte, so this holds only if
        // the text ends exactly at the reported length.
        EXPECT_EQ(cell, text) << "column " << screenColumn << " row " << row;
        return cell;
    }
    // The column-value cache as (column name, values) pairs, oldest first.
    std::vector<std::pair<std::string, Texts>> Cache() const {
        std::vector<std::pair<std::string, Texts>> cache;
        // Only the name and the values are kept for comparison; the other members of a cache entry
        // go unchecked.
        for (const ColumnFilter& entry : view.WorkFilter) cache.emplace_back(entry.ColumnName, entry.Values);
        return cache;
    }
    std::vector<std::pair<int, bool>> SortColumns() const {
        std::vector<std::pair<int, bool>> columns;
        for (const MInterfaceSortingData& column : view.SortColumns)
            columns.emplace_back(column.column, column.ascending);
        return columns;
    }

    TInterfaceView<Order> view;
};

TEST_F(ViewColumns, CellTextsShowTitlesRowNumbersAndDisplayedCellsInScreenOrder) {
    Update({Order(1, "a", 10), Order(2, "b", 20), Order(3, "c", 30)});
    EXPECT_EQ(Cell(0, 0), "");
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(0, 2), "2");
    EXPECT_EQ(Cell(0, 3), "3");
    EXPECT_EQ(Cell(0, 4294967295u), "4294967295");  // row numbers need no row behind them
    EXPECT_EQ(Cell(2, 0), "Name");
    EXPECT_EQ(Cell(2, 2), "b");
    EXPECT_EQ(Cell(5, 3), "30");
    EXPECT_EQ(Cell(5, 4), "");  // beyond the displayed rows
    // The order becomes 0 5 1 2 3 4: Amount stands in screen column 1 and Id moves on to 2, titles
    // and cells together.
    view.MoveColumn(5, 1);
    EXPECT_EQ(Cell(1, 0), "Amount");
    EXPECT_EQ(Cell(1, 1), "10");
    EXPECT_EQ(Cell(2, 0), "Id");
    EXPECT_EQ(Cell(2, 3), "3");
    // Automation may pass any column: one outside the column order shows nothing.
    for (int column : {-1, 6, 1000}) {
        EXPECT_EQ(Cell(column, 0), "");
        EXPECT_EQ(Cell(column, 1), "");
    }
    // A caller that does not want the length may pass null.
    EXPECT_STREQ(view.GetCellText(0, 7, nullptr), "7");
}

// Finding down or up a column answers the first row whose cell text is accepted, as testing each
// row's GetCellText would: the title row, the displayed rows, rows beyond them, the row-number
// column and columns outside the order.
TEST_F(ViewColumns, FindingACellTextAgreesWithTestingEveryCell) {
    Update({Order(1, "ab", 10), Order(2, "b", 20), Order(3, "abc", 30), Order(4, "", 40), Order(5, "b", 50)});
    // Order 2 is hidden, so screen rows 1 to 4 show the names "ab", "abc", "" and "b". The
    // displayed count of 5 includes the title row, and rows from 5 on lie beyond the view.
    view.GetFilter().push_back(InList("Id", {"1", "3", "4", "5"}));
    ASSERT_TRUE(view.ApplyFilter());
    ASSERT_EQ(view.GetDisplayedRowCount(), 5);
    const auto expected = [&](int column, unsigned first, unsigned last, const std::string& wanted) {
        // The loop has no condition of its own: it stops after testing last, so both ends are
        // included. Counting down to row 0 therefore never steps below zero, which would wrap
        // round in an unsigned number.
        for (unsigned row = first;; first <= last ? ++row : --row) {
            if (Cell(column, row).find(wanted) != std::string::npos) return static_cast<int>(row);
            if (row == last) return -1;
        }
    };
    // Both directions, single rows, and ranges partly or, as {5, 7}, wholly beyond the displayed
    // rows.
    const std::vector<std::pair<unsigned, unsigned>> ranges = {{0, 6}, {6, 0}, {1, 4}, {4, 1}, {2, 2},
                                                               {3, 6}, {6, 3}, {5, 7}, {0, 0}};
    for (int column : {-1, 0, 1, 2, 5, 9}) {
        // The empty text is found in any cell, even one that shows nothing, so the answer is then
        // the first row of the range, also for columns -1 and 9.
        for (const std::string wanted : {"b", "c", "x", "", "3", "Name", "Amount", "0"}) {
            const auto match = [&](std::string_view text) {
                return text.find(wanted) != std::string_view::npos;
            };
            for (const auto& [first, last] : ranges) {
                EXPECT_EQ(view.FindCellText(column, first, last, match),
                          expected(column, first, last, wanted))
                    << "column " << column << " rows " << first << " to " << last << " '" << wanted << "'";
            }
        }
    }
}

TEST_F(ViewColumns, MovingAColumnShiftsTheColumnsBetweenTowardsItsOldPlace) {
    struct Case {
        int from, to;
        Columns expected;
    };
    // In the first case column 5 lands in place 2 and columns 2, 3 and 4 each move one place
    // right; the second is the same move backwards. The row-number column in place 0 takes part
    // like the others.
    for (const Case& move : {
             Case{5, 2, {0, 1, 5, 2, 3, 4}},
             Case{2, 5, {0, 1, 3, 4, 5, 2}},
             Case{1, 0, {1, 0, 2, 3, 4, 5}},
             Case{3, 3, {0, 1, 2, 3, 4, 5}},
             Case{6, 1, {0, 1, 2, 3, 4, 5}},  // outside the order: nothing moves
             Case{1, -1, {0, 1, 2, 3, 4, 5}},
         }) {
        // Moves add up, so each case starts again from the plain order.
        view.ColumnOrder = {0, 1, 2, 3, 4, 5};
        view.MoveColumn(move.from, move.to);
        EXPECT_EQ(view.ColumnOrder, move.expected) << move.from << " -> " << move.to;
    }
}

TEST_F(ViewColumns, ColumnsAreFoundAndNamedThroughTheColumnOrder) {
    view.MoveColumn(5, 2);  // 0 Id Amount Name Status Flags
    EXPECT_EQ(view.FindColumn("Amount"), 2);
    EXPECT_EQ(view.FindColumn("Name"), 3);
    EXPECT_EQ(view.FindColumn("name"), -1);  // case counts
    EXPECT_EQ(view.FindColumn(""), -1);
    EXPECT_EQ(view.GetColumnName(2), "Amount");
    EXPECT_EQ(view.GetColumnName(5), "Flags");
    for (int column : {0, -1, 6}) EXPECT_EQ(view.GetColumnName(column), "") << column;
    // A field that has no screen column.
    view.ColumnOrder[2] = 0;
    // Place 2 held Amount's number 5; once it is overwritten, no place leads to Amount, though the
    // field still exists.
    EXPECT_EQ(view.FindColumn("Amount"), -1);
}

TEST_F(ViewColumns, HiddenAndVisibleColumnsComeFromTheVisibilityMap) {
    EXPECT_EQ(view.CountHiddenColumns(), 0);
    // The row-number column is not counted: these are the five fields.
    EXPECT_EQ(view.CountVisibleColumns(), 5);
    view.GetTitleVisibility()["Name"] = false;
    view.GetTitleVisibility()["Flags"] = false;
    EXPECT_EQ(view.CountHiddenColumns(), 2);
    EXPECT_EQ(view.CountVisibleColumns(), 3);
}

// SetSortCriteria replaces the criterion added before it, and removes unknown names from the
// caller's own list while the others keep their order. Of the five entries, Amount and Name
// remain, stored in the view as field indexes 4 and 1.
TEST_F(ViewColumns, SortCriteriaKeepOnlyTheViewsFieldsInTheCallersList) {
    view.AddSortCriterion(kOrderId, true);
    Criteria criteria{{"Gone", true}, {"Amount", false}, {"Old", true}, {"Name", true}, {"Gone", false}};
    view.SetSortCriteria(criteria);
    EXPECT_EQ(SortColumns(), (std::vector<std::pair<int, bool>>{{kOrderAmount, false}, {kOrderName, true}}));
    ASSERT_EQ(criteria.size(), 2u);
    EXPECT_EQ(criteria[0].Column, "Amount");
    EXPECT_FALSE(criteria[0].Ascending);
    EXPECT_EQ(criteria[1].Column, "Name");

    // Only unknown names: the list comes back empty and the view unsorted.
    Criteria unknown{{"Gone", true}, {"amount", false}};
    view.SetSortCriteria(unknown);
    EXPECT_TRUE(unknown.empty());
    EXPECT_TRUE(view.SortColumns.empty());

    view.AddSortCriterion(kOrderStatus, false);
    view.AddSortCriterion(kOrderId, true);
    // Each added criterion goes behind the earlier ones, so the first added is the leading sort
    // column.
    EXPECT_EQ(SortColumns(), (std::vector<std::pair<int, bool>>{{kOrderStatus, false}, {kOrderId, true}}));
    view.ClearSortCriteria();
    EXPECT_TRUE(view.SortColumns.empty());
}

TEST_F(ViewColumns, SortCriteriaSetThroughTheListSortTheRows) {
    Update({Order(1, "b", 10), Order(2, "a", 20), Order(3, "b", 30)});
    Criteria criteria{{"Name", true}, {"Amount", false}};
    view.SetSortCriteria(criteria);
    view.SortRows();
    // Name comes first, so "a" of order 2 leads; the two "b" rows tie and the descending Amount
    // puts 30 (order 3) before 10 (order 1).
    EXPECT_EQ(Cell(1, 1), "2");
    EXPECT_EQ(Cell(1, 2), "3");
    EXPECT_EQ(Cell(1, 3), "1");
}

// One row can hold only one status, yet all six names are expected: they come from the
// enumeration, not from the rows.
TEST_F(ViewColumns, CachedValuesOfAnEnumerationAreItsNames) {
    Update({Order(1, "a")});
    view.CacheColumnValues("Status");
    EXPECT_EQ(Cache(),
              (std::vector<std::pair<std::string, Texts>>{
                  {"Status", {"Done", "Failed", "Sent", "Sent Rejected", "Unsupported", "Waiting"}}}));
}

TEST_F(ViewColumns, CachedValuesOfASetAreItsFlagNamesWithTheAllAndNoneTextsSortedIn) {
    Update({Order(1, "a")});
    view.CacheColumnValues("Flags");
    EXPECT_EQ(Cache(), (std::vector<std::pair<std::string, Texts>>{
                           {"Flags", {"ActiveForReporting", "All", "None", "OnceReportable"}}}));
}

TEST_F(ViewColumns, CachedValuesOfOtherColumnsAreEveryRowAndTheEqualsConditionsValues) {
    Update({Order(1, "b"), Order(2, "\xE9t\xE9"), Order(3, "a"), Order(4, "b"), Order(5, "B"), Order(6, "")});
    // Rows that the filters hide are collected too.
    view.GetFilter().push_back(InList("Name", {"zz", "b"}));
    view.GetFilter().push_back(InList("Amount", {"not a name"}));
    ColumnFilter other = InList("Name", {"ignored"});
    // This filter also names the column and carries Values, but under another condition, so
    // "ignored" must not appear in the cache.
    other.Condition = 6;
    other.Value = "x";
    view.GetFilter().push_back(other);
    view.ApplyFilter();
    // Makes sure some rows are really hidden; otherwise the check below would not show that hidden
    // rows are collected.
    ASSERT_LT(view.GetDisplayedRowCount(), view.GetAllRowCount());

    // The repeated "b" appears once. The order is by unsigned bytes: "B" before "a", and the text
    // starting with byte 0xE9 after "zz".
    view.CacheColumnValues("Name");
    EXPECT_EQ(Cache(),
              (std::vector<std::pair<std::string, Texts>>{{"Name", {"", "B", "a", "b", "zz", "\xE9t\xE9"}}}));
}

// A second call for the same column adds a new entry and leaves the older one as it was: {"7"}
// stays beside {"7", "8"}. An unknown field adds no entry.
TEST_F(ViewColumns, TheCacheGrowsByOneEntryPerCallUntilCleared) {
    Update({Order(1, "a", 7), Order(2, "b", 7)});
    view.CacheColumnValues("Amount");
    view.CacheColumnValues("NoSuchField");  // nothing
    Update({Order(3, "c", 8)});
    view.CacheColumnValues("Amount");
    EXPECT_EQ(Cache(),
              (std::vector<std::pair<std::string, Texts>>{{"Amount", {"7"}}, {"Amount", {"7", "8"}}}));
    view.ClearColumnValueCache();
    EXPECT_TRUE(view.WorkFilter.empty());
    view.CacheColumnValues("Name");
    EXPECT_EQ(Cache(), (std::vector<std::pair<std::string, Texts>>{{"Name", {"a", "b", "c"}}}));
}

// Past the first 65,536 rows a column found mostly distinct there is collected whole and sorted,
// one with few texts is collected through its distinct texts: both give every distinct text in
// byte order, the equals condition's values included. The prefixes make texts that tie on their
// first eight bytes, end within them, or hold bytes above 127.
TEST_F(ViewColumns, CachedValuesOfManyRowsAreTheSameWhetherFewOrMostAreDistinct) {
    const std::pair<int, std::string> cases[] = {
        {7, ""}, {100000, ""}, {100000, "ACCOUNT-"}, {100000, "ACC\xC3\xA9"}, {50000, "X"}};
    for (const auto& [kinds, prefix] : cases) {
        SCOPED_TRACE(prefix + std::to_string(kinds));
        TInterfaceView<Order> many;
        // The set drops duplicates and orders strings by unsigned bytes, the order expected of the
        // cache. "zz" is there from the start because only the filter supplies it.
        std::set<std::string> expected{"zz"};
        for (int id = 1; id <= 100000; ++id) {
            // 7919 shares no factor with any of the kinds, so every value below kinds occurs: once
            // each for 100000, twice for 50000. The largest product, 791,900,000, fits an int.
            const int value = (id * 7919) % kinds;
            // Values divisible by 3 go without the prefix, so short texts are mixed with prefixed
            // ones.
            const std::string name = (value % 3 ? prefix : std::string()) + std::to_string(value);
            const Order order(id, name.c_str());
            many.UpdateRow(&order);
            expected.insert(name);
        }
        many.GetFilter().push_back(InList("Name", {"zz"}));
        many.CacheColumnValues("Name");
        ASSERT_EQ(many.WorkFilter.size(), 1u);
        EXPECT_EQ(many.WorkFilter[0].Values, Texts(expected.begin(), expected.end()));
    }
}

TEST_F(ViewColumns, AnEmptyViewCachesOnlyTheEqualsConditionsValues) {
    // With no rows, the list alone is cached, without its duplicate and sorted as text: "10"
    // before "9".
    view.GetFilter().push_back(InList("Id", {"9", "10", "9"}));
    view.CacheColumnValues("Id");
    EXPECT_EQ(Cache(), (std::vector<std::pair<std::string, Texts>>{{"Id", {"10", "9"}}}));
}

}  // namespace
