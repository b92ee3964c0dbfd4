#pragma once
// Ends the process, failing the test, when it has not been dismissed by kWatchdogEnd after the
// running test started (TestWaits.h): for a wait that may never come back to the test (a loop
// waiting on a connection that is gone), where no timer of the test's own thread could tell. Its
// end comes after that of every wait of the test, so that a wait that does come back reports its
// own failure first, and before the end of a test alone in its process (kEachTestEnd, as ctest's
// limit). Dismissed when it dies.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "support/TestWaits.h"

class Watchdog {
public:
    explicit Watchdog(std::string what)
        : what_(std::move(what)),
          end_(std::chrono::steady_clock::now() + kWatchdogEnd - TestRunTime()),
          thread_([this] {
              std::unique_lock lock(mutex_);
              if (dismissed_.wait_until(lock, end_, [this] { return done_; })) return;
              std::fprintf(stderr, "%s within %lld seconds of the test's start\n", what_.c_str(),
                           static_cast<long long>(kWatchdogEnd.count()));
              std::fflush(stderr);
              std::abort();
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        dismissed_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string what_;
    std::chrono::steady_clock::time_point end_;
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    std::thread thread_;
};
