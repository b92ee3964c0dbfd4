/*
 * Builds the editors for a filter condition once and then lends them out, one panel at a time, to
 * a host widget in the dialog. ShowConditionPanel first takes every panel back, then picks one
 * from the condition code and the delta and comparison flags and has Place move it into the host's
 * layout. Edits travel the other way: each control's callback calls Notify, which sends a message
 * to the window given at construction unless notifications are suspended. The panels keep their
 * contents while they move, because only their parent changes.
 */
#include "grid/TFilterToolsForm.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "grid/FilterEditor.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/DialogFocus.h"
#include "toolkit/Edit.h"
#include "toolkit/ListBox.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/QtText.h"
#include "toolkit/RadioGroup.h"

namespace {
// The parent owns the label, so callers need not keep the pointer. Only bold labels get their own
// font; the others go on following the font of the panel they stand in.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, bool bold = false) {
    auto* label = new QLabel(ToQt(text), parent);
    label->setObjectName(name);
    if (bold) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}
}  // namespace

// Creates the panels as children of this form, wires the callbacks and ends with every panel
// hidden. The callbacks capture this and read notify_ at the time of the edit, so suspending
// notifications works without unhooking them.
TFilterToolsForm::TFilterToolsForm(QWidget* owner, uint32_t notifyWindow)
    : Form(owner), notifyWindow_(notifyWindow) {
    setObjectName("FilterToolsForm");

    ValuePanel = new QWidget(this);
    ValuePanel->setObjectName("ValuePanel");
    ValueLabel = MakeLabel(ValuePanel, "ValueLabel", "&Value");
    ValueEdit = new Edit(ValuePanel, "ValueEdit");
    // The buddy makes the label's mnemonic, Alt+V, move the focus to the edit. ValueEdit must
    // therefore exist before this call.
    ValueLabel->setBuddy(ValueEdit);
    AcceptNullValueCheckBox = new CheckBox(ValuePanel, "AcceptNullValueCheckBox", "&Accept Null Value");
    mpSearchOperatorRadioGroup = new RadioGroup(ValuePanel, "mpSearchOperatorRadioGroup", "Search Operator");
    mpSearchOperatorRadioGroup->SetItems({"OR", "AND"});
    NoteStaticText1 = MakeLabel(ValuePanel, "NoteStaticText1", "Note:", true);
    NoteStaticText2 =
        MakeLabel(ValuePanel, "NoteStaticText2", "In order to specify multiple values to search", true);
    NoteStaticText3 = MakeLabel(ValuePanel, "NoteStaticText3", "separate each value by semicolon.", true);
    for (QLabel* note : {NoteStaticText1, NoteStaticText2, NoteStaticText3}) note->hide();
    auto* valueLayout = new QVBoxLayout(ValuePanel);
    // The element type is spelled out because the list mixes several widget classes, from which no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{ValueLabel, ValueEdit, AcceptNullValueCheckBox,
                                                      mpSearchOperatorRadioGroup, NoteStaticText1,
                                                      NoteStaticText2, NoteStaticText3})
        valueLayout->addWidget(w);
    valueLayout->addStretch();

    RangePanel = new QWidget(this);
    RangePanel->setObjectName("RangePanel");
    auto* minLabel = MakeLabel(RangePanel, "MinValueLabel", "Mi&n Value");
    MinValueEdit = new Edit(RangePanel, "MinValueEdit");
    minLabel->setBuddy(MinValueEdit);
    auto* maxLabel = MakeLabel(RangePanel, "MaxValueLabel", "Ma&x Value");
    MaxValueEdit = new Edit(RangePanel, "MaxValueEdit");
    maxLabel->setBuddy(MaxValueEdit);
    MinValueIncludedCheckBox = new CheckBox(RangePanel, "MinValueIncludedCheckBox", "&Min Included");
    MaxValueIncludedCheckBox = new CheckBox(RangePanel, "MaxValueIncludedCheckBox", "Max Inclu&ded");
    auto* rangeLayout = new QGridLayout(RangePanel);
    rangeLayout->addWidget(minLabel, 0, 0);
    rangeLayout->addWidget(MinValueEdit, 1, 0);
    rangeLayout->addWidget(MinValueIncludedCheckBox, 2, 0);
    rangeLayout->addWidget(maxLabel, 0, 1);
    rangeLayout->addWidget(MaxValueEdit, 1, 1);
    rangeLayout->addWidget(MaxValueIncludedCheckBox, 2, 1);
    // The empty row 3 takes the spare height, so the labels, edits and boxes in rows 0 to 2 stay
    // together at the top.
    rangeLayout->setRowStretch(3, 1);

    ValueCheckListBox = new CheckListBox(this, "ValueCheckListBox", true);
    ValueCheckListBox->setAccessibleName(QStringLiteral("Values"));

    IsLikeValuePanel = new QWidget(this);
    IsLikeValuePanel->setObjectName("IsLikeValuePanel");
    auto* likeLabel = MakeLabel(IsLikeValuePanel, "IsLikeValueLabel", "&Value");
    IsLikeValueEdit = new Edit(IsLikeValuePanel, "IsLikeValueEdit");
    likeLabel->setBuddy(IsLikeValueEdit);
    auto* likeLayout = new QGridLayout(IsLikeValuePanel);
    likeLayout->addWidget(likeLabel, 0, 0, 1, 2);
    likeLayout->addWidget(IsLikeValueEdit, 1, 0, 1, 2);
    likeLayout->addWidget(MakeLabel(IsLikeValuePanel, "IsLikeNote1", "Note:", true), 2, 0, 1, 2);
    likeLayout->addWidget(
        MakeLabel(IsLikeValuePanel, "IsLikeNote2", "The following mask specifiers are supported:", true), 3,
        0, 1, 2);
    // The first pair is the heading, the others a specifier and its meaning. The doubled backslash
    // is C++ escaping: the label shows \0, not \\0.
    static constexpr const char* kLegend[][2] = {{"Specifier", "Masks"},
                                                 {"\\0", "decimal digit character"},
                                                 {"\\9", "non decimal digit character"},
                                                 {"\\A or \\a", "alphabetic character"},
                                                 {"\\Z or \\z", "non alphabetic character"},
                                                 {"\\.", "any single character"},
                                                 {"\\*", "any characters (zero or many)"}};
    // Rows 0 to 3 hold the label, the edit and the two notes, so the legend starts at row 4. Its
    // seven pairs fill rows 4 to 10, and row is 11 after the loop, which is the empty row that
    // gets the stretch. The test row == 4 makes only the heading bold.
    int row = 4;
    for (const auto& line : kLegend) {
        likeLayout->addWidget(MakeLabel(IsLikeValuePanel, "", line[0], row == 4), row, 0);
        likeLayout->addWidget(MakeLabel(IsLikeValuePanel, "", line[1], row == 4), row, 1);
        ++row;
    }
    likeLayout->setRowStretch(row, 1);

    ColumnListBox = new ListBox(this, "ColumnListBox", true);
    ColumnListBox->setAccessibleName(QStringLiteral("Column to compare with"));

    ValueCheckListBox->onClickCheck = [this](int index) {
        // The checked line becomes the current one before the message goes out, so that the list's
        // selection and the reported index agree when the dialog handles it.
        ValueCheckListBox->SetItemIndex(index);
        Notify(FilterEditor::kValueChecked, index);
    };
    // These messages carry 0 because an edit's text or a box's state does not travel with them;
    // the receiver has to read it from the control. The two lists and the radio group send the
    // index instead.
    ValueEdit->onChange = [this] { Notify(FilterEditor::kValueChanged, 0); };
    MinValueEdit->onChange = [this] { Notify(FilterEditor::kMinValueChanged, 0); };
    MaxValueEdit->onChange = [this] { Notify(FilterEditor::kMaxValueChanged, 0); };
    MinValueIncludedCheckBox->onClick = [this] { Notify(FilterEditor::kMinIncludedChanged, 0); };
    MaxValueIncludedCheckBox->onClick = [this] { Notify(FilterEditor::kMaxIncludedChanged, 0); };
    IsLikeValueEdit->onChange = [this] { Notify(FilterEditor::kPatternChanged, 0); };
    AcceptNullValueCheckBox->onClick = [this] { Notify(FilterEditor::kAcceptNullChanged, 0); };
    ColumnListBox->onClick = [this] {
        Notify(FilterEditor::kCompareColumnChosen, ColumnListBox->ItemIndex());
    };
    mpSearchOperatorRadioGroup->onClick = [this] {
        Notify(FilterEditor::kSearchOperatorChanged, mpSearchOperatorRadioGroup->ItemIndex());
    };
    ReclaimPanels();
}

