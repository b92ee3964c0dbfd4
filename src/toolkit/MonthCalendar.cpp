/*
 * Marks days bold by asking onGetMonthBoldInfo, and turns mouse clicks and the choosing keys into
 * onClick. A change of page refreshes the days through currentPageChanged; SetDate and
 * SetDateRange refresh them directly when the page stayed the same. The inner parts of Qt's
 * calendar are looked up by type or object name, and a part that is not found is skipped.
 */
#include "toolkit/MonthCalendar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// A part of the class library's calendar, by the name the library gives it.
template <class T>
T* CalendarPart(QCalendarWidget* calendar, const char* name) {
    return calendar->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

MonthCalendar::MonthCalendar(QWidget* parent, const char* name) : QCalendarWidget(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    setVerticalHeaderFormat(NoVerticalHeader);
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] {
        RefreshBoldDays();
        DescribeShownMonth();
    });
    connect(this, &QCalendarWidget::clicked, this, [this] {
        if (onClick) onClick();
    });
    view_ = findChild<QAbstractItemView*>();
    // The filter sees a key before the grid handles it, which lets eventFilter replace the grid's
    // own answer to Space and Return.
    if (view_) view_->installEventFilter(this);
    // The arrows show no words, and the month and year buttons show their values.
    const struct {
        const char* part;
        const char* name;
    } parts[] = {{"qt_calendar_prevmonth", "Previous month"},
                 {"qt_calendar_nextmonth", "Next month"},
                 {"qt_calendar_monthbutton", "Month"},
                 {"qt_calendar_yearbutton", "Year"}};
    for (const auto& part : parts)
        if (auto* button = CalendarPart<QToolButton>(this, part.part))
            button->setAccessibleName(QString::fromLatin1(part.name));
    if (auto* year = CalendarPart<QAbstractSpinBox>(this, "qt_calendar_yearedit"))
        year->setAccessibleName(QStringLiteral("Year"));
    DescribeShownMonth();
}

void MonthCalendar::DescribeShownMonth() {
    // The accessible names stay fixed from the constructor on; the values go into the
    // descriptions, which must therefore be renewed at each change of page.
    if (auto* month = CalendarPart<QToolButton>(this, "qt_calendar_monthbutton"))
        month->setAccessibleDescription(locale().standaloneMonthName(monthShown()));
    if (auto* year = CalendarPart<QToolButton>(this, "qt_calendar_yearbutton"))
        year->setAccessibleDescription(QString::number(yearShown()));
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries the keypad modifier, so that one is masked out. With
        // Ctrl, Shift or Alt the key goes to the base class.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool choose = key->key() == Qt::Key_Space || key->key() == Qt::Key_Select;
        const bool confirm = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (plain && (choose || confirm)) {
            // The date the arrow keys moved to is chosen, as a click chooses it.
            if (onClick) onClick();
            if (choose) return true;
            // Left unaccepted, Return goes on to the parents, up to the dialog.
            key->ignore();
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::SetDate(const QDate& date) {
    // Remembered before the change, because setSelectedDate may move the page and so refresh
    // through the signal; comparing afterwards saves asking the callback twice.
    int year = yearShown(), month = monthShown();
    setSelectedDate(date);
    if (year == yearShown() && month == monthShown()) RefreshBoldDays();  // else the page change did
}

void MonthCalendar::SetDateRange(const QDate& first, const QDate& last) {
    int year = yearShown(), month = monthShown();
    setMinimumDate(first);
    setMaximumDate(last);
    if (year == yearShown() && month == monthShown()) RefreshBoldDays();
}

void MonthCalendar::RefreshBoldDays() {
    setDateTextFormat(QDate(), QTextCharFormat());  // clears every day's format
    if (!onGetMonthBoldInfo) return;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The first of the month exists in every month, so stepping by months never has to shorten the
    // day. With January 2024 shown, the offsets give December 2023, January 2024 and February
    // 2024.
    QDate shown(yearShown(), monthShown(), 1);
    for (int offset = -1; offset <= 1; ++offset) {
        QDate month = shown.addMonths(offset);
        for (int day : onGetMonthBoldInfo(month.year(), month.month())) {
            QDate d(month.year(), month.month(), day);
            // A day such as 30 February makes a null date, and setting a format for a null date
            // would clear the bold days set so far.
            if (d.isValid()) setDateTextFormat(d, bold);
        }
    }
}
