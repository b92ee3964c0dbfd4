#pragma once
// How many lines one source of log lines may log, whatever makes it log: the first perSecond lines
// of each second (a second starting with the first line after the last one ended); past them the
// lines are only counted, for one line that reports their number. The caller gives the time, so
// the rule is tested without waiting. Plain C++; owned by its source.
#include <chrono>
#include <cstddef>
#include <utility>

class LogBudget {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSecond = std::chrono::seconds(1);

    explicit LogBudget(std::size_t perSecond) : perSecond_(perSecond) {}

    // Whether a line may be logged at now; a line that may not is counted.
    bool Take(Clock::time_point now);
    // The lines counted and not yet reported.
    std::size_t LeftOut() const { return leftOut_; }
    // The lines counted since the last call, which forgets them.
    std::size_t TakeLeftOut() { return std::exchange(leftOut_, 0); }
    // When the current second ends: the time to report the lines counted in it.
    Clock::time_point SecondEnd() const { return start_ + kSecond; }

private:
    std::size_t perSecond_;
    bool started_ = false;
    Clock::time_point start_{};
    std::size_t taken_ = 0;  // lines logged in the current second
    std::size_t leftOut_ = 0;
};
