/*
 * Lets the user choose which fields to sort by, in which order and direction. lists_ holds the
 * state, and the two list boxes are redrawn from it: a button handler reads the selection, changes
 * lists_, calls Refill and then restores a current row. That order matters, because Refill clears
 * both boxes and their selection with them. OK copies the sort list into criteria_.
 */
#include "grid/TSortSelectionForm.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "toolkit/Action.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/DialogFocus.h"
#include "toolkit/ListBox.h"
#include "toolkit/QtText.h"

TSortSelectionForm::TSortSelectionForm(QWidget* owner, std::vector<SortSelectionData>& criteria,
                                       const std::vector<std::string>& titles)
    : Form(owner),
      criteria_(criteria),
      titles_(titles),
      srcList_(new ListBox(this, "SrcList", true)),
      dstList_(new CheckListBox(this, "DstCheckList")),
      buttons_(*this, [this] { return OKActionExecute(); }) {
    setObjectName("SortSelectionForm");
    setWindowTitle(QStringLiteral("Sort Selection Form"));
    SetCentreOnOwner(true);
    resize(571, 333);
    // Several rows can be moved between the lists at once; Up and Down work on one row and are
    // disabled while more are selected.
    srcList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dstList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* srcLabel = new QLabel(QStringLiteral("&Fields:"), this);
    srcLabel->setObjectName("SrcLabel");
    srcLabel->setBuddy(srcList_);
    auto* dstLabel = new QLabel(QStringLiteral("&Sort By Fields:"), this);
    dstLabel->setObjectName("DstLabel");
    dstLabel->setBuddy(dstList_);
    auto* note = new QLabel(QStringLiteral("Check item to set ascending sort"), this);
    note->setObjectName("NoteStaticText");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    // The controls in reading order, for Tab.
    std::vector<QWidget*> order{srcList_};
    auto* buttonColumn = new QVBoxLayout;
    const auto button = [&](const char* name, const char* actionName, const char* caption,
                            const char* purpose, auto run, std::function<bool()> enabled) {
        auto* action = new Action(this, caption);
        action->setObjectName(actionName);
        actions_.Add(action);
        // run and enabled are kept by value in the handlers, since these are called after the
        // constructor's locals are gone.
        action->onExecute = [run](Action&) { run(); };
        action->onUpdate = [enabled = std::move(enabled)](Action& a) { a.SetEnabled(enabled()); };
        auto* b = new QPushButton(ToQt(caption), this);
        b->setObjectName(name);
        // Said as what it does, not as its arrows.
        b->setAccessibleName(QString::fromLatin1(purpose));
        action->BindButton(b);
        buttonColumn->addWidget(b);
        order.push_back(b);
    };
    button(
        "IncludeBtn", "IncludeBtnAction", ">", "Sort by the field", [this] { IncludeBtnClick(); },
        [this] { return srcList_->Count() > 0 && GetFirstSelection(srcList_) >= 0; });
    button(
        "IncAllBtn", "IncAllBtnAction", ">>", "Sort by all fields", [this] { IncAllBtnClick(); },
        [this] { return srcList_->Count() > 0; });
    button(
        "ExcludeBtn", "ExcludeBtnAction", "<", "Do not sort by the field", [this] { ExcludeBtnClick(); },
        [this] { return dstList_->Count() > 0 && GetFirstSelection(dstList_) >= 0; });
    button(
        "ExAllBtn", "ExAllBtnAction", "<<", "Sort by no field", [this] { ExcAllBtnClick(); },
        [this] { return dstList_->Count() > 0; });
    buttonColumn->addStretch();

    // Tab reaches the sort list after the four buttons between the lists and before Up and Down.
    order.push_back(dstList_);
    auto* moveColumn = new QVBoxLayout;
    const auto moveButton = [&](const char* name, const char* actionName, const char* caption, int delta) {
        auto* action = new Action(this, caption);
        action->setObjectName(actionName);
        actions_.Add(action);
        action->onExecute = [this, delta](Action&) { MoveCurrent(delta); };
        action->onUpdate = [this, delta](Action& a) {
            const int current = dstList_->ItemIndex();
            // Up needs a row above and Down a row below. With three rows, Down is refused at row
            // 2, as 2 + 1 equals the count, and Up is refused at row 0.
            const bool free = delta < 0 ? current != 0 : current + 1 != dstList_->Count();
            a.SetEnabled(dstList_->Count() > 1 && HasSingleSelection() && free);
        };
        auto* b = new QPushButton(ToQt(caption), this);
        b->setObjectName(name);
        action->BindButton(b);
        moveColumn->addWidget(b);
        order.push_back(b);
    };
    moveButton("UpButton", "UpButtonAction", "&Up", -1);
    moveButton("DownButton", "DownButtonAction", "&Down", +1);
    moveColumn->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(srcLabel, 0, 0);
    layout->addWidget(dstLabel, 0, 2);
    layout->addWidget(srcList_, 1, 0);
    layout->addLayout(buttonColumn, 1, 1);
    layout->addWidget(dstList_, 1, 2);
    layout->addLayout(moveColumn, 1, 3);
    layout->addWidget(note, 2, 2);
    auto* okCancel = new QHBoxLayout;
    okCancel->addStretch();
    okCancel->addWidget(buttons_.OkButton());
    okCancel->addWidget(buttons_.CancelButton());
    layout->addLayout(okCancel, 3, 0, 1, 4);
    order.push_back(buttons_.OkButton());
    order.push_back(buttons_.CancelButton());
    DialogFocus::SetTabOrder(order);

    dstList_->onClickCheck = [this](int index) {
        // Rows and SortBy entries share their index because Refill adds them in the same order.
        // The bounds test keeps an index without an entry from reaching the vector.
        if (index >= 0 && index < static_cast<int>(lists_.SortBy().size()))
            lists_.SortBy()[static_cast<std::size_t>(index)].Ascending = dstList_->IsChecked(index);
        MarkChanged();
    };
    srcList_->onClick = [this] { srcList_->setToolTip(ToQt(srcList_->Item(srcList_->ItemIndex()))); };
    onShow = [this] { FormShow(); };
}