// An edit made while notifications are suspended is dropped, not queued: resuming does not report
// it later.
void TFilterToolsForm::Notify(uint32_t message, int32_t wParam) {
    if (notify_) MessageRouter::SendMessage(notifyWindow_, message, wParam, 0);
}

// Brings the form back to its starting state, with all five panels as its own hidden children.
// This matters for ownership too: Qt deletes children with their parent, so a panel standing in a
// host belongs to that host until it is reclaimed here.
void TFilterToolsForm::ReclaimPanels() {
    for (QWidget* panel : {ValuePanel, RangePanel, static_cast<QWidget*>(ValueCheckListBox), IsLikeValuePanel,
                           static_cast<QWidget*>(ColumnListBox)}) {
        // A panel that never left skips the reparenting but still needs the explicit hide, as on
        // the first call from the constructor.
        if (panel->parentWidget() != this) panel->setParent(this);
        panel->hide();
    }
}

// Expects a reclaimed panel, so that the host holds one editor at a time. The host's layout is
// made on first use, without margins, and used again for later panels.
void TFilterToolsForm::Place(QWidget* panel, QWidget* host) {
    panel->setParent(host);
    if (!host->layout()) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(panel);
    // Tab reaches the editor where its host stands, not after every other control of the dialog.
    DialogFocus::PlaceInTabOrder(host, panel);
    // Qt hides a widget whenever its parent changes, so the panel has to be shown again after the
    // move.
    panel->show();
}

