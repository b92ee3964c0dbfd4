/*
 * Shows a list of choices with check marks and, on OK, replaces chosen_ with the checked items.
 * FormShow loads the list and counts the checks; after that, single clicks and the two buttons
 * that set or clear everything keep checkedCount_ in step. The buttons' enabled state rests on
 * that count, so code that changes a check must also update it and then call SetChanged. Cancel
 * leaves chosen_ as it was.
 */
#include "grid/TCheckListSingleSelectionForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "grid/ControlTools.h"
#include "toolkit/Action.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/QtText.h"

TCheckListSingleSelectionForm::TCheckListSingleSelectionForm(QWidget* owner, bool viewOnly,
                                                             const std::string& title,
                                                             std::vector<std::string>& chosen,
                                                             const std::vector<std::string>& choices)
    : Form(owner),
      chosen_(chosen),
      choices_(choices),
      title_(title),
      viewOnly_(viewOnly),
      buttons_(*this, [this] {
          OKActionExecute();
          return true;
      }) {
    setObjectName("CheckListSingleSelectionForm");
    setWindowTitle(QStringLiteral("List Single Selection Form"));
    SetCentreOnOwner(true);
    SetResizable(true);
    sourceLabel_ = new QLabel(this);
    sourceLabel_->setObjectName("SourceListLabel");
    list_ = new CheckListBox(this, "SourceCheckListBox", true);
    sourceLabel_->setBuddy(list_);
    QPushButton* checkAllButton =
        MakeActionButton(actions_, this, "&All", "CheckAllAction", "CheckAllButton", &checkAll_);
    QPushButton* resetButton =
        MakeActionButton(actions_, this, "&Reset", "ResetAction", "ResetButton", &reset_);
    auto* layout = new QGridLayout(this);
    layout->addWidget(sourceLabel_, 0, 0, 1, 4);
    layout->addWidget(list_, 1, 0, 1, 4);
    layout->addWidget(checkAllButton, 2, 0);
    layout->addWidget(resetButton, 2, 1);
    layout->addWidget(buttons_.OkButton(), 2, 2);
    layout->addWidget(buttons_.CancelButton(), 2, 3);
    resize(313, 329);

    // Disabled once everything is checked, and for an empty list too, since 0 < 0 is false.
    checkAll_->onUpdate = [this](Action& a) { a.SetEnabled(!viewOnly_ && checkedCount_ < list_->Count()); };
    checkAll_->onExecute = [this](Action&) { SetAll(true); };
    reset_->onUpdate = [this](Action& a) { a.SetEnabled(!viewOnly_ && checkedCount_ > 0); };
    reset_->onExecute = [this](Action&) { SetAll(false); };
    list_->onClickCheck = [this](int index) { SourceCheckListBoxClickCheck(index); };
    onShow = [this] { FormShow(); };
}

void TCheckListSingleSelectionForm::FormShow() {
    // The size at the moment of showing becomes the smallest the user can shrink the window to.
    setMinimumSize(size());
    list_->Clear();
    list_->AddItems(choices_);
    // Counting starts afresh because the list is refilled at every show. Entries of chosen_ that
    // match no choice are skipped and not counted.
    checkedCount_ = 0;
    for (int i = 0; i < list_->Count(); ++i) {
        if (std::find(chosen_.begin(), chosen_.end(), list_->Item(i)) == chosen_.end()) continue;
        list_->SetChecked(i, true);
        ++checkedCount_;
    }
    // A view-only list shows its checks but takes no toggle.
    list_->setEnabled(!viewOnly_);
    setWindowTitle(ToQt(title_ + (viewOnly_ ? " - View Form" : " - Selection Form")));
    sourceLabel_->setText(ToQt(title_));
    // A view-only form has OK enabled from the start, as no change could ever enable it; otherwise
    // OK waits for the first change.
    buttons_.SetChanged(viewOnly_);
    actions_.UpdateActions();
}

void TCheckListSingleSelectionForm::SourceCheckListBoxClickCheck(int index) {
    // Reads the state after the toggle: a box that is now checked adds one, a cleared one takes
    // one away.
    checkedCount_ += list_->IsChecked(index) ? 1 : -1;
    SetChanged();
}

void TCheckListSingleSelectionForm::SetAll(bool checked) {
    for (int i = 0; i < list_->Count(); ++i) list_->SetChecked(i, checked);
    // Set outright, not adjusted, so it is right whatever mixture of checks there was before.
    checkedCount_ = checked ? list_->Count() : 0;
    SetChanged();
}

void TCheckListSingleSelectionForm::SetChanged() {
    buttons_.SetChanged(true);
    actions_.UpdateActions();
}

void TCheckListSingleSelectionForm::OKActionExecute() {
    // The result follows the list's order, not the earlier order of chosen_. With choices A, B, C
    // and chosen_ holding C, A, X, pressing OK without touching A, B or C's checks would give A,
    // C: X has no row and drops out.
    chosen_.clear();
    for (int i = 0; i < list_->Count(); ++i)
        if (list_->IsChecked(i)) chosen_.push_back(list_->Item(i));
}
