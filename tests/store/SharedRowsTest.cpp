#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TradeRecord.h"
#include "store/DataHandler.h"
#include "store/TInterfaceView.h"

namespace {

// A trade that counts the records alive, so that a test sees how many nodes and copies exist.
struct CountedTrade : Trade {
    static inline int live = 0;

    CountedTrade() { ++live; }
    CountedTrade(int id, const char* name, int amount) : Trade(id, name, amount) { ++live; }
    CountedTrade(const CountedTrade& other) : Trade(other) { ++live; }
    CountedTrade& operator=(const CountedTrade&) = default;
    ~CountedTrade() { --live; }
};

using SharedTradeView = TInterfaceView<CountedTrade>;

BaseKey TradeKey(int id) {
    return BaseKey(0, id);
}

// The store's records given to a new window's view, in key order, as the session's refresh does.
void Refill(SharedTradeView& view, const DataHandler<CountedTrade>& store) {
    for (auto at = store.Records.begin(); at != store.Records.end(); ++at)
        view.UpdateRow(store.Records.Share(at));
}

// A window's refresh of the keys given: a key the store no longer holds leaves the view, the
// others take the store's record.
void Refresh(SharedTradeView& view, const DataHandler<CountedTrade>& store, const std::vector<int>& ids) {
    for (const int id : ids) {
        if (const SharedRecord<CountedTrade> stored = store.Share(TradeKey(id)))
            view.UpdateRow(stored);
        else
            view.RemoveRow(TradeKey(id));
    }
}

// The name and amount the view's row of id shows, "-" when it has none.
std::string Shown(SharedTradeView& view, int id) {
    int index = 0;
    if (!view.FindDisplayedRow(TradeKey(id), &index)) return "-";
    const CountedTrade* trade = view.GetRowData(index, false);
    return trade->Name.ToString() + " " + std::to_string(trade->Amount.GetValue());
}

class SharedRows : public ::testing::Test {
protected:
    SharedRows() {
        store_.Store(CountedTrade(1, "a", 10), true);
        store_.Store(CountedTrade(2, "b", 20), true);
        store_.Store(CountedTrade(3, "c", 30), true);
        Refill(first_, store_);
        Refill(second_, store_);
    }
    ~SharedRows() override {
        first_.ClearRows();
        second_.ClearRows();
        store_.DeleteAll();
        EXPECT_EQ(CountedTrade::live, 0);
    }

