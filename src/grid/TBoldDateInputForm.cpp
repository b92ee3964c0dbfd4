/*
 * Offers a month calendar in which only dates added beforehand can be confirmed. A click runs
 * Recheck, which compares the calendar's date with boldDates_, sets valid_ and updates the label;
 * the OK action then enables itself from clicked_ and valid_. The same list answers the calendar's
 * question about which days to draw bold. Callers should add the dates before showing the dialog,
 * because adding one refreshes neither the calendar nor the label. With no dates added, OK stays
 * disabled.
 */
#include "grid/TBoldDateInputForm.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "grid/ControlTools.h"
#include "toolkit/Action.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/MonthCalendar.h"
#include "toolkit/QtText.h"

TBoldDateInputForm::TBoldDateInputForm(QWidget* owner, const std::string& caption, const std::string& title)
    : Form(owner), caption_(caption), title_(title) {
    setObjectName("BoldDateInputForm");
    setWindowTitle(QStringLiteral("Bold Date Selection"));
    setFont(QFont(QStringLiteral("Tahoma")));
    SetCentreOnOwner(true);
    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName("TitleLabel");
    calendar_ = new MonthCalendar(this, "BoldMonthCalendar");
    titleLabel_->setBuddy(calendar_);
    // Whether the chosen date is valid is heard as it shows.
    selectedDateLabel_ = new AlertLabel(this, "SelectedDateLabel");
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName("OKButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    okAction_ = new Action(this, "O&K");
    actions_.Add(okAction_);
    okAction_->setObjectName("OKAction");
    // Both flags are needed: the date shown on opening may be a valid one, yet the user has not
    // chosen it.
    okAction_->onUpdate = [this](Action& a) { a.SetEnabled(clicked_ && valid_); };
    BindButton(ok, mrOk, okAction_);
    BindButton(cancel, mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addWidget(calendar_);
    layout->addWidget(selectedDateLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Keeps the window at its layout's preferred size, so it follows the length of the title and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    calendar_->onGetMonthBoldInfo = [this](int year, int month) { return BoldDays(year, month); };
    calendar_->onClick = [this] {
        clicked_ = true;
        Recheck();
        // Stored even when the date is invalid; GetDate then returns it although OK is disabled.
        chosen_ = FromQDate(calendar_->Date());
        // Must come after Recheck, since the action's state depends on the new valid_.
        okAction_->Update();
    };
    onShow = [this] {
        setWindowTitle(ToQt(caption_));
        titleLabel_->setText(ToQt(title_));
        calendar_->RefreshBoldDays();
        Recheck();
        okAction_->Update();
    };
}

void TBoldDateInputForm::AddBoldDate(const FormDateTime& date) {
    // Passes on only year, month and day, so a time in the caller's value cannot make the
    // comparison in Recheck fail.
    boldDates_.push_back(FormDateTime::Date(date.year, date.month, date.day));
}

void TBoldDateInputForm::SetDateRange(const FormDateTime& first, const FormDateTime& last) {
    calendar_->SetDateRange(ToQDate(first), ToQDate(last));
}

// Called by the calendar for a month at a time. With 3 May, 17 May and 2 June of one year stored,
// asking for May of that year gives 3 and 17.
std::vector<int> TBoldDateInputForm::BoldDays(int year, int month) const {
    std::vector<int> days;
    for (const FormDateTime& d : boldDates_)
        if (d.year == year && d.month == month) days.push_back(d.day);
    return days;
}

// A date is valid when it is one of the bold dates, compared as dates.
void TBoldDateInputForm::Recheck() {
    const FormDateTime shown = FromQDate(calendar_->Date());
    valid_ = false;
    for (const FormDateTime& d : boldDates_) valid_ = valid_ || d == shown;
    RefreshLabel();
}

void TBoldDateInputForm::RefreshLabel() {
    const QString date = QLocale().toString(calendar_->Date(), QLocale::ShortFormat);
    selectedDateLabel_->SetText(
        (valid_ ? QStringLiteral("Selected Date: ") : QStringLiteral("Invalid Date: ")) + date);
    QPalette palette = selectedDateLabel_->palette();
    // The normal colour comes from the form, as the label's own palette may still hold the red of
    // an earlier invalid date.
    palette.setColor(QPalette::WindowText,
                     valid_ ? this->palette().color(QPalette::WindowText) : QColor(Qt::red));
    selectedDateLabel_->setPalette(palette);
}
