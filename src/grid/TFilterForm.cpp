/*
 * Runs the dialog that edits a view's column filters and alerts. FormShow fills the controls from
 * the view and from the working copy held by editor_; after that, clicks on the form's own
 * controls change the copy directly, while edits in the borrowed value panels arrive as messages
 * and pass through HandleMessage. ShowColumnFilter is the way back, from the copy to the controls,
 * and silences their events while it runs. The view's filter conditions are replaced only in
 * OKActionExecute, once ValidateFilters has passed. The panels come from tools_, which may be
 * null, so each use of it is checked or follows such a check.
 */
#include "grid/TFilterForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "grid/ControlTools.h"
#include "grid/GridWork.h"
#include "grid/TFilterToolsForm.h"
#include "grid/TitleManager.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/Edit.h"
#include "toolkit/FileDialogSpec.h"
#include "toolkit/ListBox.h"
#include "toolkit/QtText.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/UiHost.h"

namespace {
// These are positions in the item list given to BoolOperatorsRadioGroup, counted from 0: "<" is 0,
// "=" is 2, "Between" is 5. The position is stored as the filter's Condition, so reordering the
// items would change the meaning of the filters.
constexpr int kEqualCondition = 2;
constexpr int kRangeCondition = 5;
constexpr int kHavingCondition = 6;
constexpr int kIsLikeCondition = 7;
// Compared with what GetColumnKind returns for a column, so these numbers have to agree with the
// view's.
constexpr int kTimeKind = 2;
constexpr int kDateTimeKind = 3;
constexpr int kEnumKind = 4;
constexpr int kSetKind = 7;

// Sets a box without running its click handler.
void SetQuietly(CheckBox* box, bool checked) {
    // blockSignals returns the previous state, and restoring that instead of false keeps a box
    // blocked if the caller had already blocked it.
    const bool blocked = box->blockSignals(true);
    box->SetChecked(checked);
    box->blockSignals(blocked);
}
}  // namespace

