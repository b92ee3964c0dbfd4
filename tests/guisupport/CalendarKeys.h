#pragma once
// A calendar walked with the arrow keys as a user walks it: from the date it shows, a week at a
// time with Up and Down, then a day at a time with Left and Right, each key through the platform's
// key path to the calendar's window (the calendar has the focus).
#include <QDate>
#include <QWidget>
#include <QWindow>

#include "guisupport/Keyboard.h"
#include "toolkit/MonthCalendar.h"

// True when the arrow keys brought the calendar to the date (a date it cannot reach stops the
// walk: the calendar keeps within its range).
inline bool ArrowTo(MonthCalendar* calendar, const QDate& date) {
    QWindow* window = calendar->window()->windowHandle();
    for (int presses = 0; calendar->Date() != date && presses < 400; ++presses) {
        const qint64 days = calendar->Date().daysTo(date);
        const int key = days >= 7    ? Qt::Key_Down
                        : days <= -7 ? Qt::Key_Up
                        : days > 0   ? Qt::Key_Right
                                     : Qt::Key_Left;
        const QDate before = calendar->Date();
        PlatformKey(window, key);
        if (calendar->Date() == before) return false;
    }
    return calendar->Date() == date;
}