    DataHandler<CountedTrade> store_;
    SharedTradeView first_;
    SharedTradeView second_;
};

TEST_F(SharedRows, RowsShowTheStoresRecordsWithoutCopies) {
    EXPECT_EQ(CountedTrade::live, 3);
    EXPECT_EQ(first_.GetRowData(1, false), store_.Find(TradeKey(2)));
    EXPECT_EQ(second_.GetRowData(1, false), store_.Find(TradeKey(2)));
    unsigned length = 0;
    EXPECT_STREQ(first_.GetDisplayedCellText(kName, 3, &length), "c");
}

// A record changed between refreshes, twice, and then once more through Change, with the two
// windows refreshed at different moments: each row shows the values of its window's last refresh,
// and each old value is kept only while a row shows it.
TEST_F(SharedRows, AChangedRecordsRowShowsTheOldValuesUntilItsWindowsRefresh) {
    store_.Store(CountedTrade(2, "b", 21), false);
    EXPECT_EQ(Shown(first_, 2), "b 20");
    EXPECT_EQ(Shown(second_, 2), "b 20");
    EXPECT_EQ(store_.Find(TradeKey(2))->Amount.GetValue(), 21);
    EXPECT_EQ(CountedTrade::live, 4);  // the old value, kept for the rows

    store_.Store(CountedTrade(2, "b", 22), false);  // changed twice before a refresh
    EXPECT_EQ(Shown(first_, 2), "b 20");
    EXPECT_EQ(CountedTrade::live, 4);  // no row showed the first change

    Refresh(first_, store_, {2, 2});
    EXPECT_EQ(Shown(first_, 2), "b 22");
    EXPECT_EQ(Shown(second_, 2), "b 20");
    EXPECT_EQ(first_.GetRowData(1, false), store_.Find(TradeKey(2)));

    store_.Change(TradeKey(2))->Amount.SetValue(23);
    EXPECT_EQ(Shown(first_, 2), "b 22");
    EXPECT_EQ(Shown(second_, 2), "b 20");
    EXPECT_EQ(CountedTrade::live, 5);

    Refresh(second_, store_, {2});
    EXPECT_EQ(Shown(second_, 2), "b 23");
    EXPECT_EQ(Shown(first_, 2), "b 22");
    EXPECT_EQ(CountedTrade::live, 4);
    Refresh(first_, store_, {2});
    EXPECT_EQ(Shown(first_, 2), "b 23");
    EXPECT_EQ(CountedTrade::live, 3);
}

// A deleted record's row stays until its window's refresh; one deleted and stored again under its
// key shows its old values until then, and the new ones after.
TEST_F(SharedRows, ADeletedRecordsRowStaysUntilItsWindowsRefresh) {
    store_.Remove(TradeKey(1), false);
    store_.Remove(TradeKey(2), false);
    store_.Store(CountedTrade(2, "B", 200), false);
    EXPECT_EQ(store_.Find(TradeKey(1)), nullptr);
    EXPECT_EQ(Shown(first_, 1), "a 10");
    EXPECT_EQ(Shown(first_, 2), "b 20");
    EXPECT_EQ(CountedTrade::live, 4);

    Refresh(first_, store_, {1, 2});
    EXPECT_EQ(Shown(first_, 1), "-");
    EXPECT_EQ(Shown(first_, 2), "B 200");
    EXPECT_EQ(Shown(second_, 1), "a 10");
    EXPECT_EQ(Shown(second_, 2), "b 20");
    EXPECT_EQ(CountedTrade::live, 4);
    Refresh(second_, store_, {1, 2});
    EXPECT_EQ(second_.GetAllRowCount(), 3);
    EXPECT_EQ(CountedTrade::live, 2);
}

// The store emptied and loaded again (a session's reset and next login) while the rows still show
// the old records: they keep showing them until their views are cleared; the new load takes the
// store's memory beside them.
TEST_F(SharedRows, RowsKeepTheirRecordsThroughTheStoresEmptyingAndNextLoad) {
    store_.DeleteAll();
    EXPECT_TRUE(store_.Records.empty());
    for (int id = 1; id <= 100; ++id) store_.Store(CountedTrade(id, "new", id), true);
    EXPECT_EQ(Shown(first_, 1), "a 10");
    EXPECT_EQ(Shown(second_, 3), "c 30");
    EXPECT_EQ(CountedTrade::live, 103);
    first_.ClearRows();
    EXPECT_EQ(CountedTrade::live, 103);
    second_.ClearRows();
    EXPECT_EQ(CountedTrade::live, 100);
    Refill(first_, store_);
    EXPECT_EQ(Shown(first_, 1), "new 1");
    EXPECT_EQ(CountedTrade::live, 100);
}

// A view outlives its store: its rows still show the records, which go with the view.
TEST(SharedRowsOfAStore, AViewOutlivesItsStore) {
    auto store = std::make_unique<DataHandler<CountedTrade>>();
    auto view = std::make_unique<SharedTradeView>();
    for (int id = 1; id <= 1000; ++id) store->Store(CountedTrade(id, "t", id), true);
    Refill(*view, *store);
    store->Store(CountedTrade(5, "u", 6), false);
    store.reset();
    EXPECT_EQ(CountedTrade::live, 1000);
    EXPECT_EQ(Shown(*view, 5), "t 5");
    EXPECT_EQ(Shown(*view, 1000), "t 1000");
    view->RemoveRow(TradeKey(5));
    EXPECT_EQ(CountedTrade::live, 999);
    view.reset();
    EXPECT_EQ(CountedTrade::live, 0);
}

// A cell edited in one view changes that row's copy only: the store and the other view keep the
// record, and the next refresh of the row brings the store's values back.
TEST_F(SharedRows, ACellEditedInAViewChangesOnlyThatRow) {
    first_.SetDisplayedCellText(kAmount, 0, "99");
    EXPECT_EQ(Shown(first_, 1), "a 99");
    EXPECT_EQ(Shown(second_, 1), "a 10");
    EXPECT_EQ(store_.Find(TradeKey(1))->Amount.GetValue(), 10);
    EXPECT_EQ(CountedTrade::live, 4);
    first_.SetDisplayedCellText(kName, 0, "x");  // the copy is the row's own already
    EXPECT_EQ(CountedTrade::live, 4);
    Refresh(first_, store_, {1});
    EXPECT_EQ(Shown(first_, 1), "a 10");
    EXPECT_EQ(CountedTrade::live, 3);
}

// A row in a state that keeps its record keeps the shared one through the store's change and the
// refresh, and it is freed when the row goes.
TEST_F(SharedRows, ARowThatKeepsItsRecordKeepsTheOldValues) {
    first_.SetRowState(1, 2, false);
    store_.Store(CountedTrade(3, "c", 31), false);
    Refresh(first_, store_, {3});
    Refresh(second_, store_, {3});
    EXPECT_EQ(Shown(first_, 3), "c 30");
    EXPECT_EQ(Shown(second_, 3), "c 31");
    EXPECT_EQ(CountedTrade::live, 4);
    first_.RemoveRow(TradeKey(3));
    EXPECT_EQ(CountedTrade::live, 3);
}

// A view given the records of a second store shares the first one's and copies the other's; a
// record given from no store is copied.
TEST_F(SharedRows, RecordsOfAnotherStoreOrOfNoneAreCopied) {
    DataHandler<CountedTrade> other;
    other.Store(CountedTrade(7, "g", 70), true);
    first_.UpdateRow(other.Share(TradeKey(7)));
    const CountedTrade loose(8, "h", 80);
    first_.UpdateRow(&loose);
    EXPECT_EQ(CountedTrade::live, 3 + 1 + 1 + 2);
    EXPECT_EQ(Shown(first_, 7), "g 70");
    other.DeleteAll();
    EXPECT_EQ(Shown(first_, 7), "g 70");
    first_.ClearRows();
    // Cleared, the view shares the next store it is given.
    other.Store(CountedTrade(7, "g", 71), true);
    first_.UpdateRow(other.Share(TradeKey(7)));
    EXPECT_EQ(first_.GetRowData(0, false), other.Find(TradeKey(7)));
}

}  // namespace
