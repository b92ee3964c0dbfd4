#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/LogBudget.h"

namespace {

using std::chrono::milliseconds;

// Lines at the given times (ms from the start), three a second allowed: "+" logged, "-" counted.
// A second starts with the first line after the last second ended, not on a fixed clock.
TEST(LogBudget, TheFirstLinesOfEachSecondAreLoggedAndTheRestCounted) {
    const struct {
        const char* name;
        std::vector<int> times;
        std::string expected;
        std::size_t leftOut;
    } cases[] = {
        {"a few", {0, 10, 20}, "+++", 0},
        {"a burst", {0, 0, 0, 0, 0, 1}, "+++---", 3},
        {"the next second", {0, 1, 2, 3, 999, 1000, 1001, 1002, 1003}, "+++--+++-", 3},
        {"a second from the first line after a pause",
         {0, 1, 2, 1500, 1501, 1502, 2499, 2500},
         "++++++-+",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogBudget budget(3);
        const LogBudget::Clock::time_point start{};
        std::string taken;
        for (int t : c.times) taken += budget.Take(start + milliseconds(t)) ? '+' : '-';
        EXPECT_EQ(taken, c.expected);
        EXPECT_EQ(budget.LeftOut(), c.leftOut);
    }
}

// The count is taken once; the second's end says when to report it.
TEST(LogBudget, TheCountIsReportedOnceAtTheEndOfItsSecond) {
    LogBudget budget(1);
    const LogBudget::Clock::time_point start = LogBudget::Clock::now();
    EXPECT_TRUE(budget.Take(start + milliseconds(200)));
    EXPECT_FALSE(budget.Take(start + milliseconds(300)));
    EXPECT_FALSE(budget.Take(start + milliseconds(400)));
    EXPECT_EQ(budget.SecondEnd(), start + milliseconds(1200));
    EXPECT_EQ(budget.TakeLeftOut(), 2u);
    EXPECT_EQ(budget.TakeLeftOut(), 0u);
    EXPECT_TRUE(budget.Take(start + milliseconds(1200)));
    EXPECT_EQ(budget.SecondEnd(), start + milliseconds(2200));
}

}  // namespace
