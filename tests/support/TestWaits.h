#pragma once
// How long a test waits. A bound in a test catches a hang; it does not time the program. A wait
// for an event lasts until the event comes or until the running test's time for waits is out,
// kTestWaits after the test started: far beyond what all the steps of a test take together on a
// starved machine (the test program at a low priority on one core shared with busy loops), so
// that only a hang reaches it, however many steps the test waits for. A watchdog (Watchdog.h)
// ends the process kWatchdogEnd after the test started, when a wait never came back to the test;
// both come before a test alone in its process is ended at 300 seconds (EachTestAlone.h, and
// ctest's limit where it runs the tests), with time to spare for the program's start. A fault
// after which what a test waits for cannot come (StopTestWaits) ends every wait of that test at
// once, so that the test ends within moments of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>

inline constexpr std::chrono::seconds kTestWaits{200};
inline constexpr std::chrono::seconds kWatchdogEnd{240};

// A bound of the program's own on a test's path (the login's answer, the initial load's end), in
// seconds, as a test sets it: as long as the test's time for waits, so that it cannot run out
// first on a starved machine. A test of such a bound's end sets a short one and waits for its end.
inline constexpr std::uint32_t kProgramBoundSeconds = std::uint32_t(kTestWaits.count());

// The session's least time between two connection attempts as a test sets it (the program's is 2
// seconds): a test's logins and reconnections then do not each wait out the program's spacing,
// while a server that refuses is still not tried in a tight loop. A test that waits for a time past
// the spacing, for an attempt that it allows or for none to come, waits kPastTheConnectionSpacing.
inline constexpr std::chrono::milliseconds kTestConnectionSpacing{100};
inline constexpr std::chrono::milliseconds kPastTheConnectionSpacing = 5 * kTestConnectionSpacing;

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

// The running test's run: the test and its start (a test repeated is another run); none outside
// a test.
inline std::pair<const ::testing::TestInfo*, std::int64_t> RunningTestRun() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return {test, test ? std::int64_t(test->result()->start_timestamp()) : 0};
}

// The run whose waits were stopped, under its lock (waits may run on other threads).
struct StoppedTestWaits {
    std::mutex mutex;
    std::pair<const ::testing::TestInfo*, std::int64_t> run{nullptr, 0};
};
inline StoppedTestWaits& TheStoppedTestWaits() {
    static StoppedTestWaits stopped;
    return stopped;
}

// Ends every wait of the running test at once: for a fault after which what the test waits for
// cannot come, such as a box or dialog that its script does not expect, or a step of its script
// that waited out its own bound (guisupport/ScriptedUi.h, ModalResponder.h, client/KeyScript.h).
// The fault is reported where it is found; the test goes on through its steps without waiting.
inline void StopTestWaits() {
    StoppedTestWaits& stopped = TheStoppedTestWaits();
    const std::lock_guard lock(stopped.mutex);
    stopped.run = RunningTestRun();
}

// Whether the running test's waits were stopped.
inline bool TestWaitsStopped() {
    const auto run = RunningTestRun();
    StoppedTestWaits& stopped = TheStoppedTestWaits();
    const std::lock_guard lock(stopped.mutex);
    return run.first && stopped.run == run;
}

// What is left of the running test's time for waits (at least a moment, for a last look; only
// that once its waits were stopped); outside a test, the whole of it. The default bound of every
// wait for an event.
inline std::chrono::milliseconds TestWaitsLeft() {
    if (TestWaitsStopped()) return std::chrono::milliseconds(1);
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(kTestWaits) - TestRunTime(),
                    std::chrono::milliseconds(1));
}

// When the running test's time for waits is out.
inline std::chrono::steady_clock::time_point TestWaitsEnd() {
    return std::chrono::steady_clock::now() + TestWaitsLeft();
}
