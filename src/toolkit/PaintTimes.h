#pragma once
// The times at which the program's windows were painted while this object lives: every paint
// event a widget takes, the progress window's among them. A long step keeps the windows painted
// when no stretch between two paints (from its start to the first, or from the last to its end)
// runs long while the screen asks for paints; the benchmarks of long steps measure those
// stretches by it. GUI thread.
#include <QObject>
#include <chrono>
#include <vector>

class PaintTimes : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    // Watches the application's events from now on.
    PaintTimes();
    ~PaintTimes() override;
    PaintTimes(const PaintTimes&) = delete;
    PaintTimes& operator=(const PaintTimes&) = delete;

    const std::vector<Clock::time_point>& Times() const { return times_; }
    void Clear() { times_.clear(); }
    // The longest stretch from `from` to `to` without a paint: from `from` to the first paint after
    // it, between two paints, and from the last one to `to` (all of it when none came between).
    Clock::duration LongestStretch(Clock::time_point from, Clock::time_point to) const {
        return LongestStretch(times_, from, to);
    }
    static Clock::duration LongestStretch(const std::vector<Clock::time_point>& times, Clock::time_point from,
                                          Clock::time_point to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Clock::time_point> times_;
};
