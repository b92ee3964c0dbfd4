/*
 * Checks a view that keeps copies of trades under their keys and shows those that pass its
 * filters. Two orders exist side by side: all rows stand in order of arrival, while ApplyFilter
 * and SortRows rearrange only the displayed ones, and a row that starts to pass between those
 * calls joins the display at its end. Cell text is read from row 1, because row 0 is the title
 * row, whereas calls on rows count from index 0. The first tests trace small cases by hand; the
 * later ones compare the sort on random tables with a stable sort by the format's own comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TradeRecord.h"
#include "fields/MInterfaceFormat.h"
#include "store/TInterfaceView.h"

namespace {

using Ids = std::vector<int>;

// As the tests below use them, condition 0 means less than Value, 3 at least Value, 4 greater than
// Value and 2 equal to one of Values, while 6 takes a semicolon-separated list in Value.
ColumnFilter Condition(const char* column, int condition, std::string value = "") {
    ColumnFilter filter;
    filter.ColumnName = column;
    filter.Column = -1;  // the view looks the column up by name
    filter.Condition = condition;
    filter.Value = std::move(value);
    return filter;
}

// The ids of the displayed rows, in display order.
Ids DisplayedIds(const TInterfaceView<Trade>& view) {
    Ids ids;
    // The count includes the title row, so the last index is the count less two. An empty view
    // reports 1 and the loop does not run.
    for (int i = 0; i + 1 < view.GetDisplayedRowCount(); ++i)
        ids.push_back(view.GetDisplayedKey(i).Second.GetValue());
    return ids;
}

// A format of the trade's fields, as a view's rows use.
struct TradeFormat {
    // The prototype ends with this constructor, so the format must not go on pointing into it.
    // FormatObject records its fields first; MakeRelative then ties them to the start of an
    // object, so that IsLess can read them in whichever trades it is given.
    TradeFormat() {
        Trade prototype;
        prototype.FormatObject(format);
        format.MakeRelative(&prototype);
    }
    // The ids of trades (in key order) as a stable sort by the column comparison leaves them.
    Ids Order(std::vector<const Trade*> trades, const ColumnVector& columns) const {
        // Trades that compare equal must keep the key order they came in, because the view breaks
        // ties by key. A plain std::sort could leave them in another order.
        std::stable_sort(trades.begin(), trades.end(),
                         [&](const Trade* a, const Trade* b) { return format.IsLess(a, b, columns); });
        Ids ids;
        for (const Trade* trade : trades) ids.push_back(trade->Id.GetValue());
        return ids;
    }
    MInterfaceFormat format;
};

class KeyedView : public ::testing::Test {
protected:
    // The view has to copy the record during this call: many tests pass a temporary trade that is
    // gone right after it.
    void Update(const Trade& trade) { view.UpdateRow(&trade); }
    void Update(std::initializer_list<Trade> trades) {
        for (const Trade& trade : trades) Update(trade);
    }
    Ids Displayed() const { return DisplayedIds(view); }
    Ids All() {
        Ids ids;
        // Starting at row 0 would pass the title row's empty answer to std::stoi, which throws on
        // it.
        for (unsigned row = 1; row < static_cast<unsigned>(view.GetAllRowCount()); ++row) {
            unsigned length = 0;
            ids.push_back(std::stoi(view.GetAllCellText(kId, row, &length)));
        }
        return ids;
    }
    std::string Text(int field, unsigned row) {
        // A cell out of range answers with an empty text and leaves length as it was, so the
        // length is compared only when there is a text.
        unsigned length = 99;
        const std::string text = view.GetDisplayedCellText(field, row, &length);
        if (!text.empty()) {
            EXPECT_EQ(length, text.size());
        }
        return text;
    }

    TInterfaceView<Trade> view;
};

TEST_F(KeyedView, AnEmptyViewHasTheTitleRowOnly) {
    EXPECT_EQ(view.GetDisplayedRowCount(), 1);
    EXPECT_EQ(view.GetAllRowCount(), 1);
    unsigned length = 99;
    EXPECT_STREQ(view.GetDisplayedCellText(kId, 1, &length), "");
    EXPECT_STREQ(view.GetAllCellText(kId, 1, &length), "");
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(view.GetTitleList(), (std::vector<std::string>{"Id", "Name", "Amount", "Price"}));
    EXPECT_EQ(view.GetColumnCount(), 5);
    // Until an order is set, a screen column stands for itself. A screen column outside the five
    // gives 0.
    for (int screen : {0, 1, 4}) EXPECT_EQ(view.GetColumnIndex(screen), screen);
    EXPECT_EQ(view.GetColumnIndex(5), 0);
    EXPECT_EQ(view.GetColumnIndex(-1), 0);
    EXPECT_EQ(view.DumpFileName, "Trades.dump");
    // No row has filled the formatter yet.
    EXPECT_EQ(view.GetColumnKind(kAmount), 0);
    EXPECT_EQ(view.GetRowData(0, true), nullptr);
    // Without a condition there is nothing to negate, so ApplyFilter clears the flag and reports
    // success even though the view has no rows.
    view.FilterNegation = true;
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_FALSE(view.FilterNegation);
}

TEST_F(KeyedView, RowsArriveInOrderAndAKeyStoredTwiceGivesOneRow) {
    // Key 1 comes twice. The second record replaces the first in the same place, so there are
    // three rows plus the title row, and row 2 reads "a2" and 11.
    Update({Trade(3, "c", 30), Trade(1, "a", 10), Trade(2, "b", 20), Trade(1, "a2", 11)});
    EXPECT_EQ(All(), (Ids{3, 1, 2}));
    EXPECT_EQ(Displayed(), (Ids{3, 1, 2}));
    EXPECT_EQ(view.GetAllRowCount(), 4);
    EXPECT_EQ(Text(kName, 2), "a2");
    EXPECT_EQ(Text(kAmount, 2), "11");
    EXPECT_EQ(view.GetColumnKind(kAmount), MInterface::kNumber);
    EXPECT_TRUE(view.ContainsRow(BaseKey(0, 2)));
    EXPECT_FALSE(view.ContainsRow(BaseKey(0, 4)));
    int index = -1;
    EXPECT_TRUE(view.FindDisplayedRow(BaseKey(0, 2), &index));
    EXPECT_EQ(index, 2);
    // A key that is not found must leave index alone, so it still holds the 2 of the search
    // before.
    EXPECT_FALSE(view.FindDisplayedRow(BaseKey(0, 4), &index));
    EXPECT_EQ(index, 2);
    // The call replaces the set's content instead of adding to it: the stray BaseKey(9, 9) has to
    // be gone.
    std::set<BaseKey> keys{BaseKey(9, 9)};
    view.GetDisplayedKeys(keys);
    EXPECT_EQ(keys, (std::set<BaseKey>{BaseKey(0, 1), BaseKey(0, 2), BaseKey(0, 3)}));
}

TEST_F(KeyedView, EditingACellChangesOnlyTheCopyUntilTheNextUpdate) {
    const Trade stored(1, "a", 10);
    Update(stored);
    // Index 0 here is the row whose text is read as row 1 below. The edit must reach only the
    // view's copy, and the next update then overwrites it.
    view.SetDisplayedCellText(kName, 0, "edited");
    EXPECT_EQ(Text(kName, 1), "edited");
    EXPECT_EQ(stored.Name.ToString(), "a");
    Update(stored);
    EXPECT_EQ(Text(kName, 1), "a");

    // States 1 to 3 keep the copy; 4 takes the new record.
    for (int state : {1, 2, 3, 4}) {
        SCOPED_TRACE(state);
        view.SetRowState(state, 0, false);
        Update(Trade(1, "new", 10));
        EXPECT_EQ(Text(kName, 1), state == 4 ? "new" : "a");
        // Brings the row back to "a" and state 0, so that each state is tried from the same start.
        // The update after the state is cleared is certain to be taken.
        Update(stored);
        view.SetRowState(0, 0, false);
        Update(stored);
    }
}

TEST_F(KeyedView, ARowThatKeepsItsCopyIsStillTestedAgainstTheFilters) {
    Update(Trade(1, "a", 10));
    view.Filter.push_back(Condition("Amount", 4, "5"));
    view.SetRowState(1, 0, false);
    // The new amount 1 would fail the condition "greater than 5", but in state 1 the view keeps
    // its copy with 10 and tests that.
    Update(Trade(1, "a", 1));
    EXPECT_EQ(Displayed(), Ids{1});  // the old copy still passes
    // Now the reverse: the arriving 100 would pass "greater than 50", but the kept 10 fails, so
    // the row leaves the display and stays in the view.
    view.Filter[0].Value = "50";
    Update(Trade(1, "a", 100));  // the copy is kept and now fails
    EXPECT_EQ(Displayed(), Ids{});
    EXPECT_EQ(All(), Ids{1});
}

TEST_F(KeyedView, ApplyFilterShowsThePassingRowsInKeyOrder) {
    Update({Trade(4, "d", 40), Trade(2, "b", 20), Trade(3, "c", 30), Trade(1, "a", 10)});
    view.Filter.push_back(Condition("Amount", 3, "20"));
    // The rows arrived as 4, 2, 3, 1. Filtering displays the passing ones by key and leaves the
    // order of all rows untouched.
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_EQ(Displayed(), (Ids{2, 3, 4}));
    EXPECT_EQ(All(), (Ids{4, 2, 3, 1}));

    // The negation applies to the conditions taken together. Rows 3 and 4 meet both and are
    // hidden; row 2 meets the amount but not the name, and row 1 meets neither, so both of them
    // show.
    view.FilterNegation = true;  // exactly the rows that fail a condition
    view.Filter.push_back(Condition("Name", 6, "c;d"));
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_EQ(Displayed(), (Ids{1, 2}));

    view.FilterNegation = false;
    view.Filter[1].Value = "zz";
    // The result tells whether a row is displayed: with no match it is false and only the title
    // row is left.
    EXPECT_FALSE(view.ApplyFilter());
    EXPECT_EQ(view.GetDisplayedRowCount(), 1);

    // An unsorted list is sorted first; a name that is no title fails every row.
    view.Filter.clear();
    ColumnFilter list = Condition("Name", 2);
    list.Values = {"d", "a", "c"};
    view.Filter.push_back(list);
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_EQ(Displayed(), (Ids{1, 3, 4}));
    // The view sorts the list inside its own Filter entry and stores the column it looked up
    // there, so both changes can be seen from outside.
    EXPECT_EQ(view.Filter[0].Values, (StringVector{"a", "c", "d"}));
    EXPECT_EQ(view.Filter[0].Column, kName);
    view.Filter[0].ColumnName = "Nonsense";
    // Negating the condition must not turn an unknown column into one that passes: the column
    // becomes -1 and each row still fails.
    view.Filter[0].Negation = true;
    EXPECT_FALSE(view.ApplyFilter());
    EXPECT_EQ(view.Filter[0].Column, -1);

    // No condition: every row in key order, negation cleared.
    view.Filter.clear();
    view.FilterNegation = true;
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_EQ(Displayed(), (Ids{1, 2, 3, 4}));
    EXPECT_FALSE(view.FilterNegation);
}

TEST_F(KeyedView, FiltersLoadedIntoAnEmptyViewArePreparedBeforeTheFirstRow) {
    ColumnFilter list = Condition("Name", 2);
    list.Values = {"z", "b", "a"};
    // ApplyFilter is not called here. The first update itself has to look up the column and sort
    // the list, after which "a" and "z" are found and "q" is not.
    view.Filter.push_back(list);
    Update({Trade(1, "a", 1), Trade(2, "q", 2), Trade(3, "z", 3)});
    EXPECT_EQ(Displayed(), (Ids{1, 3}));
}

TEST_F(KeyedView, TheDynamicFilterCountsForSingleRowsOnlyWhileActive) {
    view.DynamicFilter.push_back(Condition("Amount", 0, "15"));
    // The helper leaves -1 as the column, and nothing looks up the column of a dynamic condition
    // by name, so it is set by hand.
    view.DynamicFilter[0].Column = kAmount;  // used as it stands
    view.FilterNegation = true;
    // The dynamic filter is not active yet, so single updates do not test it. With no other
    // condition both rows pass, and the negation hides them.
    Update({Trade(1, "a", 10), Trade(2, "b", 20)});
    EXPECT_EQ(Displayed(), Ids{});  // every row passes, negated
    view.FilterNegation = false;
    // ApplyFilter uses the dynamic filter even while it is inactive: 10 is below 15 and shows, 20
    // does not.
    EXPECT_TRUE(view.ApplyFilter());
    EXPECT_EQ(Displayed(), Ids{1});
    // Switching the filter on or off does not refilter the rows already there; it counts from the
    // next update on. Amount 5 therefore shows and 50 does not, until the filter is off and row 4
    // is sent again.
    view.SetDynamicFilterActive(true);
    Update(Trade(3, "c", 5));
    Update(Trade(4, "d", 50));
    EXPECT_EQ(Displayed(), (Ids{1, 3}));
    view.SetDynamicFilterActive(false);
    Update(Trade(4, "d", 50));
    EXPECT_EQ(Displayed(), (Ids{1, 3, 4}));
}

TEST_F(KeyedView, UpdatesKeepPlacesAppendNewPassersAndDropFailures) {
    view.Filter.push_back(Condition("Amount", 4, "0"));
    Update({Trade(5, "e", 5), Trade(1, "a", 0), Trade(3, "c", 3), Trade(2, "b", 2)});
    EXPECT_EQ(Displayed(), (Ids{5, 3, 2}));
    EXPECT_EQ(view.GetAllRowCount(), 5);
    Update(Trade(3, "c", 30));  // still passes: keeps its place
    EXPECT_EQ(Displayed(), (Ids{5, 3, 2}));
    Update(Trade(1, "a", 1));  // starts to pass: at the end
    EXPECT_EQ(Displayed(), (Ids{5, 3, 2, 1}));
    Update(Trade(5, "e", 0));  // stops passing: leaves the display, not the view
    EXPECT_EQ(Displayed(), (Ids{3, 2, 1}));
    EXPECT_EQ(All(), (Ids{5, 1, 3, 2}));
    view.RemoveRow(BaseKey(0, 5));  // not displayed
    EXPECT_EQ(All(), (Ids{1, 3, 2}));
    // Removing a key the view does not hold changes nothing.
    view.RemoveRow(BaseKey(0, 9));
    // Index 1 of the display 3, 2, 1 is key 2. The row leaves the view as well, not only the
    // display.
    view.RemoveDisplayedRow(1);  // key 2
    EXPECT_EQ(Displayed(), (Ids{3, 1}));
    EXPECT_EQ(All(), (Ids{1, 3}));
    EXPECT_FALSE(view.ContainsRow(BaseKey(0, 2)));
}

TEST_F(KeyedView, SortRowsIsStableOnSeveralColumns) {
    Update({Trade(6, "b", 1), Trade(2, "a", 1), Trade(5, "a", 2), Trade(1, "b", 1), Trade(4, "a", 1),
            Trade(3, "c", 0)});
    // Each entry is a column and whether it ascends. Among the "a" rows 5 has the larger amount
    // and comes first; 2 and 4 tie and stand by key, as do 1 and 6 among the "b" rows.
    view.SortColumns = {{kName, true}, {kAmount, false}};
    view.SortRows();
    EXPECT_EQ(Displayed(), (Ids{5, 2, 4, 1, 6, 3}));
    // Descending order reverses the names but not the ties: 1 still comes before 6, and 2, 4, 5
    // stay in rising key order.
    view.SortColumns = {{kName, false}};
    view.SortRows();
    EXPECT_EQ(Displayed(), (Ids{3, 1, 6, 2, 4, 5}));
    // With no sort column the whole display falls back to key order.
    view.SortColumns.clear();
    view.SortRows();
    EXPECT_EQ(Displayed(), (Ids{1, 2, 3, 4, 5, 6}));
    // A row that starts to show after a sort stands at the end until the next one.
    view.SortColumns = {{kAmount, true}};
    view.SortRows();
    EXPECT_EQ(Displayed(), (Ids{3, 1, 2, 4, 6, 5}));
    Update(Trade(0, "z", 0));
    EXPECT_EQ(Displayed(), (Ids{3, 1, 2, 4, 6, 5, 0}));
    view.SortRows();
    EXPECT_EQ(Displayed(), (Ids{0, 3, 1, 2, 4, 6, 5}));
}

// Many small rounds of changes, each followed by a sort, must give the same order as sorting the
// displayed rows from scratch: (sort columns, key).
TEST_F(KeyedView, SortingAfterFewChangesGivesTheFullOrder) {
    // The seed is fixed, so a failing round comes back the same on the next run.
    std::mt19937 random(11);
    std::vector<Trade> trades;
    for (int id = 0; id < 2000; ++id) {
        // Five names and fifty amounts for 2000 trades give many ties, so the key often decides
        // the place.
        trades.emplace_back(id, std::string(1, static_cast<char>('a' + random() % 5)).c_str(),
                            static_cast<int>(random() % 50));
    }
    for (const Trade& trade : trades) Update(trade);
    view.Filter.push_back(Condition("Amount", 0, "40"));
    view.ApplyFilter();
    view.SortColumns = {{kName, true}, {kAmount, false}};
    view.SortRows();
    for (int round = 0; round < 30; ++round) {
        const int changes = round % 3 == 0 ? 400 : 20;  // some rounds sort in full, most place the rows
        for (int change = 0; change < changes; ++change) {
            Trade& trade = trades[random() % trades.size()];
            trade.Name.SetText(std::string(1, static_cast<char>('a' + random() % 5)).c_str());
            trade.Amount.SetValue(static_cast<int>(random() % 50));
            Update(trade);
        }
        // This edit changes a sorted column without going through an update, and the sort that
        // follows must still move the row.
        if (round == 10) view.SetDisplayedCellText(kAmount, 3, "1");
        view.SortRows();
        Ids shown = Displayed();
        Ids expected = shown;
        std::map<int, Trade> copies;
        // The values are taken from the view and not from trades, because the edit in round 10
        // exists only in the view's copy.
        for (std::size_t i = 0; i < shown.size(); ++i)
            copies[shown[i]] = *view.GetRowData(static_cast<int>(i), false);
        std::sort(expected.begin(), expected.end(), [&](int a, int b) {
            const Trade& x = copies[a];
            const Trade& y = copies[b];
            const std::string xn = x.Name.ToString();
            const std::string yn = y.Name.ToString();
            // Written out by hand for the columns set above: name rising, amount falling, then
            // key.
            if (xn != yn) return xn < yn;
            if (x.Amount.GetValue() != y.Amount.GetValue()) return x.Amount.GetValue() > y.Amount.GetValue();
            return a < b;
        });
        ASSERT_EQ(shown, expected) << "round " << round;
        // A sample of the rows is enough to show that the search by key follows the rows to their
        // new places.
        for (std::size_t i = 0; i < shown.size(); i += 97) {
            int index = -1;
            ASSERT_TRUE(view.FindDisplayedRow(BaseKey(0, shown[i]), &index));
            EXPECT_EQ(index, static_cast<int>(i));
        }
    }
}

TEST_F(KeyedView, StatesMarksAndTags) {
    Update({Trade(3, "c", 3), Trade(1, "a", 1), Trade(2, "b", 2)});
    EXPECT_FALSE(view.HasPendingRows());
    EXPECT_FALSE(view.HasFailedRows());
    // The last argument chooses what the index counts: true means all rows in order of arrival,
    // false the displayed rows. Both orders are 3, 1, 2 at this point, so index 0 is key 3 and
    // index 1 is key 1 either way.
    view.SetRowState(2, 0, true);  // key 3
    view.SetRowMark(0, 7, 0, true);
    view.SetRowState(1, 1, false);  // key 1
    view.SetRowMark(0, 7, 1, false);
    EXPECT_TRUE(view.HasPendingRows());
    EXPECT_FALSE(view.HasFailedRows());
    view.SetMarkByTag(3, 9);  // no such tag
    EXPECT_EQ(view.GetRowMark(0, true) + view.GetRowMark(1, true), 0);
    // Two rows carry tag 7, and only the first by key takes the mark. Key 1 is in state 1, so it
    // keeps that state and gets mark 2.
    view.SetMarkByTag(2, 7);  // the first in key order is key 1, in state 1
    EXPECT_EQ(view.GetRowMark(1, true), 2);
    EXPECT_EQ(view.GetRowState(1, true), 1);
    // Giving key 1 another tag leaves key 3 as the only row with tag 7, so the next call has to
    // reach it.
    view.SetRowMark(0, 8, 1, true);
    view.SetMarkByTag(2, 7);  // now key 3, in state 2: both go to 0
    EXPECT_EQ(view.GetRowMark(0, true), 0);
    EXPECT_EQ(view.GetRowState(0, true), 0);
    EXPECT_EQ(view.GetRowTag(0, true), 7);
    // Mark 3 is what makes HasFailedRows true; mark 2 on the same row did not lead there through
    // its state. Key 1 is still in state 1, so the view also has a pending row.
    view.SetRowMark(3, 8, 1, true);
    EXPECT_TRUE(view.HasFailedRows());
    EXPECT_TRUE(view.HasPendingRows());
    EXPECT_TRUE(view.IsRowMarked(1));
    EXPECT_FALSE(view.IsRowMarked(0));
    EXPECT_FALSE(view.IsRowMarked(3));
    // The reset touches state 4 only: key 2 goes back to 0 while key 1 keeps its state 1.
    view.SetRowState(4, 2, true);
    view.ResetNewRowStates();
    EXPECT_EQ(view.GetRowState(2, true), 0);
    EXPECT_EQ(view.GetRowState(1, true), 1);

    // Purge: displayed rows in state 0, or marked 2; hidden rows stay.
    view.Filter.push_back(Condition("Amount", 4, "1"));
    view.ApplyFilter();              // shows 2 and 3
    view.SetRowMark(2, 0, 0, true);  // key 3, state 0 anyway
    // Key 1 has amount 1, which is not greater than 1, so it is hidden and survives. Keys 2 and 3
    // are displayed and go.
    view.PurgeRows();
    EXPECT_EQ(All(), Ids{1});
    // Clearing drops the rows but keeps the filters and what is known about the columns.
    view.ClearRows();
    EXPECT_EQ(view.GetAllRowCount(), 1);
    EXPECT_EQ(view.Filter.size(), 1u);
    EXPECT_EQ(view.GetColumnKind(kAmount), MInterface::kNumber);  // the formatter stays
}

TEST_F(KeyedView, IndicesOutOfRangeAreAnsweredEmpty) {
    Update({Trade(1, "a", 1), Trade(2, "b", 2)});
    unsigned length = 99;
    // Text rows are 1 and 2 here, so 0 is as much out of range as 3.
    for (unsigned row : {0u, 3u, 1000u}) {
        EXPECT_STREQ(view.GetDisplayedCellText(kId, row, &length), "");
        EXPECT_STREQ(view.GetAllCellText(kId, row, &length), "");
    }
    EXPECT_STREQ(view.GetDisplayedCellText(4, 1, &length), "");
    EXPECT_STREQ(view.GetDisplayedCellText(-1, 1, &length), "");
    EXPECT_EQ(length, 99u);
    // Indices are 0 and 1 here, so 2 is the first one past the end. The calls that change a row
    // must ignore these indices; the checks after the loop confirm that both rows are still there
    // and neither is pending.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(view.GetRowData(index, false), nullptr);
        EXPECT_TRUE(view.GetDisplayedKey(index).IsNull());
        view.SetRowState(5, index, true);
        view.SetRowMark(5, 5, index, false);
        view.SetDisplayedCellText(kName, index, "x");
        view.RemoveDisplayedRow(index);
        EXPECT_EQ(view.GetRowState(index, true), 0);
        // Cast to unsigned, -1 becomes the largest value of the type, which must be refused like
        // any other index past the end.
        EXPECT_FALSE(view.IsRowMarked(static_cast<unsigned>(index)));
    }
    EXPECT_EQ(All(), (Ids{1, 2}));
    EXPECT_FALSE(view.HasPendingRows());
    EXPECT_EQ(view.GetColumnKind(99), 0);
    EXPECT_EQ(view.CheckColumnText(-1, "x"), nullptr);
}

TEST_F(KeyedView, SetColumnOrderTakesOnlyAPermutationOfTheRightLength) {
    // This order is accepted, and screen column 1 then stands for column 2. The five calls after
    // it are refused for a repeated column, a column past 4, six entries, four entries and a null
    // pointer, so the first order has to remain.
    const int32_t moved[] = {0, 2, 1, 4, 3};
    EXPECT_EQ(view.SetColumnOrder(moved, 5), 5);
    EXPECT_EQ(view.GetColumnIndex(1), 2);
    const int32_t repeated[] = {0, 1, 1, 4, 3};
    const int32_t outside[] = {0, 1, 2, 3, 5};
    const int32_t longer[] = {0, 1, 2, 3, 4, 5};
    view.SetColumnOrder(repeated, 5);
    view.SetColumnOrder(outside, 5);
    view.SetColumnOrder(longer, 6);
    view.SetColumnOrder(moved, 4);
    view.SetColumnOrder(nullptr, 5);
    EXPECT_EQ(view.ColumnOrder, (std::vector<int32_t>{0, 2, 1, 4, 3}));
}

// A full sort orders the rows by the sort columns' keys copied into one array; over many random
// tables (high bytes, blanks, negative numbers, several columns in either direction; a few tables
// large enough to be split by key bytes before their parts are compared) it must give exactly the
// order of the column comparison, stable over the key order.
TEST(KeyedViewSort, KeyedSortGivesTheOrderOfTheColumnComparison) {
    const TradeFormat format;
    // The bytes from \x80 up are negative where char is signed, and a blank can be content or
    // padding. Keys that treated either differently from the column comparison would change the
    // order.
    const char letters[] = {' ', 'a', 'b', 'Z', '\x7F', '\x80', '\xE9', '\xFF'};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::vector<Trade> trades;
        // The first six seeds give 20000 rows or more, the others fewer than 600, sometimes none
        // at all.
        const int count = static_cast<int>(seed <= 6 ? 20000 + random() % 1000 : random() % 600);
        for (int i = 0; i < count; ++i) {
            std::string name(random() % 4, ' ');
            for (char& c : name) c = letters[random() % sizeof letters];
            // Amounts run from -3 to 3, so ties are common, while the price takes a whole random
            // number and is negative about half the time.
            Trade trade(static_cast<int>(random() % 100000), name.c_str(), static_cast<int>(random() % 7) - 3,
                        static_cast<int>(random()));
            trade.Name.SetChars(name.data(), static_cast<int>(name.size()));
            trades.push_back(trade);
        }
        TInterfaceView<Trade> view;
        for (const Trade& trade : trades) view.UpdateRow(&trade);
        ColumnVector columns;
        const int columnCount = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < columnCount; ++c)
            columns.push_back({static_cast<int>(random() % 4), random() % 2 == 0});
        view.SortColumns = columns;
        view.SortRows();

        // Ids can repeat, and the last trade with a key wins, as it does in the view. The map also
        // supplies the key order that Order expects, and the pointers are taken only once it is
        // complete.
        std::map<BaseKey, Trade> byKey;
        for (const Trade& trade : trades) byKey[trade.GetKey()] = trade;
        std::vector<const Trade*> expected;
        for (const auto& [key, trade] : byKey) expected.push_back(&trade);
        ASSERT_EQ(DisplayedIds(view), format.Order(expected, columns)) << "seed " << seed;
    }
}

// Rows changed, added and removed a few at a time and put back in place after each round must
// stand exactly where the column comparison puts them, stable over the key order, over many
// random tables and sort columns (none, one or several, either direction); every row is found
// at its place by key.
TEST(KeyedViewSort, PlacingChangedRowsGivesTheOrderOfTheColumnComparison) {
    const TradeFormat format;
    const char letters[] = {' ', 'a', 'b', 'Z', '\x7F', '\x80', '\xE9', '\xFF'};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const auto randomTrade = [&](int id) {
            std::string name(random() % 3, ' ');
            for (char& c : name) c = letters[random() % sizeof letters];
            Trade trade(id, "", static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 5) - 2);
            trade.Name.SetChars(name.data(), static_cast<int>(name.size()));
            return trade;
        };
        // This map mirrors each change made to the view, hidden rows included, and gives the
        // expected content in key order.
        std::map<BaseKey, Trade> stored;
        TInterfaceView<Trade> view;
        for (int i = 0; i < 1500; ++i) {
            const Trade trade = randomTrade(static_cast<int>(random() % 3000));
            stored[trade.GetKey()] = trade;
            view.UpdateRow(&trade);
        }
        // Condition 0 with "2" is the same test as the one that fills expected below, so rows
        // enter and leave the display as their amounts change.
        view.Filter.push_back(Condition("Amount", 0, "2"));
        view.ApplyFilter();
        ColumnVector columns;
        // Zero columns is a possible draw, and then the display must stand in key order.
        const int columnCount = static_cast<int>(random() % 4);
        for (int c = 0; c < columnCount; ++c)
            columns.push_back({static_cast<int>(random() % 4), random() % 2 == 0});
        view.SortColumns = columns;
        view.SortRows();
        for (int round = 0; round < 12; ++round) {
            const int changes = 1 + static_cast<int>(random() % 60);
            for (int change = 0; change < changes; ++change) {
                const int id = static_cast<int>(random() % 3000);
                // About one change in eight is a removal. The id may be unknown, in which case
                // neither the view nor the map changes.
                if (random() % 8 == 0) {
                    view.RemoveRow(BaseKey(0, id));
                    stored.erase(BaseKey(0, id));
                    continue;
                }
                const Trade trade = randomTrade(id);
                stored[trade.GetKey()] = trade;
                view.UpdateRow(&trade);
            }
            view.SortRows();

            std::vector<const Trade*> expected;
            for (const auto& [key, trade] : stored) {
                if (trade.Amount.GetValue() < 2) expected.push_back(&trade);
            }
            const Ids shown = DisplayedIds(view);
            ASSERT_EQ(shown, format.Order(expected, columns)) << "seed " << seed << ", round " << round;
            for (std::size_t i = 0; i < shown.size(); i += 3) {
                int index = -1;
                ASSERT_TRUE(view.FindDisplayedRow(BaseKey(0, shown[i]), &index));
                ASSERT_EQ(index, static_cast<int>(i));
            }
            // The extra one is the title row.
            ASSERT_EQ(view.GetAllRowCount(), static_cast<int>(stored.size()) + 1);
            // The view is asked for hidden and absent keys too, which the displayed rows alone
            // would not cover.
            for (int id = 0; id < 3000; id += 7) {
                ASSERT_EQ(view.ContainsRow(BaseKey(0, id)), stored.count(BaseKey(0, id)) == 1);
            }
        }
    }
}

// A large view filled in key order and sorted, then rounds of changes of many rows (more than an
// eighth, which the view no longer lists one by one), of a few, of new rows and of removals: after
// each round's sort the rows stand where the column comparison puts them, stable over the key
// order, and each is found at its place by key.
TEST(KeyedViewSort, ManyOrFewChangedRowsOfALargeViewEndInTheOrderOfTheColumnComparison) {
    const TradeFormat format;
    std::mt19937 random(3);
    const auto randomTrade = [&](int id) {
        // Twenty names and fifty amounts make 1000 combinations for 20000 rows, so about twenty
        // rows tie on each and stand by key.
        const std::string name(1, static_cast<char>('a' + random() % 20));
        return Trade(id, name.c_str(), static_cast<int>(random() % 50), static_cast<int>(random() % 9));
    };
    std::map<BaseKey, Trade> stored;
    TInterfaceView<Trade> view;
    for (int id = 0; id < 20000; ++id) {
        const Trade trade = randomTrade(id);
        stored[trade.GetKey()] = trade;
        view.UpdateRow(&trade);
    }
    const ColumnVector columns{{kName, true}, {kAmount, false}};
    view.SortColumns = columns;
    view.SortRows();
    struct Round {
        int changed;
        int added;
        int removed;
    };
    // The rounds run one after another on the same view, so each starts from the order the last
    // one left. An eighth of 20000 is 2500: the first round's 6000 updates go well beyond it,
    // while 20 or 3 stay far below.
    for (const Round& round : {Round{6000, 0, 0}, Round{20, 0, 0}, Round{0, 3000, 0}, Round{10, 5, 500},
                               Round{2500, 2500, 100}, Round{3, 0, 0}}) {
        SCOPED_TRACE(std::to_string(round.changed) + " changed, " + std::to_string(round.added) + " added, " +
                     std::to_string(round.removed) + " removed");
        for (int i = 0; i < round.changed; ++i) {
            // After the round with removals, an id drawn here may be gone from the view, and the
            // update then adds it again as a new row. The map does the same.
            const Trade trade = randomTrade(static_cast<int>(random() % 20000));
            stored[trade.GetKey()] = trade;
            view.UpdateRow(&trade);
        }
        for (int i = 0; i < round.added; ++i) {
            // One more than the highest key, so the new rows come last in key order and never
            // replace an existing one.
            const Trade trade = randomTrade(static_cast<int>(stored.rbegin()->first.Second.GetValue()) + 1);
            stored[trade.GetKey()] = trade;
            view.UpdateRow(&trade);
        }
        for (int i = 0; i < round.removed; ++i) {
            // An id may be drawn twice or be gone already; both sides ignore that, so fewer rows
            // than the round's number can disappear.
            const BaseKey key(0, static_cast<int>(random() % 20000));
            view.RemoveRow(key);
            stored.erase(key);
        }
        view.SortRows();
        std::vector<const Trade*> expected;
        for (const auto& [key, trade] : stored) expected.push_back(&trade);
        const Ids shown = DisplayedIds(view);
        ASSERT_EQ(shown, format.Order(expected, columns));
        for (std::size_t i = 0; i < shown.size(); i += 97) {
            int index = -1;
            ASSERT_TRUE(view.FindDisplayedRow(BaseKey(0, shown[i]), &index));
            ASSERT_EQ(index, static_cast<int>(i));
        }
    }
}

}  // namespace
