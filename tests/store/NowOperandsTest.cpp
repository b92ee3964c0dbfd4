#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ProcessClock.h"
#include "store/ColumnFilter.h"
#include "store/HistoricalCommandData.h"
#include "store/TInterfaceView.h"
#include "support/ScopedTimeZone.h"

namespace {

using RunIds = std::vector<int>;

constexpr int64_t kNowHour = 3600 * kSecond;
constexpr int64_t kJune15Midnight = int64_t{1781481600} * kSecond;  // 2026-06-15 00:00:00 UTC

// Puts the framework clock back on the system's after a test that set it.
struct FrozenClockReset {
    ~FrozenClockReset() { ResetCurrentTimeCache(); }
};

HistoricalCommandData CommandRun(int id, const char* date, const char* time) {
    HistoricalCommandData run;
    run.RecordId.SetValue(id);
    run.ExecutionDate.SetText(date);
    run.ExecutionTime.SetText(time);
    return run;
}

ColumnFilter NowCondition(const char* column, int condition) {
    ColumnFilter filter;
    filter.ColumnName = column;
    filter.Column = -1;
    filter.Condition = condition;
    filter.Value = "n";
    return filter;
}

RunIds ShownRuns(const TInterfaceView<HistoricalCommandData>& view) {
    RunIds ids;
    for (int i = 0; i + 1 < view.GetDisplayedRowCount(); ++i)
        ids.push_back(static_cast<int>(view.GetDisplayedKey(i).Second.GetValue()));
    return ids;
}

// "n" in a date or time-of-day filter is today or the time now at each pass over the rows, not
// the day or time of the first pass: an hour or a day later the same filter keeps other rows.
TEST(NowOperands, ADateOrTimeFilterOnNowFollowsTheClockFromPassToPass) {
    ScopedTimeZone zone(kZoneUtc);
    FrozenClockReset reset;
    const HistoricalCommandData runs[] = {
        CommandRun(1, "20260614", "090000"), CommandRun(2, "20260615", "100000"),
        CommandRun(3, "20260615", "113000"), CommandRun(4, "20260616", "120000")};
    // The clock's two readings, in hours from 2026-06-15 00:00 (UTC).
    const struct {
        const char* column;
        int condition;
        int firstHour;
        RunIds firstShown;
        int laterHour;
        RunIds laterShown;
    } cases[] = {
        {"ExecutionTime", 3, 10, {2, 3, 4}, 11, {3, 4}},        // at or after the time now
        {"ExecutionTime", 0, 10, {1}, 12, {1, 2, 3}},           // before the time now
        {"ExecutionDate", 1, 10, {1, 2, 3}, 24, {1, 2, 3, 4}},  // today or earlier
        {"ExecutionDate", 4, -1, {2, 3, 4}, 2, {4}},            // after today
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " condition " + std::to_string(c.condition));
        TInterfaceView<HistoricalCommandData> view;
        for (const HistoricalCommandData& run : runs) view.UpdateRow(&run);
        view.Filter.push_back(NowCondition(c.column, c.condition));
        UpdateClockCache(kJune15Midnight + c.firstHour * kNowHour);
        ASSERT_TRUE(view.ApplyFilter());
        EXPECT_EQ(ShownRuns(view), c.firstShown);
        UpdateClockCache(kJune15Midnight + c.laterHour * kNowHour);
        ASSERT_TRUE(view.ApplyFilter());
        EXPECT_EQ(ShownRuns(view), c.laterShown);
    }
}

}  // namespace
