/*
 * Reads, checks and focuses form controls and sets up date pickers. For a field check the
 * control's text is read and trimmed, and an empty mandatory control is revealed, focused and
 * named in a message by its label. The same reveal and label steps serve error messages that the
 * caller brings along. The date-picker functions raise dates that are too early and lower maximums
 * that are too late before they hand them to the picker. No state is kept here; it all lives in
 * the controls passed in.
 */
#include "grid/ControlTools.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTime>
#include <algorithm>

#include "fields/WindowTools.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Edit.h"
#include "toolkit/ListBox.h"
#include "toolkit/QtText.h"

namespace {

// Bytes are compared as unsigned, so those of 128 and above, as in UTF-8 letters, are kept instead
// of counting as negative and being cut off.
std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// Any other kind of control reads as empty, which ReadControlText then treats as no value.
std::string ControlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return FromQt(edit->text());
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return FromQt(combo->currentText());
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return FromQt(memo->toPlainText());
    if (auto* label = qobject_cast<const QLabel*>(control)) return FromQt(label->text());
    return std::string();
}

bool IsTimePicker(const DateTimePicker* picker) {
    return !(picker->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

MDate Clamped(MDate date, bool lowerToLatest) {
    const MDate earliest = GetEarliestDate();
    if (date < earliest) return earliest;
    if (lowerToLatest && GetLatestDate() < date) return GetLatestDate();
    return date;
}

FormDateTime RaisedToEarliest(const FormDateTime& date) {
    const FormDateTime earliest = DateToDateTime(GetEarliestDate());
    return IsDateTimeLess(date, earliest) ? earliest : date;
}

// The new minimum is in place before the date, and the new maximum follows it; the callers have
// already adjusted all three values.
void ApplyRange(DateTimePicker* picker, const FormDateTime& minimum, const FormDateTime& maximum,
                const FormDateTime& date) {
    picker->SetMinDate(ToQDate(minimum));
    picker->SetTime(QTime(0, 0));
    picker->SetDate(ToQDate(date));
    picker->SetMaxDate(ToQDate(maximum));
}

}  // namespace

QPushButton* MakeActionButton(ActionList& actions, QWidget* parent, const std::string& caption,
                              const char* actionName, const char* buttonName, Action** action) {
    *action = actions.Make(parent, caption);
    (*action)->setObjectName(actionName);
    auto* button = new QPushButton(parent);
    button->setObjectName(buttonName);
    (*action)->BindButton(button);
    return button;
}

std::string StripLabelMarks(const std::string& text) {
    std::string stripped = text;
    const std::size_t at = stripped.find_first_of("&:");
    if (at != std::string::npos) stripped.erase(at, 1);
    return stripped;
}

std::string MakeNoValueMessage(const std::string& labelText) {
    return "No value specified for field " + StripLabelMarks(labelText);
}

std::string LabelText(const QLabel* label) {
    return label ? FromQt(label->text()) : std::string();
}

bool RevealControl(QWidget* control) {
    // An edit on a hidden tab page is not shown, so the walk climbs to the page, makes it current
    // and goes on to its parent, which then decides: disabled answers false, shown answers true.
    // Tab widgets nested further out are opened by the same climb.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->isEnabled()) return false;
        // isVisibleTo leaves the window's own visibility out of account, so that is asked
        // separately.
        const bool shown =
            w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window()) && w->window()->isVisible();
        if (shown) return true;
        if (w->isWindow()) return false;
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
        // grandparent; a stack used on its own is left as it is.
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
    }
    return false;
}

void FocusIfReachable(QWidget* control) {
    if (control && RevealControl(control)) control->setFocus();
}

int ReadControlText(std::string& text, QWidget* control, const QLabel* label, std::string& message,
                    bool mandatory) {
    message.clear();
    text = Trimmed(ControlText(control));
    if (!text.empty()) return 0;
    if (!mandatory) return 1;
    FocusIfReachable(control);
    message = MakeNoValueMessage(LabelText(label));
    return 2;
}

int SelectComboBoxItem(ComboBox* box, const std::string& text) {
    for (int i = 0; i < box->Count(); ++i) {
        if (box->Item(i) == text) {
            box->SetItemIndex(i);
            return i;
        }
    }
    return -1;
}

