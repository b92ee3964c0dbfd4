#pragma once
// One long step of a grid window over its rows that can stop (copy all, the CSV export's lines,
// column values copied, find, print): the program's progress window over the window, with its
// Cancel, once the step has run showAfter (ProgressBarManager), and, between two parts of the work
// (never inside the view's walk), the answer whether to go on: no once the user has cancelled, the
// window has gone, or its rows have changed under the step (a session's reset). While its progress
// handles the window messages, the messages to the windows wait for the step's end, and the
// session's refresh of the windows waits for it too (ProgressBarManager), so that what the step
// reads stays as the user saw it. GUI thread.
#include <QPointer>
#include <chrono>
#include <string>
#include <utility>

#include "grid/TBaseGridForm.h"
#include "toolkit/ProgressBarManager.h"

class GridStep {
public:
    static constexpr std::chrono::milliseconds kShowAfter{200};

    GridStep(TBaseGridForm& window, std::string caption, std::string what, int total,
             ProgressBarManager::Clock::duration showAfter = kShowAfter);
    GridStep(const GridStep&) = delete;
    GridStep& operator=(const GridStep&) = delete;

    // `done` of the total are done; false once the step is to stop (and from then on).
    bool GoOn(int done);
    // Whether the step was stopped before its end: what it made is to be dropped.
    bool Stopped() const { return stopped_; }
    ProgressBarManager& Progress() { return progress_; }

private:
    // The window's rows as the step found them: the grid's and the view's displayed rows.
    std::pair<int, int> Rows() const;

    QPointer<TBaseGridForm> window_;
    std::pair<int, int> rows_;
    ProgressBarManager progress_;
    bool stopped_ = false;
};
