#pragma once
// The progress of work that runs in steps on the GUI thread, shown by the installed UiHost in a
// window with a Cancel button over the owner, its text "<done> of <total> <what>". The window
// shows at the first step and is brought up to date at most every kInterval after that, each time
// handling the window messages that wait (the windows stay painted); a step in between costs one
// clock reading. Once the user has cancelled, every step answers false. The window goes with this
// object. Plain C++ over UiHost; GUI thread only.
#include <chrono>
#include <string>

class QWidget;

class ProgressBarManager {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(50);

    ProgressBarManager(QWidget* owner, std::string caption, std::string what, int total);
    ~ProgressBarManager();
    ProgressBarManager(const ProgressBarManager&) = delete;
    ProgressBarManager& operator=(const ProgressBarManager&) = delete;

    // `done` steps of the total are done; false once the work is to stop.
    bool Step(int done) { return Step(done, Clock::now()); }
    bool Step(int done, Clock::time_point now);
    bool Cancelled() const { return cancelled_; }
    std::string Text(int done) const;

private:
    QWidget* owner_;
    std::string caption_;
    std::string what_;
    int total_;
    bool shown_ = false;
    bool cancelled_ = false;
    Clock::time_point next_{};
};