bool ListAgainInComboBox(ComboBox* box, const std::vector<std::string>& items) {
    std::vector<std::string> listed;
    for (int i = 0; i < box->Count(); ++i) listed.push_back(box->Item(i));
    std::vector<std::string> sorted = items;
    // Sorted copies are compared so that duplicates count: "A", "A", "B" differs from "A", "B".
    // When only the order differs, the box keeps its present order.
    std::sort(listed.begin(), listed.end());
    std::sort(sorted.begin(), sorted.end());
    if (listed == sorted) return true;
    // The chosen text must be read before Clear, since its index means nothing in the new list.
    const std::string chosen = box->ItemIndex() < 0 ? std::string() : box->Item(box->ItemIndex());
    box->Clear();
    box->AddItems(items);
    if (chosen.empty() || SelectComboBoxItem(box, chosen) >= 0) return true;
    box->SetItemIndex(-1);
    return false;
}

bool IsNothingSelected(const ComboBox* box) {
    const std::string item = box->ItemIndex() < 0 ? std::string() : box->Item(box->ItemIndex());
    return item.empty() || item == "<none>" || item == "<n/a>";
}

bool MoveCheckListItem(ListBox* box, int delta) {
    const int s = box->ItemIndex();
    const int count = box->Count();
    if (s < 0 || count < 2) return false;
    // With five items and the current one at 3, a delta of 3 gives 6, clamped to 4. At an end the
    // item is swapped with itself and the answer is still true.
    const int t = std::clamp(s + delta, 0, count - 1);
    auto* checks = dynamic_cast<CheckListBox*>(box);
    const std::string keptText = box->Item(t);
    box->SetItemText(t, box->Item(s));
    box->SetItemText(s, keptText);
    if (checks) {
        const CheckListBox::State keptState = checks->ItemState(t);
        checks->SetItemState(t, checks->ItemState(s));
        checks->SetItemState(s, keptState);
    }
    box->SetItemIndex(t);
    return true;
}

void MakePasswordEdit(Edit* edit) {
    edit->SetPassword(true);
    // 42 is the character code of '*'; the style sheet set here replaces any that the edit had of
    // its own.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

void ShowControlWithLabel(QWidget* control, QLabel* label, bool visible) {
    for (QWidget* w : {control, static_cast<QWidget*>(label)}) {
        if (!w) continue;
        w->setEnabled(false);
        w->setVisible(visible);
    }
}

void DisableMenuItem(QAction* item, bool visible) {
    if (auto* action = dynamic_cast<Action*>(item)) {
        action->SetEnabled(false);
        action->SetVisible(visible);
        return;
    }
    item->setEnabled(false);
    item->setVisible(visible);
}

// The text is added to what error already holds, so several fields can report into one string;
// each call may move the focus, and the last reachable control keeps it.
bool AppendFieldError(QWidget* control, const QLabel* label, std::string& error, const char* message) {
    if (!message || !*message) return false;
    FocusIfReachable(control);
    error += StripLabelMarks(LabelText(label)) + " - " + message;
    return true;
}

QDate ToQDate(const FormDateTime& date) {
    return QDate(date.year, date.month, date.day);
}

FormDateTime FromQDate(const QDate& date) {
    return FormDateTime::Date(date.year(), date.month(), date.day());
}

void SetDatePickerFromPoint(DateTimePicker* picker, MDate minimum, MDate maximum, MDateTimeTimePoint point) {
    if (IsTimePicker(picker)) {
        const FormDateTime t = DateTimePointToTime(point);
        picker->SetTime(QTime(t.hour, t.minute, t.second, t.millisecond));
        return;
    }
    minimum = Clamped(minimum, false);
    if (GetLatestDate() < maximum) maximum = GetLatestDate();
    MDate date(point);
    // For a point on 10 February and a minimum of 1 March this step is skipped, so the older date
    // is not measured against 1 March and the picker keeps the minimum it had.
    if (!(date < minimum)) picker->SetMinDate(ToQDate(DateToDateTime(minimum)));
    date = Clamped(date, false);
    picker->SetTime(QTime(0, 0));
    picker->SetDate(ToQDate(DateToDateTime(date)));
    picker->SetMaxDate(ToQDate(DateToDateTime(maximum)));
}

void SetDatePickerRange(DateTimePicker* picker, MDate minimum, MDate maximum, FormDateTime date) {
    minimum = Clamped(minimum, false);
    if (GetLatestDate() < maximum) maximum = GetLatestDate();
    ApplyRange(picker, DateToDateTime(minimum), DateToDateTime(maximum), RaisedToEarliest(date));
}

void SetDatePickerMaximum(DateTimePicker* picker, MDate maximum, FormDateTime minimum, FormDateTime date) {
    if (GetLatestDate() < maximum) maximum = GetLatestDate();
    ApplyRange(picker, RaisedToEarliest(minimum), DateToDateTime(maximum), RaisedToEarliest(date));
}
