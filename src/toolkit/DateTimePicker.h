#pragma once
// Date or time picker with a minimum and a maximum. Its change event fires on the user's edits
// only, never when the program sets the value or the range. Its keys are those of a picker that
// shows its value in parts (day, month, year, weekday; hours, minutes, seconds): Tab and
// Shift+Tab leave it, Left and Right select the part before or after, and Up and Down step the
// date by one unit of the selected part (a day on the day and weekday parts, a month, a year)
// within the range; Alt+Down and F4 drop a date picker's calendar down, and the arrows with Alt
// step nothing. In the open calendar F4, Alt+Down and Alt+Up close it on the date the arrows moved
// to, as Return and Escape close it.
#include <QDateTimeEdit>
#include <functional>

class DateTimePicker : public QDateTimeEdit {
public:
    enum class Kind { Date, Time };
    explicit DateTimePicker(QWidget* parent = nullptr, const char* name = nullptr, Kind kind = Kind::Date);

    QDate Date() const { return date(); }
    void SetDate(const QDate& date);
    QTime Time() const { return time(); }
    void SetTime(const QTime& time);
    void SetMinDate(const QDate& date);
    void SetMaxDate(const QDate& date);

    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The date one unit of the selected part away; the date itself when the part is not a date's.
    QDate Stepped(int steps) const;
    // Drops the calendar down, as a click on the arrow does.
    void DropDown();
    // Selects the whole part at that index.
    void SelectSection(int index);

    bool programmatic_ = false;
    QObject* calendarDays_ = nullptr;  // the open calendar's days, which take its keys
};