// Builds the controls first and connects the handlers at the end, so nothing set during
// construction reaches them. No filter is read into the controls here; that waits for FormShow.
TFilterForm::TFilterForm(QWidget* owner, bool alertsSupported, const TitleManager& titles,
                         InterfaceView& view)
    : Form(owner),
      view_(view),
      titles_(titles),
      alertsSupported_(alertsSupported),
      editor_(view),
      buttons_(*this, [this] { return OKActionExecute(); }) {
    setObjectName("FilterForm");
    setWindowTitle(QStringLiteral("Filter Definition Form"));
    SetCentreOnOwner(true);
    setFont(QFont(QStringLiteral("MS Sans Serif")));

    auto* columnsLabel = new QLabel(QStringLiteral("C&olumns"), this);
    ColumnCheckListBox = new CheckListBox(this, "ColumnCheckListBox", true);
    columnsLabel->setBuddy(ColumnCheckListBox);
    BoolOperatorsRadioGroup = new RadioGroup(this, "BoolOperatorsRadioGroup", "Filter Con&dition");
    BoolOperatorsRadioGroup->SetItems({"<", "<=", "=", ">=", ">", "Between", "Having", "Is Like"});
    // A screen reader says the operators in words, not as punctuation.
    static constexpr const char* kOperatorNames[] = {"less than", "less than or equal to", "equal to",
                                                     "greater than or equal to", "greater than"};
    // Only the first five items are symbols and get a spoken name. The names are matched by
    // position, so they have to follow the order of SetItems above.
    for (int i = 0; i < int(std::size(kOperatorNames)); ++i)
        BoolOperatorsRadioGroup->Button(i)->setAccessibleName(QString::fromLatin1(kOperatorNames[i]));
    NegationCheckBox = new CheckBox(this, "NegationCheckBox", "&Negation");
    CompareWithColumnValueCheckBox =
        new CheckBox(this, "CompareWithColumnValueCheckBox", "Compare with other colu&mn's value");
    DeltaNowMinusTimeValueCheckBox =
        new CheckBox(this, "DeltaNowMinusTimeValueCheckBox", "Use delta (now - column value) for comparison");
    FilterValuesPanel = new QWidget(this);
    FilterValuesPanel->setObjectName("FilterValuesPanel");
    FilterValuesPanel->setMinimumSize(300, 200);
    FilterNegationCheckBox = new CheckBox(this, "FilterNegationCheckBox", "&Filter Negation");

    AlertsGroupBox = new QGroupBox(QStringLiteral("Alerts"), this);
    AlertsGroupBox->setObjectName("AlertsGroupBox");
    EnableSoundAlertCheckBox = new CheckBox(AlertsGroupBox, "EnableSoundAlertCheckBox", "Enable Sound Alert");
    SoundFilenameLabel = new QLabel(QStringLiteral("Sound filename:"), AlertsGroupBox);
    SoundFilenameLabel->setObjectName("SoundFilenameLabel");
    SoundAlertFilenameEdit = new Edit(AlertsGroupBox, "SoundAlertFilenameEdit");
    // It holds a path, not a text: any character of a file name, in the file system's bytes.
    SoundAlertFilenameEdit->setValidator(nullptr);
    SoundFilenameLabel->setBuddy(SoundAlertFilenameEdit);
    ChooseSoundAlertFilenameButton = new QPushButton(QStringLiteral("..."), AlertsGroupBox);
    ChooseSoundAlertFilenameButton->setObjectName("ChooseSoundAlertFilenameButton");
    ChooseSoundAlertFilenameButton->setAccessibleName(QStringLiteral("Choose sound file"));
    EnablePopupAlertCheckbox = new CheckBox(AlertsGroupBox, "EnablePopupAlertCheckbox", "Enable Popup Alert");
    WarningMessageLabel = new QLabel(QStringLiteral("Warning Message:"), AlertsGroupBox);
    WarningMessageLabel->setObjectName("WarningMessageLabel");
    PopupAlertMessageEdit = new Edit(AlertsGroupBox, "PopupAlertMessageEdit");
    WarningMessageLabel->setBuddy(PopupAlertMessageEdit);
    auto* alertsLayout = new QGridLayout(AlertsGroupBox);
    alertsLayout->addWidget(EnableSoundAlertCheckBox, 0, 0, 1, 3);
    alertsLayout->addWidget(SoundFilenameLabel, 1, 0);
    alertsLayout->addWidget(SoundAlertFilenameEdit, 1, 1);
    alertsLayout->addWidget(ChooseSoundAlertFilenameButton, 1, 2);
    alertsLayout->addWidget(EnablePopupAlertCheckbox, 2, 0, 1, 3);
    alertsLayout->addWidget(WarningMessageLabel, 3, 0);
    alertsLayout->addWidget(PopupAlertMessageEdit, 3, 1, 1, 2);

    ClearAllFiltersButton = new QPushButton(QStringLiteral("Cl&ear All"), this);
    ClearAllFiltersButton->setObjectName("ClearAllFiltersButton");
    filterNegationAction_ = new Action(this, "&Filter Negation");
    filterNegationAction_->setObjectName("FilterNegationAction");
    actions_.Add(filterNegationAction_);
    // Negating the whole filter needs at least one column filter. OKActionExecute applies the same
    // condition when it stores the flag.
    filterNegationAction_->onUpdate = [this](Action& a) { a.SetEnabled(!editor_.Copy().empty()); };
    filterNegationAction_->onExecute = [this](Action&) { SetModified(); };
    filterNegationAction_->BindButton(FilterNegationCheckBox);
    clearAllAction_ = new Action(this, "Cl&ear All");
    clearAllAction_->setObjectName("ClearAllFiltersAction");
    actions_.Add(clearAllAction_);
    // Looks at the check marks and not at the editor's copy, and stops at the first checked
    // column. Code that changes the marks calls UpdateActions afterwards so that the button
    // follows.
    clearAllAction_->onUpdate = [this](Action& a) {
        bool any = false;
        for (int i = 0; i < ColumnCheckListBox->Count() && !any; ++i) any = ColumnCheckListBox->IsChecked(i);
        a.SetEnabled(any);
    };
    clearAllAction_->onExecute = [this](Action&) { ClearAllFiltersActionExecute(); };
    clearAllAction_->BindButton(ClearAllFiltersButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(columnsLabel, 0, 0);
    layout->addWidget(ColumnCheckListBox, 1, 0, 5, 1);
    // The condition and how it compares, in one column between the columns and the values: read
    // (and reached by Tab) whole before the values.
    auto* condition = new QVBoxLayout;
    condition->addWidget(BoolOperatorsRadioGroup);
    condition->addWidget(NegationCheckBox);
    condition->addWidget(CompareWithColumnValueCheckBox);
    condition->addWidget(DeltaNowMinusTimeValueCheckBox);
    condition->addStretch();
    layout->addLayout(condition, 1, 1, 5, 1);
    layout->addWidget(FilterValuesPanel, 1, 2, 5, 1);
    layout->addWidget(FilterNegationCheckBox, 6, 0, 1, 3);
    layout->addWidget(AlertsGroupBox, 7, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ClearAllFiltersButton);
    bottom->addStretch();
    bottom->addWidget(buttons_.OkButton());
    bottom->addWidget(buttons_.CancelButton());
    layout->addLayout(bottom, 8, 0, 1, 3);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(2, 1);
    resize(739, 474);

    ColumnCheckListBox->onClick = [this] { ColumnCheckListBoxClick(); };
    ColumnCheckListBox->onClickCheck = [this](int index) { ColumnCheckListBoxClickCheck(index); };
    BoolOperatorsRadioGroup->onClick = [this] { BoolOperatorsRadioGroupClick(); };
    connect(NegationCheckBox, &QAbstractButton::clicked, this, [this] { NegationCheckBoxClick(); });
    connect(CompareWithColumnValueCheckBox, &QAbstractButton::clicked, this,
            [this] { CompareWithColumnValueCheckBoxClick(); });
    connect(DeltaNowMinusTimeValueCheckBox, &QAbstractButton::clicked, this,
            [this] { DeltaNowMinusTimeValueCheckBoxClick(); });
    connect(EnableSoundAlertCheckBox, &QAbstractButton::clicked, this,
            [this] { EnableSoundAlertCheckBoxClick(); });
    connect(EnablePopupAlertCheckbox, &QAbstractButton::clicked, this,
            [this] { EnablePopupAlertCheckboxClick(); });
    connect(ChooseSoundAlertFilenameButton, &QAbstractButton::clicked, this,
            [this] { ChooseSoundAlertFilenameButtonClick(); });
    SoundAlertFilenameEdit->onChange = [this] { SetModified(); };
    PopupAlertMessageEdit->onChange = [this] { SetModified(); };
    // The close query keeps the selected column for the next opening.
    onCloseQuery = [this, mayClose = onCloseQuery] {
        // The row is kept in the view's first filter entry, so with no filters there is nowhere to
        // remember it. The handler that was installed before this one is captured as mayClose and
        // still decides whether the form closes.
        FilterData& filters = view_.GetFilter();
        if (!filters.empty()) filters.front().DialogColumnItem = ColumnCheckListBox->ItemIndex();
        return mayClose();
    };
    onMessage = [this](uint32_t message, int32_t wParam, int32_t) { return HandleMessage(message, wParam); };
    onShow = [this] { FormShow(); };
}

// This body runs before Qt deletes the form's child widgets, so a panel placed in
// FilterValuesPanel is handed back in time and is not destroyed along with it.
TFilterForm::~TFilterForm() {
    // The editor panels belong to the tools form.
    if (tools_) tools_->ReclaimPanels();
}

// The list holds user titles while the filters are keyed by column name, so the title is
// translated back. With no row selected the result is an empty name.
std::string TFilterForm::SelectedName() const {
    const int index = ColumnCheckListBox->ItemIndex();
    return index < 0 ? std::string() : titles_.FindColumnByTitle(ColumnCheckListBox->Item(index));
}

// Reverse of SelectedName: returns the row whose title belongs to the column name, or -1 if the
// column is not listed.
int TFilterForm::FindEntry(const std::string& name) const {
    for (int i = 0; i < ColumnCheckListBox->Count(); ++i) {
        if (titles_.FindColumnByTitle(ColumnCheckListBox->Item(i)) == name) return i;
    }
    return -1;
}

void TFilterForm::FormShow() {
    // The remembered row is taken out at the start and applied at the end, when the list has been
    // filled and events are on. -1 stands for nothing remembered.
    const FilterData& current = view_.GetFilter();
    const int remembered = current.empty() ? -1 : current.front().DialogColumnItem;
    view_.ClearColumnValueCache();
    std::vector<std::string> entries;
    for (const std::string& name : view_.GetTitleList()) {
        // A column without a user title cannot be shown or found again by title, so it is left out
        // of the list.
        std::string title = titles_.GetUserTitle(name);
        if (!title.empty()) entries.push_back(std::move(title));
    }
    ColumnCheckListBox->Clear();
    ColumnCheckListBox->AddItems(entries);
    editor_.TakeDeltaValues();
    for (int i = 0; i < ColumnCheckListBox->Count(); ++i) {
        const std::string entry = ColumnCheckListBox->Item(i);
        // A row is checked if any filter in the copy belongs to a column with this title, so
        // several filters on one column still give one check mark.
        const bool filtered =
            std::any_of(editor_.Copy().begin(), editor_.Copy().end(),
                        [&](const ColumnFilter& f) { return titles_.GetUserTitle(f.ColumnName) == entry; });
        if (filtered) ColumnCheckListBox->SetChecked(i, true);
    }
    SetQuietly(FilterNegationCheckBox, view_.GetFilterNegation());
    DeltaNowMinusTimeValueCheckBox->setEnabled(false);
    EnableSoundAlertCheckBox->SetChecked(editor_.Copy().SoundAlertEnabled);
    EnablePopupAlertCheckbox->SetChecked(editor_.Copy().PopupAlertEnabled);
    SoundAlertFilenameEdit->SetPath(editor_.Copy().SoundAlertFilename);
    PopupAlertMessageEdit->SetText(editor_.Copy().PopupAlertMessage);
    // Calling the click handlers directly brings the edits and labels into line with the boxes
    // just set. They also clear the text of an alert that is off.
    if (alertsSupported_) {
        EnableSoundAlertCheckBoxClick();
        EnablePopupAlertCheckboxClick();
    } else {
        HideAlertControls();
    }
    // The condition controls start disabled because no column is selected yet. ShowColumnFilter
    // enables them when a checked column is shown.
    BoolOperatorsRadioGroup->setEnabled(false);
    NegationCheckBox->setEnabled(false);
    CompareWithColumnValueCheckBox->setEnabled(false);
    eventsEnabled_ = true;
    // The row is a position and not a name, and the list may have become shorter since it was
    // stored. With 5 columns a remembered 4 is used and a remembered 5 is ignored.
    if (remembered >= 0 && remembered < ColumnCheckListBox->Count()) {
        ColumnCheckListBox->SetItemIndex(remembered);
        ColumnCheckListBoxClick();
    }
    // Must come after the filling above, because the alert handlers call SetModified even when the
    // user has changed nothing.
    buttons_.SetChanged(false);
    actions_.UpdateActions();
}

// Receives the edits made in the value panels. The message says which control changed; for texts
// and check boxes the new content is read from the control itself, and wParam matters only as a
// row or item number. The edit is applied to the selected column, and the form counts as modified
// only if ApplyEdit reports a change.
int32_t TFilterForm::HandleMessage(uint32_t message, int32_t wParam) {
    // The range test relies on kValueChecked being the lowest and kSearchOperatorChanged the
    // highest of the editor's message numbers. A new message has to lie between them or it is
    // dropped here.
    if (message < FilterEditor::kValueChecked || message > FilterEditor::kSearchOperatorChanged || !tools_)
        return 0;
    FilterEditor::EditValue value;
    switch (message) {
        case FilterEditor::kValueChecked:
            value.text = tools_->ValueCheckListBox->Item(wParam);
            value.checked = tools_->ValueCheckListBox->IsChecked(wParam);
            break;
        case FilterEditor::kValueChanged:
            value.text = tools_->ValueEdit->Text();
            break;
        case FilterEditor::kMinValueChanged:
            value.text = tools_->MinValueEdit->Text();
            break;
        case FilterEditor::kMaxValueChanged:
            value.text = tools_->MaxValueEdit->Text();
            break;
        case FilterEditor::kMinIncludedChanged:
            value.checked = tools_->MinValueIncludedCheckBox->Checked();
            break;
        case FilterEditor::kMaxIncludedChanged:
            value.checked = tools_->MaxValueIncludedCheckBox->Checked();
            break;
        case FilterEditor::kPatternChanged:
            value.text = tools_->IsLikeValueEdit->Text();
            break;
        case FilterEditor::kAcceptNullChanged:
            value.checked = tools_->AcceptNullValueCheckBox->Checked();
            break;
        case FilterEditor::kCompareColumnChosen:
            // The list shows titles but the filter stores the column name, so the text is
            // translated before it goes to the editor.
            value.text = titles_.FindColumnByTitle(tools_->ColumnListBox->Item(wParam));
            break;
        default:
            value.item = wParam;
            break;
    }
    if (editor_.ApplyEdit(SelectedName(), message, value)) SetModified();
    return 0;
}

void TFilterForm::ColumnCheckListBoxClick() {
    const int index = ColumnCheckListBox->ItemIndex();
    // An unchecked column has no filter to edit, so selecting it empties and disables the
    // condition controls.
    if (index < 0 || !ColumnCheckListBox->IsChecked(index))
        ResetConditionControls();
    else
        ShowColumnFilter(SelectedName());
}

void TFilterForm::ColumnCheckListBoxClickCheck(int index) {
    // A box can be clicked on a row that is not selected. Without this, checking row 4 while row 1
    // is selected would make SelectedName return row 1's column, and the filter would be added to
    // the wrong one.
    ColumnCheckListBox->SetItemIndex(index);
    const std::string name = SelectedName();
    if (ColumnCheckListBox->IsChecked(index)) {
        editor_.AddColumn(name);
        ShowColumnFilter(name);
    } else {
        editor_.RemoveColumn(name);
        ResetConditionControls();
    }
    SetModified();
    actions_.UpdateActions();
}

// Brings the condition controls and the value panel into line with the column's entry in the
// editor's copy. Handlers call it after changing the entry, so it must not cause edits of its own:
// eventsEnabled_ covers the form's controls and the notification suspension covers the panel.
void TFilterForm::ShowColumnFilter(const std::string& name) {
    const ColumnFilter* found = editor_.Find(name);
    // Works on its own copy of the entry, so the values shown stay stable even though
    // FillValueList lets the editor change the entry meanwhile. A column without an entry is shown
    // with the default filter.
    const ColumnFilter filter = found ? *found : ColumnFilter();
    BoolOperatorsRadioGroup->setEnabled(true);
    NegationCheckBox->setEnabled(true);
    CompareWithColumnValueCheckBox->setEnabled(true);
    // While this is false the handlers of the operators, the negation and the column comparison
    // return at once, so setting the controls does not write back into the filter.
    eventsEnabled_ = false;
    BoolOperatorsRadioGroup->SetItemIndex(filter.Condition);
    SetQuietly(NegationCheckBox, filter.Negation);
    SetQuietly(CompareWithColumnValueCheckBox, filter.CompareColumn);
    eventsEnabled_ = true;
    if (!tools_) return;
    // Filling the panel would otherwise look like typing and come back through HandleMessage.
    // There is no return between here and ResumeNotifications, and a new one would leave the panel
    // silent.
    tools_->SuspendNotifications();
    tools_->ShowConditionPanel(filter.Condition, FilterValuesPanel, filter.UseDeltaTime,
                               filter.CompareColumn);
    const int kind = view_.GetColumnKind(filter.Column);
    if (filter.CompareColumn) {
        SetQuietly(DeltaNowMinusTimeValueCheckBox, false);
        DeltaNowMinusTimeValueCheckBox->setEnabled(false);
        ListBox* list = tools_->ColumnListBox;
        list->Clear();
        // Enum and set columns are offered only themselves for comparison. Other kinds get every
        // column of the same kind, and kind 0 leaves the list empty.
        if (kind == kEnumKind || kind == kSetKind) {
            list->AddItem(filter.ColumnName);
        } else if (kind != 0) {
            std::vector<std::string> titles;
            const std::vector<std::string>& names = view_.GetTitleList();
            for (std::size_t field = 0; field < names.size(); ++field) {
                // The position in the title list doubles as the field number that GetColumnKind
                // takes. For names A, B, C of kinds 3, 1, 3 and a filter on A, the titles of A and
                // C are listed.
                if (view_.GetColumnKind(static_cast<int>(field)) == kind)
                    titles.push_back(titles_.GetUserTitle(names[field]));
            }
            list->AddItems(titles);
        }
        // Selects the stored comparison column by name, since the list may order its rows
        // differently. If it is not listed, no row is selected here.
        for (int i = 0; i < list->Count(); ++i) {
            if (titles_.FindColumnByTitle(list->Item(i)) == filter.CompareColumnName) {
                list->SetItemIndex(i);
                break;
            }
        }
    } else {
        tools_->ColumnListBox->SetItemIndex(-1);
        // A difference from the current time makes sense only for time and date-time columns; the
        // box stays disabled for the rest.
        DeltaNowMinusTimeValueCheckBox->setEnabled(kind == kTimeKind || kind == kDateTimeKind);
        SetQuietly(DeltaNowMinusTimeValueCheckBox, filter.UseDeltaTime);
        // Reads the box that was set on the line before, so the two must stay in this order.
        SetDeltaItems(DeltaNowMinusTimeValueCheckBox->Checked());
        switch (filter.Condition) {
            case kEqualCondition:
                // With a time difference "=" compares against one typed value; otherwise the user
                // ticks values in a list of those found in the column.
                if (filter.UseDeltaTime) {
                    tools_->ValueEdit->SetText(filter.Value);
                    tools_->AcceptNullValueCheckBox->hide();
                    tools_->AcceptNullValueCheckBox->SetChecked(false);
                } else {
                    FillValueList(name);
                }
                break;
            case kRangeCondition:
                tools_->MinValueEdit->SetText(filter.MinValue);
                tools_->MaxValueEdit->SetText(filter.MaxValue);
                tools_->MinValueIncludedCheckBox->SetChecked(filter.MinIncluded);
                tools_->MaxValueIncludedCheckBox->SetChecked(filter.MaxIncluded);
                break;
            case kIsLikeCondition:
                tools_->IsLikeValueEdit->SetText(filter.Value);
                break;
            // The four inequalities share the single-value editor with "Having", so they also load
            // the empty-value box and the any/all choice. MatchAny selects item 0, otherwise item
            // 1.
            case 0:
            case 1:
            case 3:
            case 4:
            case kHavingCondition:
                tools_->ValueEdit->SetText(filter.Value);
                tools_->AcceptNullValueCheckBox->show();
                tools_->AcceptNullValueCheckBox->SetChecked(filter.MatchEmpty);
                tools_->mpSearchOperatorRadioGroup->SetItemIndex(filter.MatchAny ? 0 : 1);
                break;
            default:
                ResetConditionControls();
                break;
        }
    }
    tools_->ResumeNotifications();
}

// A time difference rules out "Having", "Is Like" and comparison with another column. Passing
// false gives back the two operators but not the comparison box, which the caller has to enable
// itself.
void TFilterForm::SetDeltaItems(bool delta) {
    BoolOperatorsRadioGroup->SetItemEnabled(kHavingCondition, !delta);
    BoolOperatorsRadioGroup->SetItemEnabled(kIsLikeCondition, !delta);
    if (delta) {
        SetQuietly(CompareWithColumnValueCheckBox, false);
        CompareWithColumnValueCheckBox->setEnabled(false);
    }
}

// Fills the tick list with the column's values, loading them into the view's WorkFilter only when
// no values are there yet, and then ticks those the filter already holds.
void TFilterForm::FillValueList(const std::string& name) {
    CheckListBox* list = tools_->ValueCheckListBox;
    list->Clear();
    const FilterData& cache = view_.WorkFilter;
    const auto ofColumn = [&](const ColumnFilter& f) { return f.ColumnName == name; };
    const auto first = std::find_if(cache.begin(), cache.end(), ofColumn);
    if (first == cache.end() || first->Values.empty()) {
        // The busy cursor and the work object last until the end of this block, so they cover just
        // the loading.
        BusyCursor busy;
        GridWork work(this, "Column Values", name);
        view_.CacheColumnValues(name);
    }
    // Searched again because loading may have changed the container and made the first iterator
    // invalid. It goes from the end so that the latest entry wins: with an empty entry for the
    // column followed by a loaded one, a search from the front would find the empty one.
    const auto newest = std::find_if(cache.rbegin(), cache.rend(), ofColumn);
    if (newest == cache.rend()) return;
    // Runs before the filter is looked up, so the ticks below are set from what remains in the
    // entry.
    editor_.DropMissingValues(name, newest->Values);
    list->AddItems(newest->Values);
    const ColumnFilter* filter = editor_.Find(name);
    if (!filter || filter->Values.empty()) return;
    // Rows are matched by text because the list need not keep the order of Values. The set avoids
    // scanning the filter's values once for every row.
    const std::unordered_set<std::string> checked(filter->Values.begin(), filter->Values.end());
    for (int i = 0; i < list->Count(); ++i) {
        if (checked.count(list->Item(i))) list->SetChecked(i, true);
    }
}

void TFilterForm::ResetConditionControls() {
    // The flag is saved and restored instead of being set to true, so a caller that has switched
    // events off gets them back still off.
    const bool events = eventsEnabled_;
    eventsEnabled_ = false;
    BoolOperatorsRadioGroup->SetItemIndex(-1);
    BoolOperatorsRadioGroup->setEnabled(false);
    for (CheckBox* box : {NegationCheckBox, CompareWithColumnValueCheckBox, DeltaNowMinusTimeValueCheckBox}) {
        SetQuietly(box, false);
        box->setEnabled(false);
    }
    // Hands the value panels back to the tools form, so no editor stays on screen without a filter
    // behind it.
    if (tools_) tools_->ReclaimPanels();
    eventsEnabled_ = events;
}

// Stores the chosen operator and then loads the matching panel. ShowConditionPanel returning
// false, or no tools form, means there is no panel to edit with, and the controls are reset.
void TFilterForm::BoolOperatorsRadioGroupClick() {
    if (!eventsEnabled_) return;
    const std::string name = SelectedName();
    ColumnFilter* filter = editor_.Find(name);
    if (!filter) return;
    // Stored before the panel is shown because ShowColumnFilter reads the condition back from the
    // editor's entry.
    filter->Condition = BoolOperatorsRadioGroup->ItemIndex();
    if (tools_ && tools_->ShowConditionPanel(filter->Condition, FilterValuesPanel, filter->UseDeltaTime,
                                             filter->CompareColumn))
        ShowColumnFilter(name);
    else
        ResetConditionControls();
    SetModified();
}

void TFilterForm::NegationCheckBoxClick() {
    if (!eventsEnabled_) return;
    if (ColumnFilter* filter = editor_.Find(SelectedName())) filter->Negation = NegationCheckBox->Checked();
    SetModified();
}

void TFilterForm::CompareWithColumnValueCheckBoxClick() {
    if (!eventsEnabled_) return;
    const std::string name = SelectedName();
    ColumnFilter* filter = editor_.Find(name);
    if (!filter) return;
    // Operands entered for one way of comparing do not fit the other, so they are dropped whenever
    // the box changes. The new state of the box is stored after the reset.
    filter->ResetValues();
    filter->CompareColumn = CompareWithColumnValueCheckBox->Checked();
    if (!tools_ ||
        !tools_->ShowConditionPanel(filter->Condition, FilterValuesPanel,
                                    DeltaNowMinusTimeValueCheckBox->Checked(), filter->CompareColumn))
        ResetConditionControls();
    SetQuietly(DeltaNowMinusTimeValueCheckBox, false);
    DeltaNowMinusTimeValueCheckBox->setEnabled(!filter->CompareColumn);
    ShowColumnFilter(name);
}

// Switches between comparing the column's value and comparing its distance from now. It does not
// test eventsEnabled_; code that changes this box uses SetQuietly instead.
void TFilterForm::DeltaNowMinusTimeValueCheckBoxClick() {
    const std::string name = SelectedName();
    ColumnFilter* filter = editor_.Find(name);
    if (!filter) return;
    const bool delta = DeltaNowMinusTimeValueCheckBox->Checked();
    filter->UseDeltaTime = delta;
    SetModified();
    if (delta) {
        // Only empty operands get the default. With Value "5" and both limits empty, "5" is kept
        // and the two limits are filled.
        for (std::string* operand : {&filter->Value, &filter->MinValue, &filter->MaxValue}) {
            if (operand->empty()) *operand = FilterEditor::kDeltaDefault;
        }
    } else {
        // SetDeltaItems(false) leaves the comparison box disabled, so it is enabled again here.
        CompareWithColumnValueCheckBox->setEnabled(true);
        SetQuietly(CompareWithColumnValueCheckBox, false);
    }
    SetDeltaItems(delta);
    // Runs last, so that the panel shows the operands just filled in and the editor that suits the
    // new mode.
    ShowColumnFilter(name);
}

// Also called by FormShow to set the initial state. Switching the alert off discards the file
// name, so switching it on again starts with an empty edit.
void TFilterForm::EnableSoundAlertCheckBoxClick() {
    SetModified();
    const bool on = EnableSoundAlertCheckBox->Checked();
    if (!on) SoundAlertFilenameEdit->SetText({});
    for (QWidget* w : std::initializer_list<QWidget*>{SoundFilenameLabel, SoundAlertFilenameEdit,
                                                      ChooseSoundAlertFilenameButton})
        w->setEnabled(on);
}

// Works as the sound alert's handler does: the message text is lost when the alert is switched
// off.
void TFilterForm::EnablePopupAlertCheckboxClick() {
    SetModified();
    const bool on = EnablePopupAlertCheckbox->Checked();
    if (!on) PopupAlertMessageEdit->SetText({});
    WarningMessageLabel->setEnabled(on);
    PopupAlertMessageEdit->setEnabled(on);
}

void TFilterForm::ChooseSoundAlertFilenameButtonClick() {
    FileDialogSpec spec;
    spec.title = "Alert Sound File";
    spec.filter = "Alert Sound Files (*.wav)|*.wav";
    spec.defaultExt = "wav";
    spec.initialDir = PathFromQt(QCoreApplication::applicationDirPath());
    spec.mustExist = true;
    std::string path;
    // A cancelled dialog returns here and leaves the current file and the modified state alone.
    if (!Ui().OpenFile(this, spec, path)) return;
    editor_.Copy().SoundAlertEnabled = !path.empty();
    SoundAlertFilenameEdit->SetPath(path);
    SetModified();
}

void TFilterForm::HideAlertControls() {
    // Measured before anything is hidden, because the layout leaves hidden widgets out of its
    // size. With a height of 474 and hints of 20 and 130, the form shrinks to 324, or to its
    // minimum height if that is larger.
    const int shrink =
        DeltaNowMinusTimeValueCheckBox->sizeHint().height() + AlertsGroupBox->sizeHint().height();
    const int before = std::max(height(), minimumSizeHint().height());
    DeltaNowMinusTimeValueCheckBox->setEnabled(false);
    DeltaNowMinusTimeValueCheckBox->hide();
    AlertsGroupBox->setEnabled(false);
    AlertsGroupBox->hide();
    // Makes the layout recalculate at once; otherwise the minimum height read on the next line
    // could still include the hidden controls.
    layout()->activate();
    resize(width(), std::max(before - shrink, minimumSizeHint().height()));
}

// Sets the boxes quietly, so their click handlers do not run and the dependent controls have to be
// disabled and emptied here.
void TFilterForm::ClearAlertControls() {
    SetQuietly(EnableSoundAlertCheckBox, false);
    SetQuietly(EnablePopupAlertCheckbox, false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{SoundFilenameLabel, WarningMessageLabel, SoundAlertFilenameEdit,
                                         PopupAlertMessageEdit, ChooseSoundAlertFilenameButton})
        w->setEnabled(false);
    SoundAlertFilenameEdit->SetText({});
    PopupAlertMessageEdit->SetText({});
}

void TFilterForm::ClearAllFiltersActionExecute() {
    // The copy is emptied in one step, and the loop below only removes the check marks that no
    // longer have a filter behind them.
    editor_.ClearAll();
    for (int i = 0; i < ColumnCheckListBox->Count(); ++i) ColumnCheckListBox->SetChecked(i, false);
    SetQuietly(FilterNegationCheckBox, false);
    ResetConditionControls();
    ClearAlertControls();
    SetModified();
    actions_.UpdateActions();
}

// Moves the focus to the control that a validation fault names. Targets inside the value panels
// exist only with the tools form, and None leaves the focus where it is.
void TFilterForm::Focus(FilterEditor::Focus focus) {
    switch (focus) {
        case FilterEditor::Focus::ColumnList:
            FocusIfReachable(ColumnCheckListBox);
            break;
        case FilterEditor::Focus::PopupMessage:
            FocusIfReachable(PopupAlertMessageEdit);
            break;
        case FilterEditor::Focus::SoundFile:
            FocusIfReachable(SoundAlertFilenameEdit);
            break;
        case FilterEditor::Focus::CompareList:
            if (tools_) tools_->ColumnListBox->setFocus();
            break;
        case FilterEditor::Focus::Condition:
            BoolOperatorsRadioGroup->setFocus();
            break;
        case FilterEditor::Focus::MinValue:
            if (tools_) tools_->MinValueEdit->setFocus();
            break;
        case FilterEditor::Focus::Pattern:
            if (tools_) tools_->IsLikeValueEdit->setFocus();
            break;
        case FilterEditor::Focus::Value:
            if (tools_) tools_->ValueEdit->setFocus();
            break;
        case FilterEditor::Focus::None:
            break;
    }
}

bool TFilterForm::ValidateFilters() {
    // The alert settings are passed from the controls, because typing in the alert edits only
    // marks the form as modified and does not update the copy.
    const FilterEditor::Fault fault =
        editor_.ValidateFilters({EnablePopupAlertCheckbox->Checked(), PopupAlertMessageEdit->Text(),
                                 EnableSoundAlertCheckBox->Checked(), SoundAlertFilenameEdit->Path()});
    if (!fault.failed) return true;
    // A fault without a message fails silently: the condition controls are reset and no box
    // appears.
    if (fault.message.empty()) {
        ResetConditionControls();
        return false;
    }
    // The column at fault is selected and its panel loaded before the message appears, so the user
    // sees what is meant and the control that Focus goes to is in place.
    if (!fault.columnName.empty()) {
        ColumnCheckListBox->SetItemIndex(FindEntry(fault.columnName));
        ShowColumnFilter(fault.columnName);
    }
    Ui().MessageBox(this, fault.message, "Invalid Filter Data", BoxIcon::Error, BoxButtons::Ok);
    // Comes after the message box, which takes the focus while it is open.
    Focus(fault.focus);
    return false;
}

bool TFilterForm::OKActionExecute() {
    // Nothing in the view has been changed at this point, so a failed validation leaves its
    // filters as they were.
    if (!ValidateFilters()) return false;
    // The negation is stored as false when no column filter is left, even if the box is still
    // checked.
    view_.SetFilterNegation(!editor_.Copy().empty() && FilterNegationCheckBox->Checked());
    view_.GetFilter() = editor_.Copy();
    return true;
}
