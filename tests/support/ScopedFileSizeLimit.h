#pragma once
// Lowers the process's limit on the size of a file it writes, with SIGXFSZ ignored, for one test:
// a write past the limit then fails with EFBIG ("File too large"), as a write on a disk that
// fills does. Puts the limit and the signal's action back when it dies, also when the test stops
// early.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &kept_), 0);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = kept_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &kept_);
        std::signal(SIGXFSZ, signal_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit kept_{};
    void (*signal_)(int) = SIG_DFL;
};
