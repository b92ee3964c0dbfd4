#pragma once
// Work of a grid window over its rows that cannot stop halfway (a sort, the filters applied, a
// column's values collected): its progress window over the window, without a Cancel, once the
// work has run GridStep::kShowAfter, brought up to date by the view's long loops (WorkTick) and
// keeping the windows painted. Meanwhile the messages to the windows and the session's timer work
// wait for its end (ProgressBarManager::Holding), so that nothing changes a view under it. For its
// lifetime; GUI thread.
#include <string>

#include "store/WorkTick.h"
#include "toolkit/ProgressBarManager.h"

class QWidget;

class GridWork {
public:
    // caption names the work ("Sorting"), text says what it works on.
    GridWork(QWidget* owner, std::string caption, std::string text);
    GridWork(const GridWork&) = delete;
    GridWork& operator=(const GridWork&) = delete;

private:
    ProgressBarManager progress_;
    WorkTick::Scope tick_;
};
