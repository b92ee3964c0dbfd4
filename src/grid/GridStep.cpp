/*
 * Guards work on rows against changes made while messages are handled: the constructor records the
 * row counts, and GoOn compares them after each progress step and remembers a stop.
 */
#include "grid/GridStep.h"

#include <utility>

#include "core/MError.h"
#include "grid/BusinessObjectGrid.h"
#include "store/InterfaceView.h"

// Rows() reads window_, so window_ must stay declared before rows_ to be initialised first.
GridStep::GridStep(TBaseGridForm& window, std::string caption, std::string what, int total,
                   ProgressBarManager::Clock::duration showAfter)
    : window_(&window),
      rows_(Rows()),
      progress_(&window, std::move(caption), std::move(what), total, showAfter) {}

std::pair<int, int> GridStep::Rows() const {
    if (!window_) return {0, 0};
    const InterfaceView* view = window_->View();
    return {window_->Grid()->RowCount(), view ? view->GetDisplayedRowCount() : 0};
}

bool GridStep::GoOn(int done) {
    if (stopped_) return false;
    // The window's messages are handled while the progress shows: it may go, or its rows change.
    const bool goOn = progress_.Step(done);
    // A vanished window is tested first, because the next branch calls WindowTitle on it.
    if (!window_) {
        stopped_ = true;
    } else if (Rows() != rows_) {
        MLOG(LOG_WARNING, "%s: the window's rows changed while it worked on them; it stopped",
             window_->WindowTitle().c_str());
        stopped_ = true;
    } else {
        stopped_ = !goOn;
    }
    return !stopped_;
}
