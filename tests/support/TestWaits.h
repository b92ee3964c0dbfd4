#pragma once
// How long a test waits. A bound in a test catches a hang; it does not time the program. A wait
// for an event lasts until the event comes or until the running test's time for waits is out,
// kTestWaits after the test started: far beyond what all the steps of a test take together on a
// starved machine (the test program at a low priority on one core shared with busy loops), so
// that only a hang reaches it, however many steps the test waits for. A watchdog (Watchdog.h)
// ends the process kWatchdogEnd after the test started, when a wait never came back to the test;
// both come before ctest ends a test at 300 seconds (scripts/test), with time to spare for the
// program's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

inline constexpr std::chrono::seconds kTestWaits{200};
inline constexpr std::chrono::seconds kWatchdogEnd{240};

// How long the running test has run; 0 outside a test.
inline std::chrono::milliseconds TestRunTime() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return std::chrono::milliseconds(0);
    const std::chrono::system_clock::time_point start{
        std::chrono::milliseconds(test->result()->start_timestamp())};
    return std::max(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - start),
        std::chrono::milliseconds(0));
}

// What is left of the running test's time for waits (at least a moment, for a last look); outside
// a test, the whole of it. The default bound of every wait for an event.
inline std::chrono::milliseconds TestWaitsLeft() {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(kTestWaits) - TestRunTime(),
                    std::chrono::milliseconds(1));
}

// When the running test's time for waits is out.
inline std::chrono::steady_clock::time_point TestWaitsEnd() {
    return std::chrono::steady_clock::now() + TestWaitsLeft();
}
