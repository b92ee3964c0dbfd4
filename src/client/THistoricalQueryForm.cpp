/*
 * Lets the user choose a date range and, for a supervisor, a firm, and keeps them as text for the
 * window that opened the dialog. OnFormShow turns the preset criteria into picker limits and a
 * firm selection, and OKActionExecute writes the choices back into the same fields. CheckRange
 * compares the current choices and shows or hides the balloon; a changed end date waits for it
 * while a calendar is dropped down. The close query returns mayClose_ as the OK or Cancel action
 * left it.
 */
#include "client/THistoricalQueryForm.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <vector>

#include "client/HistoricalQuery.h"
#include "client/WarningBalloon.h"
#include "fields/WindowTools.h"
#include "grid/ControlTools.h"
#include "session/KVNEventManager.h"
#include "toolkit/Action.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

DateTimePicker* MakeDatePicker(QWidget* parent, const char* name) {
    auto* picker = new DateTimePicker(parent, name);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    return picker;
}

}  // namespace

THistoricalQueryForm::THistoricalQueryForm(QWidget* owner, KVNEventManager* session)
    : Form(owner), session_(session) {
    setObjectName("HistoricalQueryForm");
    setWindowTitle(QStringLiteral("Historical Query"));
    SetCentreOnOwner(true);

    SearchCriteriaGroupBox = new QGroupBox(QStringLiteral("Search Criteria"), this);
    SearchCriteriaGroupBox->setObjectName("SearchCriteriaGroupBox");
    StartDateLabel = new QLabel(QStringLiteral("Start Date"), SearchCriteriaGroupBox);
    StartDateLabel->setObjectName("StartDateLabel");
    StartDateTimePicker = MakeDatePicker(SearchCriteriaGroupBox, "StartDateTimePicker");
    EndDateLabel = new QLabel(QStringLiteral("End Date"), SearchCriteriaGroupBox);
    EndDateLabel->setObjectName("EndDateLabel");
    EndDateTimePicker = MakeDatePicker(SearchCriteriaGroupBox, "EndDateTimePicker");
    FirmIdLabel = new QLabel(QStringLiteral("Firm Name"), SearchCriteriaGroupBox);
    FirmIdLabel->setObjectName("FirmIdLabel");
    FirmIdComboBox =
        new ComboBox(SearchCriteriaGroupBox, "FirmIdComboBox", ComboBox::Style::DropDownList, true);
    StartDateLabel->setBuddy(StartDateTimePicker);
    EndDateLabel->setBuddy(EndDateTimePicker);
    FirmIdLabel->setBuddy(FirmIdComboBox);
    auto* criteria = new QGridLayout(SearchCriteriaGroupBox);
    criteria->addWidget(StartDateLabel, 0, 0);
    criteria->addWidget(StartDateTimePicker, 0, 1);
    criteria->addWidget(EndDateLabel, 1, 0);
    criteria->addWidget(EndDateTimePicker, 1, 1);
    criteria->addWidget(FirmIdLabel, 2, 0);
    criteria->addWidget(FirmIdComboBox, 2, 1);

    mpOkButton = new QPushButton(QStringLiteral("O&K"), this);
    mpOkButton->setObjectName("mpOkButton");
    mpCancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    mpCancelButton->setObjectName("mpCancelButton");
    OKAction = actions_.Make(this, "O&K");
    OKAction->setObjectName("OKAction");
    OKAction->onExecute = [this](Action&) { OKActionExecute(); };
    auto* cancelAction = actions_.Make(this, "&Cancel");
    cancelAction->onExecute = [this](Action&) { CancelButtonClick(); };
    BindButton(mpOkButton, mrOk, OKAction);
    BindButton(mpCancelButton, mrCancel, cancelAction);
    SetDefaultButton(mpOkButton);
    SetCancelButton(mpCancelButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(SearchCriteriaGroupBox, 0, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->addWidget(mpOkButton, 1, 1);
    layout->addWidget(mpCancelButton, 1, 2);
    // The dialog keeps to the size its contents ask for, so it follows when the firm row is
    // hidden, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    StartDateTimePicker->onChange = [this] { OnStartDateChange(); };
    EndDateTimePicker->onChange = [this] { OnEndDateChange(); };
    FirmIdComboBox->onChange = [this] { OnFirmNameChange(); };
    // The calendars' drop-down and close-up: their popups showing and hiding.
    StartDateTimePicker->calendarWidget()->installEventFilter(this);
    EndDateTimePicker->calendarWidget()->installEventFilter(this);

    onShow = [this] { OnFormShow(); };
    onCloseQuery = [this] { return FormCloseQuery(); };
    onClose = [this] { FormClose(); };
}

void THistoricalQueryForm::SetCriteria(const std::string& startDate, const std::string& endDate,
                                       const std::string& firm) {
    startDate_ = startDate;
    endDate_ = endDate;
    firmCode_ = firm;
}

void THistoricalQueryForm::OnFormShow() {
    SetDatePickerRange(StartDateTimePicker, MDate("19800101"), GetLatestDate(),
                       HistoricalQuery::ParseDateText(startDate_));
    // The end date's lower limit is the start date just set, so the start picker has to be filled
    // first.
    SetDatePickerMaximum(EndDateTimePicker, GetLatestDate(), FromQDate(StartDateTimePicker->Date()),
                         HistoricalQuery::ParseDateText(endDate_));
    // With 1 March 2024 as today, both pickers end at 29 February.
    const QDate yesterday = ToQDate(TodayAsDateTime()).addDays(-1);
    StartDateTimePicker->SetMaxDate(yesterday);
    EndDateTimePicker->SetMaxDate(yesterday);

    FirmIdComboBox->Clear();
    // A null session is treated like a user who is no supervisor: no firm is selected and the row
    // is hidden.
    if (session_ && session_->IsSupervisor()) {
        const std::vector<std::string> items = FirmItems();
        FirmIdComboBox->AddItems(items);
        // The list is built anew at each show, so the firm is looked up by its code and not by a
        // remembered position.
        FirmIdComboBox->SetItemIndex(HistoricalQuery::FindFirmItem(items, firmCode_));
    } else {
        FirmIdComboBox->SetItemIndex(-1);
        ShowControlWithLabel(FirmIdComboBox, FirmIdLabel, false);
    }

    // Made once and after the fields are filled: CheckRange returns while the pointer is null, so
    // changes raised by the first fill show no balloon.
    if (!balloon_) balloon_ = new WarningBalloon(this, kRangeWarning);
}

void THistoricalQueryForm::OnFormActivate() {
    CheckRange();
}

void THistoricalQueryForm::CheckRange() {
    if (!balloon_) return;
    rangeWarning_ = HistoricalQuery::IsRangeTooLong(
        FromQDate(StartDateTimePicker->Date()), FromQDate(EndDateTimePicker->Date()), FirmIdComboBox->Text());
    if (rangeWarning_) {
        // The balloon points at the middle of the button's right edge: on a button of 80 by 24
        // that is (80, 12), mapped to the screen.
        balloon_->ShowAt(mpOkButton->mapToGlobal(QPoint(mpOkButton->width(), mpOkButton->height() / 2)));
    } else {
        balloon_->hide();
    }
}

void THistoricalQueryForm::OnStartDateChange() {
    const QDate start = StartDateTimePicker->Date();
    // The order of the two calls keeps the end date inside its limits. Going from 5 to 10 March,
    // the date moves to 10 before the minimum follows; going back from 10 to 5, the minimum has to
    // drop first, as 5 lies below the old one. Both branches give the end date the new start's
    // value.
    if (start > EndDateTimePicker->minimumDate()) {
        EndDateTimePicker->SetDate(start);
        EndDateTimePicker->SetMinDate(start);
    } else {
        EndDateTimePicker->SetMinDate(start);
        EndDateTimePicker->SetDate(start);
    }
    EndDateTimePicker->setEnabled(true);
}

void THistoricalQueryForm::OnEndDateChange() {
    // While a calendar is open the date may still change; OnEndDateCloseCalendar makes up for the
    // skipped check.
    if (!calendarDropped_) CheckRange();
}

void THistoricalQueryForm::OnEndDateCloseCalendar() {
    calendarDropped_ = false;
    CheckRange();
}

void THistoricalQueryForm::OnDateTimePickerDropDown(DateTimePicker* picker) {
    calendarDropped_ = true;
    // No mark on today in the dropped calendar.
    QCalendarWidget* calendar = picker->calendarWidget();
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontUnderline(false);
    calendar->setDateTextFormat(ToQDate(TodayAsDateTime()), plain);
}

void THistoricalQueryForm::OnFirmNameChange() {
    CheckRange();
}

// Reads the session without testing it, so callers must make sure that it is not null.
std::vector<std::string> THistoricalQueryForm::FirmItems() const {
    std::vector<std::string> items{HistoricalQuery::kAllFirms};
    for (const std::string& name : session_->FirmNames) {
        // For "Alpha  " the last non-blank is at index 4, so 5 characters are kept; a name of
        // blanks only finds none and is left out.
        const auto last = name.find_last_not_of(' ');
        if (last != std::string::npos) items.push_back(name.substr(0, last + 1));
    }
    return items;
}

bool THistoricalQueryForm::ReadFirmsAgain() {
    // Without a ready supervisor session there is no list to compare with, and a firm row hidden
    // at show offers no choice; in both cases the close may go on.
    if (!session_ || !session_->IsReady() || !session_->IsSupervisor() || FirmIdComboBox->isHidden())
        return true;
    // Read before the list is filled again, because the box must name the firm even when the new
    // list lacks it.
    const std::string chosen = FirmIdComboBox->Text();
    if (ListAgainInComboBox(FirmIdComboBox, FirmItems())) return true;
    KVNEventManager::ShowRecordsGone(this, "Historical Query Validation", {chosen});
    return false;
}

void THistoricalQueryForm::OKActionExecute() {
    startDate_ = HistoricalQuery::DateText(FromQDate(StartDateTimePicker->Date()));
    endDate_ = HistoricalQuery::DateText(FromQDate(EndDateTimePicker->Date()));
    // The texts are YYYYMMDD, so comparing them as strings orders the dates: "20240229" is below
    // "20240301". Equal dates pass and give a range of one day.
    if (endDate_ >= startDate_) {
        mayClose_ = ReadFirmsAgain();
        firmCode_ = HistoricalQuery::FirmCode(FirmIdComboBox->Text());
        return;
    }
    // An earlier accepted OK may have left the flag true, so a refusal has to clear it.
    mayClose_ = false;
    errorText_ = "End date must be greater or equal to Start date";
    FocusIfReachable(EndDateTimePicker);
    Ui().MessageBox(this, errorText_, "Historical Query Validation", BoxIcon::Information,
                    BoxButtons::OkCancel);
}

void THistoricalQueryForm::CancelButtonClick() {
    mayClose_ = true;
}

bool THistoricalQueryForm::FormCloseQuery() {
    return mayClose_;
}

void THistoricalQueryForm::FormClose() {
    // The firm is taken from the list again at close, whereas the dates are written only by OK.
    firmCode_ = HistoricalQuery::FirmCode(FirmIdComboBox->Text());
    if (balloon_) balloon_->hide();
    rangeWarning_ = false;
}

bool THistoricalQueryForm::event(QEvent* event) {
    const bool handled = Form::event(event);
    // OnFormShow makes no range check of its own; activation does, so a long preset range gets its
    // warning once the window is up.
    if (event->type() == QEvent::WindowActivate) OnFormActivate();
    return handled;
}

// Only observes the two calendars: the result is the base class's, so no event is held back from
// them here.
bool THistoricalQueryForm::eventFilter(QObject* watched, QEvent* event) {
    const bool end = watched == EndDateTimePicker->calendarWidget();
    if (end || watched == StartDateTimePicker->calendarWidget()) {
        if (event->type() == QEvent::Show) {
            OnDateTimePickerDropDown(end ? EndDateTimePicker : StartDateTimePicker);
        } else if (event->type() == QEvent::Hide) {
            if (end) {
                OnEndDateCloseCalendar();
            } else {
                calendarDropped_ = false;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void THistoricalQueryForm::moveEvent(QMoveEvent* event) {
    // A move ends any mouse capture; nothing else happens.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    Form::moveEvent(event);
}
