// A program for the test of --each-test-alone (each-test-alone-test.sh), never run with the test
// programs: its tests pass only each in a process of its own, and some fail on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// How many tests this process ran: each test alone in its process finds itself the first.
int testsRun = 0;

TEST(Alone, FirstInItsProcess) {
    EXPECT_EQ(++testsRun, 1);
}

TEST(Alone, AlsoFirstInItsProcess) {
    EXPECT_EQ(++testsRun, 1);
}

TEST(Alone, FailsSayingWhy) {
    const char* options = std::getenv("ASAN_OPTIONS");
    std::printf("the failing test's own line, under ASAN_OPTIONS=%s\n", options ? options : "");
    ADD_FAILURE() << "failed on purpose";
}

TEST(Alone, Crashes) {
    std::abort();
}

TEST(Alone, DISABLED_NeverRuns) {
    FAIL() << "a disabled test ran";
}

}  // namespace
