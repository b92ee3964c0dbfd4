/*
 * Limits how often running work updates its progress window, and remembers a Cancel. The static
 * counts cover all living objects, so nested work is counted too.
 */
#include "toolkit/ProgressBarManager.h"

#include <utility>

#include "toolkit/UiHost.h"

int ProgressBarManager::running_ = 0;
int ProgressBarManager::holding_ = 0;
int ProgressBarManager::handling_ = 0;

ProgressBarManager::ProgressBarManager(QWidget* owner, std::string caption, std::string what, int total,
                                       Clock::duration showAfter, bool cancellable)
    : owner_(owner),
      caption_(std::move(caption)),
      what_(std::move(what)),
      total_(total),
      showFrom_(showAfter > Clock::duration::zero() ? Clock::now() + showAfter : Clock::time_point::min()),
      cancellable_(cancellable) {
    ++running_;
    if (!cancellable_) ++holding_;
}

ProgressBarManager::~ProgressBarManager() {
    --running_;
    if (!cancellable_) --holding_;
    if (shown_) Ui().CloseProgress();
}

bool ProgressBarManager::Step(int done, Clock::time_point now) {
    if (cancelled_) return false;
    // Before the first showing showFrom_ decides, afterwards next_. After a showing at 100 ms, a
    // step at 120 ms returns at once and one at 150 ms shows again.
    if (shown_ ? now < next_ : now < showFrom_) return true;
    shown_ = true;
    next_ = now + kInterval;
    ++handling_;
    const bool goOn = Ui().ShowProgress(owner_, caption_, Text(done), done, total_, cancellable_);
    --handling_;
    // A false answer stops only cancellable work; other work goes on regardless.
    cancelled_ = !goOn && cancellable_;
    return !cancelled_;
}

std::string ProgressBarManager::Text(int done) const {
    if (text_) return text_(done);
    return std::to_string(done) + " of " + std::to_string(total_) + " " + what_;
}
