/*
 * Stamps each paint event that passes an application event filter and finds the longest gap
 * between stamps. The steady clock keeps the list in ascending order, which LongestStretch needs
 * to stop early.
 */
#include "toolkit/PaintTimes.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

PaintTimes::PaintTimes() {
    QCoreApplication::instance()->installEventFilter(this);
}

PaintTimes::~PaintTimes() {
    // The application may be destroyed first, and its instance is then null.
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

PaintTimes::Clock::duration PaintTimes::LongestStretch(const std::vector<Clock::time_point>& times,
                                                       Clock::time_point from, Clock::time_point to) {
    Clock::duration longest = Clock::duration::zero();
    Clock::time_point last = from;
    for (const Clock::time_point at : times) {
        // Paints at 2, 5 and 11 with a stretch from 0 to 10 give gaps of 2 and 3; 11 ends the
        // loop, and the rest from 5 to 10 wins with 5.
        if (at <= from) continue;
        if (at >= to) break;
        longest = std::max(longest, at - last);
        last = at;
    }
    return std::max(longest, to - last);
}

bool PaintTimes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) times_.push_back(Clock::now());
    return QObject::eventFilter(watched, event);
}
