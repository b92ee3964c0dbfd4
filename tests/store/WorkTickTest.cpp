// The tick of a view's long work that cannot stop halfway: its loops tick the installed function
// every few thousand rows while the view still shows the rows it showed before the work, so that a
// window can be painted in a tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TradeRecord.h"
#include "store/TInterfaceView.h"
#include "store/WorkTick.h"

namespace {

ColumnFilter AmountAtMost(const std::string& value) {
    ColumnFilter filter;
    filter.ColumnName = "Amount";
    filter.Column = -1;
    filter.Condition = 3;
    filter.Value = value;
    return filter;
}

}  // namespace

TEST(WorkTick, TheViewsLongWorkTicksWhileTheViewShowsWhatItShowedBefore) {
    // A pass that counts every row reaches the tick interval three times, which leaves room above
    // the two ticks asked for below.
    constexpr int kRows = 3 * static_cast<int>(WorkTick::kRows) + 10;
    TInterfaceView<Trade> view;
    for (int id = 1; id <= kRows; ++id) {
        // Amounts fall as ids rise, so sorting by Amount reverses the arrival order; 97 names and
        // 13 prices leave many ties for the sort by two columns.
        const Trade trade(id, ("N" + std::to_string(id % 97)).c_str(), kRows - id, id % 13);
        view.UpdateRow(&trade);
    }
    struct Case {
        const char* name;
        std::function<void()> work;
    };
    // The cases share one view and build on each other: the filter must be in place before the
    // case that takes it away.
    const Case cases[] = {
        {"sorted by a column's keys",
         [&] {
             view.SortColumns = {{kAmount, true}};
             view.SortRows();
         }},
        {"sorted by two columns",
         [&] {
             view.SortColumns = {{kName, false}, {kPrice, true}};
             view.SortRows();
         }},
        {"filtered",
         [&] {
             view.Filter.push_back(AmountAtMost(std::to_string(kRows / 2)));
             view.ApplyFilter();
         }},
        {"the filter taken away",
         [&] {
             view.Filter.clear();
             view.ApplyFilter();
         }},
        {"a column's values collected", [&] { view.CacheColumnValues("Name"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int shown = view.GetDisplayedRowCount();
        const BaseKey first = view.GetDisplayedKey(0);
        // The displayed count includes the title row but keys are counted from 0 without it, so
        // the last key is at shown - 2.
        const BaseKey last = view.GetDisplayedKey(shown - 2);
        int ticks = 0;
        {
            // The scope ends before the work is repeated, so that second run has no tick
            // installed.
            const WorkTick::Scope tick([&] {
                ++ticks;
                EXPECT_EQ(view.GetDisplayedRowCount(), shown);
                EXPECT_EQ(view.GetDisplayedKey(0), first);
                EXPECT_EQ(view.GetDisplayedKey(shown - 2), last);
            });
            c.work();
        }
        EXPECT_GE(ticks, 2);
        // Without a tick installed, the work ticks nothing.
        ticks = 0;
        // Running a case twice does no harm: the filter is then there twice, and the next case
        // clears both.
        c.work();
        EXPECT_EQ(ticks, 0);
    }
}

TEST(WorkTick, TheTickInstalledLastTicksAndTheOneBeforeComesBackAfterIt) {
    std::string ticked;
    {
        const WorkTick::Scope outer([&] { ticked += 'o'; });
        WorkTick::Tick();
        {
            const WorkTick::Scope inner([&] { ticked += 'i'; });
            WorkTick::Tick();
            // Calling Row kRows times gives exactly one tick, the second "i" of the expected text.
            for (uint32_t row = 0; row < WorkTick::kRows; ++row) WorkTick::Row();
        }
        WorkTick::Tick();
    }
    // No scope is left, so this call must add nothing.
    WorkTick::Tick();
    EXPECT_EQ(ticked, "oiio");
}
