/*
 * Edits a set of times of day as six-digit texts. The Add actions feed times through Add, and the
 * Remove actions take them out of working_; both ways end in Changed, which refreshes OK and the
 * actions. The list box only mirrors working_, so each edit has to update the two together. The
 * window's own set is replaced in one assignment, after the user confirms.
 */
#include "grid/TScheduleCSVExportForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <string>

#include "grid/CSVExportManager.h"
#include "toolkit/Action.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/DialogFocus.h"
#include "toolkit/ListBox.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"
#include "toolkit/UpDownEdit.h"

namespace {

// Fixed width with leading zeros makes text order equal time order: five past nine is "090500",
// which sorts before "143000". The set's order and the start and end comparison depend on this.
std::string ScheduleTimeText(const QTime& time) {
    return FromQt(time.toString(QStringLiteral("HHmmss")));
}

QLabel* Bold(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

TScheduleCSVExportForm::TScheduleCSVExportForm(QWidget* owner, const std::string& windowTitle,
                                               std::set<std::string>& schedule)
    : Form(owner),
      schedule_(schedule),
      working_(schedule),
      windowTitle_(windowTitle),
      buttons_(*this, [this] {
          // Until this box is answered with OK the edits exist only in working_, so any other
          // answer leaves the window's schedule as it was and refuses the close.
          const int answer =
              Ui().MessageBox(this,
                              "You are about to change the schedule definition\n\nPress OK button to proceed "
                              "with the modification.",
                              "CSV Schedule Modification", BoxIcon::Information, BoxButtons::OkCancel);
          if (answer != mrOk) return false;
          schedule_ = working_;
          return true;
      }) {
    setObjectName("ScheduleCSVExportForm");
    setWindowTitle(QStringLiteral("Schedule CSV Export Form"));
    SetCentreOnOwner(true);
    // The single and multiple schedules on the left, the list of schedules on the right: each
    // side read whole, Tab going through the left one first.
    auto* layout = new QGridLayout;
    auto* listSide = new QGridLayout;
    // Only this layout is given the form as its parent, since a widget has one top-level layout;
    // the two grids become its children.
    auto* sides = new QHBoxLayout(this);
    sides->addLayout(layout);
    sides->addLayout(listSide);
    const auto label = [this](const char* caption, const char* name, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(name);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    // The action pointer is taken by reference, so the call fills the member (addSingle_, remove_
    // and so on), while the returned button is left for the caller to place.
    const auto button = [this](Action*& action, const char* name, const char* caption,
                               const char* buttonName) {
        action = actions_.Make(this, caption);
        action->setObjectName(name);
        auto* b = new QPushButton(this);
        b->setObjectName(buttonName);
        action->BindButton(b);
        return b;
    };
    singleTime_ = new DateTimePicker(this, "SingleTimePicker", DateTimePicker::Kind::Time);
    startTime_ = new DateTimePicker(this, "StartAtTimePicker", DateTimePicker::Kind::Time);
    endTime_ = new DateTimePicker(this, "EndAtTimePicker", DateTimePicker::Kind::Time);
    startIncluded_ = new CheckBox(this, "StartIncludedCheckBox", "Start Incl&uded");
    endIncluded_ = new CheckBox(this, "EndIncludedCheckBox", "End &Included");
    frequency_ = new UpDownEdit(this, "FrequencyEdit");
    unit_ = new ComboBox(this, "FrequencyUnitComboBox", ComboBox::Style::DropDownList, true);
    unit_->setAccessibleName(QStringLiteral("Repeat unit"));
    list_ = new ListBox(this, "ScheduleListBox", true);
    layout->addWidget(Bold(label("Single Schedule", "SingleScheduleLabel", nullptr)), 0, 0, 1, 2);
    layout->addWidget(label("&Time", "SingleTimeLabel", singleTime_), 1, 0);
    layout->addWidget(singleTime_, 1, 1);
    QPushButton* addSingle = button(addSingle_, "AddSingleScheduleAction", "&Add", "AddSingleScheduleButton");
    addSingle->setAccessibleName(QStringLiteral("Add single schedule"));
    layout->addWidget(addSingle, 1, 2);
    layout->addWidget(Bold(label("Multiple Schedules", "MultipleSchedulesLabel", nullptr)), 2, 0, 1, 2);
    layout->addWidget(label("Starti&ng Time", "StartAtLabel", startTime_), 3, 0);
    layout->addWidget(startTime_, 3, 1);
    layout->addWidget(startIncluded_, 3, 2);
    layout->addWidget(label("&EndingTime", "EndAtLabel", endTime_), 4, 0);
    layout->addWidget(endTime_, 4, 1);
    layout->addWidget(endIncluded_, 4, 2);
    layout->addWidget(label("Repeat e&very", "FrequencyLabel", frequency_), 5, 0);
    layout->addWidget(frequency_, 5, 1);
    layout->addWidget(unit_, 5, 2);
    QPushButton* addMultiple =
        button(addMultiple_, "AddMultipleSchedulesAction", "A&dd", "AddMultipleSchedulesButton");
    addMultiple->setAccessibleName(QStringLiteral("Add multiple schedules"));
    layout->addWidget(addMultiple, 6, 2);
    layout->setRowStretch(7, 1);
    listSide->addWidget(label("&Schedules", "ScheduleLabel", list_), 0, 0);
    listSide->addWidget(list_, 1, 0, 1, 2);
    QPushButton* removeOne = button(remove_, "RemoveScheduleAction", "&Remove", "RemoveScheduleButton");
    QPushButton* removeAll =
        button(removeAll_, "RemoveAllSchedulesAction", "Re&move All", "RemoveAllSchedulesButton");
    listSide->addWidget(removeOne, 2, 0);
    listSide->addWidget(removeAll, 2, 1);
    listSide->addWidget(buttons_.OkButton(), 3, 0);
    listSide->addWidget(buttons_.CancelButton(), 3, 1);
    DialogFocus::SetTabOrder({singleTime_, addSingle, startTime_, startIncluded_, endTime_, endIncluded_,
                              frequency_, unit_, addMultiple, list_, removeOne, removeAll,
                              buttons_.OkButton(), buttons_.CancelButton()});
    // Holds only until the form is shown, when UpdateFrequencyRange moves the position to 1.
    frequency_->SetText("0");

    // A new unit changes the allowed range, so the step typed for the old unit is dropped and
    // starts again at 1.
    unit_->onChange = [this] { UpdateFrequencyRange(); };
    connect(frequency_, &QAbstractSpinBox::editingFinished, this, [this] { FrequencyEditExit(); });
    addSingle_->onExecute = [this](Action&) { Add(ScheduleTimeText(singleTime_->Time())); };
    addMultiple_->onExecute = [this](Action&) {
        const std::string start = ScheduleTimeText(startTime_->Time());
        const std::string end = ScheduleTimeText(endTime_->Time());
        // A text comparison is enough because both are "HHmmss". Equal times are refused, and so
        // is a range across midnight such as "220000" to "020000".
        if (start >= end) {
            Ui().MessageBox(this, "Ending time cannot be the same or prior to starting time",
                            "Time Range Validation Error", BoxIcon::Error, BoxButtons::Ok);
            return;
        }
        const std::string unit = unit_->Text();
        // A step typed outside the unit's range is refused: the spin's last position would stand
        // in for it unseen.
        bool number = false;
        // An empty text or "1.5" leaves number false. With "hour" chosen the range is 1 to 12, so
        // 13 is refused here as well.
        const int typed = ToQt(frequency_->Text()).trimmed().toInt(&number);
        if (!number || typed < frequency_->Minimum() || typed > frequency_->Maximum()) {
            Ui().MessageBox(this,
                            "Repeat every " + frequency_->Text() + " " + unit +
                                " cannot be used: the repetition must be a whole number from " +
                                std::to_string(frequency_->Minimum()) + " to " +
                                std::to_string(frequency_->Maximum()) + ".",
                            "Time Range Validation Error", BoxIcon::Error, BoxButtons::Ok);
            frequency_->setFocus();
            return;
        }
        // The series step is in seconds: 15 with "minute" gives 15 * 60 = 900, and 2 with "hour"
        // gives 7200. Any unit other than these two counts as seconds.
        const int scale = unit == "hour" ? 3600 : unit == "minute" ? 60 : 1;
        for (const std::string& time :
             CSVExportManager::Series(start, end, frequency_->Position() * scale, startIncluded_->Checked(),
                                      endIncluded_->Checked()))
            Add(time);
    };
    // Remove is enabled by the list's current row, so the actions are refreshed whenever a row is
    // clicked.
    list_->onClick = [this] { actions_.UpdateActions(); };
    remove_->onUpdate = [this](Action& a) { a.SetEnabled(list_->ItemIndex() >= 0); };
    remove_->onExecute = [this](Action&) {
        const int index = list_->ItemIndex();
        // Erases by the row's text and not by its number, so the list's order need not match the
        // set's. Nothing is redrawn or marked when no row is current or the text is not in the
        // set.
        if (index < 0 || working_.erase(list_->Item(index)) == 0) return;
        list_->Clear();
        for (const std::string& time : working_) list_->AddItem(time);
        // Keeps the current row near the removed one: removing row 2 of three leaves two rows, so
        // min(2, 1) picks row 1. Removing the sole row gives -1, no current row, which disables
        // Remove.
        list_->SetItemIndex(std::min(index, list_->Count() - 1));
        Changed();
    };
    removeAll_->onUpdate = [this](Action& a) { a.SetEnabled(!working_.empty()); };
    removeAll_->onExecute = [this](Action&) {
        working_.clear();
        list_->Clear();
        Changed();
    };
    onShow = [this] {
        // One reading serves all three pickers. Start and end are therefore equal at first, and
        // adding a series is refused until one of them is changed.
        const QTime now = QTime::currentTime();
        for (DateTimePicker* picker : {singleTime_, startTime_, endTime_}) picker->SetTime(now);
        unit_->Clear();
        for (const char* unit : {"second", "minute", "hour"}) unit_->AddItem(unit);
        unit_->SetText("hour");
        // Called after the unit text is set, because the range is chosen from that text.
        UpdateFrequencyRange();
        list_->Clear();
        // Lists the copy taken in the constructor; the window's schedule is not read again when
        // the form is shown.
        for (const std::string& time : working_) list_->AddItem(time);
        setWindowTitle(QStringLiteral("Schedule CSV Export Form - ") + ToQt(windowTitle_));
        // Comes after the controls are filled, so setting up the form does not count as a change.
        buttons_.SetChanged(false);
        actions_.UpdateActions();
    };
}

// Compares texts and not numbers, so "05" at position 5 is rewritten as "5".
void TScheduleCSVExportForm::FrequencyEditExit() {
    const std::string position = std::to_string(frequency_->Position());
    if (frequency_->Text() != position) frequency_->SetText(position);
}

// The longest step is 12 hours (43200 seconds), 120 minutes (7200) or 120 seconds, depending on
// the unit. The range is set before the position, so that 1 is placed within the new limits.
void TScheduleCSVExportForm::UpdateFrequencyRange() {
    frequency_->SetRange(1, unit_->Text() == "hour" ? 12 : 120);
    frequency_->SetPosition(1);
}

void TScheduleCSVExportForm::Add(const std::string& time) {
    // insert reports false for a time already present; the list then gets no second row and the
    // dialog is not marked as changed.
    if (!working_.insert(time).second) return;
    list_->AddItem(time);
    Changed();
}

// Call after each edit of working_. changed_ is not set back here, so adding a time and removing
// it again still counts as a change. An empty set turns OK off, even when the change was removing
// the last time.
void TScheduleCSVExportForm::Changed() {
    changed_ = true;
    buttons_.SetChanged(!working_.empty());
    actions_.UpdateActions();
}