// The comparison flag wins over the condition: with it set the code is not looked at, and even an
// unknown one gives true. The delta flag matters only for condition 2, where a single value
// replaces the check list. For example, condition 2 gives ValueCheckListBox, the same with delta
// gives ValuePanel, and condition 5 gives RangePanel either way.
bool TFilterToolsForm::ShowConditionPanel(int condition, QWidget* host, bool delta, bool comparison) {
    ReclaimPanels();
    if (comparison) {
        Place(ColumnListBox, host);
        return true;
    }
    ValueLabel->setText(condition == 6 ? QStringLiteral("&Value(s)") : QStringLiteral("&Value"));
    QWidget* panel = nullptr;
    switch (condition) {
        case 2:
            panel = delta ? ValuePanel : static_cast<QWidget*>(ValueCheckListBox);
            break;
        case 5:
            panel = RangePanel;
            break;
        case 7:
            panel = IsLikeValuePanel;
            break;
        case 0:
        case 1:
        case 3:
        case 4:
        case 6:
            panel = ValuePanel;
            // The five codes share ValuePanel, but only condition 6 takes several values, so the
            // null box, the semicolon notes and the OR/AND choice show for it alone.
            for (QWidget* w :
                 std::initializer_list<QWidget*>{AcceptNullValueCheckBox, NoteStaticText1, NoteStaticText2,
                                                 NoteStaticText3, mpSearchOperatorRadioGroup})
                w->setVisible(condition == 6);
            break;
        default:
            // The panels have already been taken back at this point, so an unknown code leaves the
            // host without an editor.
            return false;
    }
    Place(panel, host);
    return true;
}

// Forwards to FilterEditor, so that the mask rules stand in one place for both classes.
std::string TFilterToolsForm::CheckMaskText(const std::string& pattern) {
    return FilterEditor::CheckMaskText(pattern);
}
