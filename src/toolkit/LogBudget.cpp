/*
 * Counts lines against a second that restarts lazily, within the first Take that finds it over.
 */
#include "toolkit/LogBudget.h"

bool LogBudget::Take(Clock::time_point now) {
    if (!started_ || now - start_ >= kSecond) {
        started_ = true;
        start_ = now;
        taken_ = 0;
    }
    if (taken_ < perSecond_) {
        ++taken_;
        return true;
    }
    ++leftOut_;
    return false;
}
