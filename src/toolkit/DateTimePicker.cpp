#include "toolkit/DateTimePicker.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

DateTimePicker::DateTimePicker(QWidget* parent, const char* name, Kind kind) : QDateTimeEdit(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    programmatic_ = true;
    if (kind == Kind::Date) {
        setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        setCalendarPopup(true);
        calendarDays_ = calendarWidget()->findChild<QAbstractItemView*>();
        if (calendarDays_) calendarDays_->installEventFilter(this);
        setDate(QDate::currentDate());
    } else {
        setDisplayFormat(QStringLiteral("HH:mm:ss"));
        setTime(QTime::currentTime());
    }
    programmatic_ = false;
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!programmatic_ && onChange) onChange();
    });
}

void DateTimePicker::SetDate(const QDate& value) {
    programmatic_ = true;
    setDate(value);
    programmatic_ = false;
}

void DateTimePicker::SetTime(const QTime& value) {
    programmatic_ = true;
    setTime(value);
    programmatic_ = false;
}

void DateTimePicker::SetMinDate(const QDate& value) {
    programmatic_ = true;
    setMinimumDate(value);
    programmatic_ = false;
}

void DateTimePicker::SetMaxDate(const QDate& value) {
    programmatic_ = true;
    setMaximumDate(value);
    programmatic_ = false;
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
    const int key = event->key();
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (calendarPopup() &&
        ((key == Qt::Key_Down && held == Qt::AltModifier) || (key == Qt::Key_F4 && held == Qt::NoModifier))) {
        DropDown();
        event->accept();
        return;
    }
    if (held == Qt::AltModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Alt makes the arrow a command, and no other takes it: it steps nothing.
        event->ignore();
        return;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        SelectSection(currentSectionIndex() + (key == Qt::Key_Left ? -1 : 1));
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    // The keys that dropped the calendar down close it up again, on the date the arrows moved to,
    // where the calendar took them as arrows (Alt+Down and Alt+Up moved a week) or not at all (F4).
    const QEvent::Type type = event->type();
    if (watched == calendarDays_ && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_F4 && held == Qt::NoModifier) ||
            ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && held == Qt::AltModifier)) {
            event->accept();
            if (type == QEvent::KeyPress) calendarWidget()->window()->close();
            return true;
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateTimePicker::DropDown() {
    // The edit has no call for it: it drops its calendar down at a press on its arrow (a read-only
    // one does not), found as the edit finds it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DateTimePicker::SelectSection(int index) {
    const int count = sectionCount();
    if (count < 2) {
        lineEdit()->selectAll();
        return;
    }
    // The edit's own walk between the parts selects a part whole (the parts may share a type, as
    // the weekday and the day do): start it beside the part.
    index = std::clamp(index, 0, count - 1);
    const bool forward = index > 0;
    setCurrentSectionIndex(forward ? index - 1 : index + 1);
    QDateTimeEdit::focusNextPrevChild(forward);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab leave the picker rather than walk its parts.
    return QWidget::focusNextPrevChild(next);
}

QDate DateTimePicker::Stepped(int steps) const {
    switch (currentSection()) {
        case DaySection:  // the day of the month and the weekday
            return date().addDays(steps);
        case MonthSection:
            return date().addMonths(steps);
        case YearSection:
            return date().addYears(steps);
        default:
            return date();
    }
}

void DateTimePicker::stepBy(int steps) {
    if (!(currentSection() & DateSections_Mask)) {
        QDateTimeEdit::stepBy(steps);
        return;
    }
    const int section = currentSectionIndex();
    setDate(std::clamp(Stepped(steps), minimumDate(), maximumDate()));
    SelectSection(section);
}

QAbstractSpinBox::StepEnabled DateTimePicker::stepEnabled() const {
    if (!(currentSection() & DateSections_Mask)) return QDateTimeEdit::stepEnabled();
    if (isReadOnly()) return StepNone;
    StepEnabled enabled = StepNone;
    if (date() < maximumDate()) enabled |= StepUpEnabled;
    if (date() > minimumDate()) enabled |= StepDownEnabled;
    return enabled;
}
