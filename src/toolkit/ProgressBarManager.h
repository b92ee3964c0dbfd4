#pragma once
// The progress of work that runs in steps on the GUI thread, shown by the installed UiHost in a
// window over the owner, its text "<done> of <total> <what>" unless the work words its own. The
// window shows at the first step taken once showAfter has passed since the work began (at once by
// default), and is brought up to date at most every kInterval after that, each time handling the
// window messages that wait (the windows stay painted); a step in between costs one clock
// reading. Work that can stop has a Cancel: once the user has cancelled, every step answers false.
// The window goes with this object. While any of them lives, Running() answers true, and while
// one of work that cannot stop lives, Holding(): work that would change what the steps read waits
// for their end. While a step handles the window messages, Handling() answers true: a window
// message that comes then waits as well. Plain C++ over UiHost; GUI thread only.
#include <chrono>
#include <functional>
#include <string>
#include <utility>

class QWidget;

class ProgressBarManager {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(50);
    using Words = std::function<std::string(int done)>;

    ProgressBarManager(QWidget* owner, std::string caption, std::string what, int total,
                       Clock::duration showAfter = Clock::duration::zero(), bool cancellable = true);
    ~ProgressBarManager();
    ProgressBarManager(const ProgressBarManager&) = delete;
    ProgressBarManager& operator=(const ProgressBarManager&) = delete;

    // `done` steps of the total are done; false once the work is to stop.
    bool Step(int done) { return Step(done, Clock::now()); }
    bool Step(int done, Clock::time_point now);
    bool Cancelled() const { return cancelled_; }
    bool Shown() const { return shown_; }
    // The text shown at `done`: the work's own words when it gave them, else "<done> of <total> <what>".
    std::string Text(int done) const;
    void SetText(Words text) { text_ = std::move(text); }
    // The work's total changed (a first phase done, an estimate made good).
    void SetTotal(int total) { total_ = total; }

    // Whether a progress is running, shown or not yet; whether one of work that cannot stop is.
    static bool Running() { return running_ > 0; }
    static bool Holding() { return holding_ > 0; }
    static bool Handling() { return handling_ > 0; }

private:
    QWidget* owner_;
    std::string caption_;
    std::string what_;
    int total_;
    Words text_;
    Clock::time_point showFrom_;
    bool cancellable_;
    bool shown_ = false;
    bool cancelled_ = false;
    Clock::time_point next_{};
    static int running_;
    static int holding_;
    static int handling_;
};