void TSortSelectionForm::FormShow() {
    lists_.Fill(criteria_, titles_);
    Refill();
    // Comes last, so filling the lists and setting the check marks does not count as a change by
    // the user.
    buttons_.SetChanged(false);
}

// Redraws both lists from lists_. Selections are lost here, so callers read what they need
// beforehand and set the current row afterwards.
void TSortSelectionForm::Refill() {
    srcList_->Clear();
    srcList_->AddItems(lists_.Fields());
    dstList_->Clear();
    std::vector<std::string> texts;
    for (const SortSelectionData& c : lists_.SortBy()) texts.push_back(c.Column);
    dstList_->AddItems(texts);
    // The rows have to exist before they can be checked, so this runs after AddItems. A check mark
    // stands for ascending.
    for (std::size_t i = 0; i < lists_.SortBy().size(); ++i)
        dstList_->SetChecked(static_cast<int>(i), lists_.SortBy()[i].Ascending);
    // The enabled states depend on row counts and selection, both of which have just changed.
    actions_.UpdateActions();
}

// Gives the lowest selected row, or -1 when none is selected. The handlers also use it as the
// place to return to after the redraw.
int TSortSelectionForm::GetFirstSelection(const ListBox* list) {
    for (int i = 0; i < list->Count(); ++i) {
        if (list->IsSelected(i)) return i;
    }
    return -1;
}

// One flag per row: rows 0 and 2 selected out of three give true, false, true. Take it before
// Refill, which empties the list.
std::vector<bool> TSortSelectionForm::Selection(const ListBox* list) {
    std::vector<bool> selected(static_cast<std::size_t>(list->Count()));
    for (int i = 0; i < list->Count(); ++i) selected[static_cast<std::size_t>(i)] = list->IsSelected(i);
    return selected;
}

// Call after Refill, as the index is limited to the rows left. If rows 3 and 4 of five were moved
// away, index 3 becomes min(3, 2) = 2, the new last row; an empty list gets -1. It also marks the
// dialog as changed, so the handlers using it need not.
void TSortSelectionForm::SetItem(ListBox* list, int index) {
    list->setFocus();
    list->SetItemIndex(list->Count() == 0 ? -1 : std::min(index, list->Count() - 1));
    MarkChanged();
}

bool TSortSelectionForm::HasSingleSelection() const {
    int selected = 0;
    for (int i = 0; i < dstList_->Count(); ++i) selected += dstList_->IsSelected(i) ? 1 : 0;
    // No selected row passes as well as one; only a multiple selection is refused.
    return selected <= 1;
}

void TSortSelectionForm::IncludeBtnClick() {
    const int first = GetFirstSelection(srcList_);
    if (first < 0) return;
    lists_.Include(Selection(srcList_));
    Refill();
    // Focus stays in the source list at the place the first moved row had, so the next field can
    // be included straight away.
    SetItem(srcList_, first);
}

void TSortSelectionForm::ExcludeBtnClick() {
    const int first = GetFirstSelection(dstList_);
    if (first < 0) return;
    // The mirror of IncludeBtnClick: the flags are taken from the sort list, and focus stays
    // there.
    lists_.Exclude(Selection(dstList_));
    Refill();
    SetItem(dstList_, first);
}

void TSortSelectionForm::IncAllBtnClick() {
    lists_.IncludeAll();
    Refill();
    // Unlike IncludeBtnClick, this puts the focus in the sort list, on its first row.
    SetItem(dstList_, 0);
}

void TSortSelectionForm::ExcAllBtnClick() {
    lists_.ExcludeAll();
    Refill();
    SetItem(srcList_, 0);
}

void TSortSelectionForm::MoveCurrent(int delta) {
    const int current = dstList_->ItemIndex();
    // Move answers with the row's new index; the same index means there is nothing to redraw.
    const int moved = lists_.Move(current, delta);
    if (moved != current) {
        Refill();
        // Refill dropped the current row, so it is set to the field's new place; pressing the
        // button again then moves the same field further.
        dstList_->SetItemIndex(moved);
    }
    MarkChanged();
}

// The check behind OK. It has no condition to refuse on, so it answers true and the dialog may
// close. Edits stay in lists_ until this point, which is why Cancel leaves criteria_ as it was.
bool TSortSelectionForm::OKActionExecute() {
    criteria_ = lists_.SortBy();
    return true;
}
