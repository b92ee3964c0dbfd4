#pragma once
// Ends the process, failing the test, when it has not been dismissed within its bound: for a
// wait that may never come back to the test (a loop waiting on a connection that is gone), where
// no timer of the test's own thread could tell. Dismissed when it dies.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class Watchdog {
public:
    Watchdog(std::chrono::seconds bound, std::string what)
        : what_(std::move(what)), thread_([this, bound] {
              std::unique_lock lock(mutex_);
              if (dismissed_.wait_for(lock, bound, [this] { return done_; })) return;
              std::fprintf(stderr, "%s within %lld seconds\n", what_.c_str(),
                           static_cast<long long>(bound.count()));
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
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    std::thread thread_;
};
