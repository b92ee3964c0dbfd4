#include <gtest/gtest.h>

#include <chrono>

#include "core/ProcessClock.h"
#include "core/TimeUnits.h"
#include "net/MEventTimePart.h"

namespace {

TEST(MEventTimePart, TheFirstAttemptIsDueAtOnceThenOnePerPeriod) {
    const MTimeDuration period(20, TIME_UNIT_MILLISECOND);
    MEventTimePart refusing(&period, false);
    MEventTimePart sleeping(&period, true);
    ResetCurrentTimeCache();
    EXPECT_TRUE(refusing.WaitForTimer(true));
    EXPECT_TRUE(sleeping.WaitForTimer(true));
    EXPECT_FALSE(refusing.WaitForTimer(true));   // may not sleep
    EXPECT_FALSE(sleeping.WaitForTimer(false));  // the caller does not block
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(sleeping.WaitForTimer(true));  // sleeps out the rest of the period
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    ResetCurrentTimeCache();
}

// The framework clock is the wall clock, which a time service or the user may set back: an hour
// back must not hold the next attempt for an hour (nor sleep it out), only for the period.
TEST(MEventTimePart, AClockSetBackNeverHoldsTheAttemptsLongerThanThePeriod) {
    constexpr int64_t kSecond = 1000000000;
    constexpr int64_t kStart = int64_t{1700000000} * kSecond;
    const MTimeDuration period(2, TIME_UNIT_SECOND);
    MEventTimePart refusing(&period, false);
    MEventTimePart sleeping(&period, true);
    UpdateClockCache(kStart);
    ASSERT_TRUE(refusing.WaitForTimer(true));
    ASSERT_TRUE(sleeping.WaitForTimer(true));
    UpdateClockCache(kStart - 3600 * kSecond);  // set back by an hour
    EXPECT_TRUE(refusing.WaitForTimer(true));
    EXPECT_EQ(refusing.GetLastAttempt(), kStart - 3600 * kSecond);
    UpdateClockCache(kStart - 3600 * kSecond + kSecond);
    EXPECT_FALSE(refusing.WaitForTimer(true));  // the period holds from the new reading
    UpdateClockCache(kStart - 3600 * kSecond + 3 * kSecond);
    EXPECT_TRUE(refusing.WaitForTimer(true));
    // The one that may sleep has its attempt due at once too: asked without blocking, it says so
    // rather than refusing (blocking, it slept for the hour).
    UpdateClockCache(kStart - 3600 * kSecond);
    EXPECT_TRUE(sleeping.WaitForTimer(false));
    ResetCurrentTimeCache();
}

}  // namespace
