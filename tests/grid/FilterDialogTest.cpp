// The filter dialog, its condition editors and the working copy's rules, on windows over real
// views.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "DialogControls.h"
#include "GridWindowFixture.h"
#include "core/BaseIniFile.h"
#include "fields/MInterface.h"
#include "grid/FilterEditor.h"
#include "grid/TFilterForm.h"
#include "grid/TFilterToolsForm.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ListClicks.h"
#include "guisupport/ScriptedUi.h"
#include "store/FilterData.h"
#include "toolkit/Action.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/Edit.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/RadioGroup.h"

namespace {

// Sets the three fields given and leaves the rest at their defaults, so a test switches on by hand
// whatever else it needs. The condition number is the one the dialog's radio buttons use: 2 is
// "=", 5 is Between, 6 is Having and 7 is Is Like.
ColumnFilter Condition(const char* name, int condition, const char* value = "") {
    ColumnFilter f;
    f.ColumnName = name;
    f.Condition = condition;
    f.Value = value;
    return f;
}

TEST(FilterEditorTest, MaskSpecifiers) {
    // In C++ source each backslash is doubled, so "\\\\\\x" is the text \\\x: an escaped
    // backslash, then the bad specifier \x. In "\\\\q\\b" the q follows an escaped backslash and
    // is plain text, which leaves \b as the fault. A single backslash at the very end, as in the
    // first case, passes.
    const std::pair<const char*, const char*> cases[] = {
        {"abc\\", ""},
        {"\\0\\9\\A\\a\\Z\\z\\.\\*\\\\", ""},
        {"a\\x", "'\\x' is not a valid mask specifier."},
        {"\\\\\\x", "'\\x' is not a valid mask specifier."},
        {"\\\\q\\b", "'\\b' is not a valid mask specifier."},
    };
    for (const auto& [pattern, message] : cases)
        EXPECT_EQ(TFilterToolsForm::CheckMaskText(pattern), message) << pattern;
}

TEST(FilterEditorTest, HavingValuesAreNormalised) {
    // A ';' that stands only at the end is removed, so "word;" becomes "word" and ";" becomes
    // empty. With a ';' anywhere earlier the text is a list and must end in one: "a;b" gains it,
    // "a;b;" stays as it is, and ";a" becomes ";a;".
    const std::pair<const char*, const char*> cases[] = {
        {"a;b", "a;b;"}, {"word;", "word"}, {";", ""}, {"plain", "plain"}, {"a;b;", "a;b;"}, {";a", ";a;"},
    };
    for (const auto& [value, normal] : cases)
        EXPECT_EQ(FilterEditor::NormaliseHaving(value), normal) << value;
}

// Gives the editor a bare view with no window: lots 1 to 3, named N1 to N3, with amounts 10, 20
// and 30. Columns are Id at field 0 and Amount at field 2.
class FilterEditorViewTest : public ::testing::Test {
protected:
    FilterEditorViewTest() {
        for (int id = 1; id <= 3; ++id) {
            const Lot lot(id, ("N" + std::to_string(id)).c_str(), id * 10);
            lots.UpdateRow(&lot);
        }
    }
    // Runs one condition through a fresh editor. The view's set is replaced before the editor is
    // built, because the editor validates the copy it takes of that set; the order must stay so.
    // Calls in one test do not affect each other, since the set is cleared each time.
    FilterEditor::Fault Check(const ColumnFilter& condition, const FilterEditor::AlertInput& alerts = {}) {
        lots.GetFilter().clear();
        lots.GetFilter().push_back(condition);
        FilterEditor editor(lots);
        return editor.ValidateFilters(alerts);
    }
    LotView lots;
};

// Each row of the table breaks one rule and expects the message, the control to focus and the
// column that the dialog needs to lead the user back to the fault.
TEST_F(FilterEditorViewTest, EachFaultHasItsMessageAndItsControl) {
    using Focus = FilterEditor::Focus;
    ColumnFilter compareNone = Condition("Amount", 0);
    compareNone.CompareColumn = true;
    ColumnFilter compareUnknown = compareNone;  // a name that an edited file left behind
    compareUnknown.CompareColumnName = "Nope";
    // The compared column is a known one here, so validation gets past the column check and
    // reaches the operator: a range (5) cannot be combined with a comparison.
    ColumnFilter compareRange = compareNone;
    compareRange.CompareColumnName = "Id";
    compareRange.Condition = 5;
    // Only the maximum is filled in, which is enough to refuse the range as incomplete before
    // either text is checked as a number.
    ColumnFilter noMin = Condition("Amount", 5);
    noMin.MaxValue = "5";
    // Both ends are filled in, so the numeric check runs and refuses the "x" of the maximum. The
    // expected focus for a range is still the minimum edit.
    ColumnFilter badMin = noMin;
    badMin.MinValue = "1";
    badMin.MaxValue = "x";
    // Accepting nulls does not make an empty value valid on a number column: the view's own
    // message for empty text is expected. Compare havingNull below, where the same flag lets a
    // text condition through.
    ColumnFilter nullNumber = Condition("Amount", 0);
    nullNumber.MatchEmpty = true;
    // The expected texts for bad numbers are asked of the view, field 2 being Amount, so the table
    // follows the view's wording. The assert has to come before the table, which builds a
    // std::string from emptyFault, and that must not be done from a null pointer.
    const std::string numberFault = lots.CheckColumnText(2, "x");
    const char* emptyFault = lots.CheckColumnText(2, "");
    ASSERT_NE(emptyFault, nullptr);
    struct Case {
        ColumnFilter condition;
        std::string message;
        Focus focus;
    };
    // Missing values share one message but not one control: condition 7 sends the focus to the
    // pattern edit, the others here to the value edit. The last row uses condition 8, which fails
    // with neither a message nor a focus, so a caller has to look at failed and not at the
    // message.
    const Case cases[] = {
        {compareNone, "You have to select the column title to compare.", Focus::CompareList},
        {compareUnknown, "You have to select the column title to compare.", Focus::CompareList},
        {compareRange, "You cannot select 'between' operator to define filter using columns comparison.",
         Focus::Condition},
        {noMin, "You have to provide valid filer data for a minimum and maximum value in the range.",
         Focus::MinValue},
        {badMin, numberFault, Focus::MinValue},
        {Condition("Amount", 4), "You have to provide valid filer value.", Focus::Value},
        {Condition("Name", 7), "You have to provide valid filer value.", Focus::Pattern},
        {Condition("Name", 6, ";"), "You have to provide valid filer value.", Focus::Value},
        {Condition("Amount", 1, "x"), numberFault, Focus::Value},
        {nullNumber, emptyFault, Focus::Value},
        {Condition("Name", 7, "N\\q"), "'\\q' is not a valid mask specifier.", Focus::Pattern},
        {Condition("Name", 8, "x"), "", Focus::None},
    };
    for (const Case& c : cases) {
        const FilterEditor::Fault fault = Check(c.condition);
        SCOPED_TRACE(c.message);
        EXPECT_TRUE(fault.failed);
        EXPECT_EQ(fault.message, c.message);
        EXPECT_EQ(fault.focus, c.focus);
        EXPECT_EQ(fault.columnName, c.condition.ColumnName);
    }
    // The counterpart of the first two rows: the same condition passes once its column name is one
    // the view knows, although its Value is still empty.
    ColumnFilter compareKnown = compareNone;
    compareKnown.CompareColumnName = "Id";
    EXPECT_FALSE(Check(compareKnown).failed);
    // A lone ';' with null values accepted is the empty value it stands for.
    ColumnFilter havingNull = Condition("Name", 6, ";");
    havingNull.MatchEmpty = true;
    EXPECT_FALSE(Check(havingNull).failed);
}

// AlertInput holds, in order, the popup switch, its message, the sound switch and its file name.
// The condition used with it, Amount against "5", is valid by itself, so a fault can come only
// from the alert fields.
TEST_F(FilterEditorViewTest, AlertFaults) {
    using Focus = FilterEditor::Focus;
    EXPECT_EQ(Check(Condition("Amount", 1, "5"), {true, "", false, ""}).message,
              "You have to provide valid alert's warning message");
    EXPECT_EQ(Check(Condition("Amount", 1, "5"), {false, "", true, ""}).focus, Focus::SoundFile);
    // Check() cannot be used here because it puts a condition into the set, and this case needs an
    // empty one: a complete popup alert with nothing to trigger it is refused, and the focus goes
    // to the column list.
    lots.GetFilter().clear();
    FilterEditor editor(lots);
    const FilterEditor::Fault fault = editor.ValidateFilters({true, "Look", false, ""});
    EXPECT_EQ(fault.message, "You have to provide valid filter definition to set an alert");
    EXPECT_EQ(fault.focus, Focus::ColumnList);
    EXPECT_FALSE(Check(Condition("Amount", 1, "5"), {true, "Look", true, "a.wav"}).failed);
}

TEST_F(FilterEditorViewTest, AnEmptyListIsDroppedAndTheWalkStartsAgain) {
    // Amount has an "=" with no values chosen, and Name follows with a Having of just ";". The
    // first is to be dropped, the second to be refused.
    FilterData& filters = lots.GetFilter();
    filters.push_back(Condition("Amount", 2));
    filters.push_back(Condition("Name", 6, ";"));
    FilterEditor editor(lots);
    // The "=" without values goes; the restart then refuses the lone ';' as typed, not emptied.
    const FilterEditor::Fault fault = editor.ValidateFilters({});
    EXPECT_EQ(fault.message, "You have to provide valid filer value.");
    EXPECT_EQ(fault.columnName, "Name");
    // Dropping the Amount entry leaves Name as the only condition, with its text still ";". Had
    // the pass before the restart already normalised it, the value would be empty here.
    ASSERT_EQ(editor.Copy().size(), 1u);
    EXPECT_EQ(editor.Copy()[0].Value, ";");

    filters.clear();
    // An "=" condition works from Values, so the single value, the minimum and its included flag
    // are leftovers of other operators. Validation is expected to clear them while the condition
    // itself passes.
    ColumnFilter list = Condition("Amount", 2, "stale");
    list.Values = {"10"};
    list.MinValue = "1";
    list.MinIncluded = true;
    filters.push_back(list);
    filters.push_back(Condition("Name", 6, "N1;N2"));
    // The reverse case: a condition with a single value carries a leftover list. The list goes,
    // and the editor also fills in Column from the name, 0 for Id, which Condition() had not set.
    ColumnFilter lower = Condition("Id", 1, "2");
    lower.Values = {"x"};
    filters.push_back(lower);
    FilterEditor passing(lots);
    EXPECT_FALSE(passing.ValidateFilters({}).failed);
    const FilterData& copy = passing.Copy();
    EXPECT_TRUE(copy[0].Value.empty() && copy[0].MinValue.empty() && !copy[0].MinIncluded);
    EXPECT_EQ(copy[1].Value, "N1;N2;");
    EXPECT_TRUE(copy[2].Values.empty());
    EXPECT_EQ(copy[2].Column, 0);
    EXPECT_TRUE(lots.GetFilter()[1].Value == "N1;N2");  // the view's set is untouched
}

TEST_F(FilterEditorViewTest, EditsGoToTheFirstConditionOfTheColumn) {
    lots.GetFilter().push_back(Condition("Amount", 2));
    FilterEditor editor(lots);
    using E = FilterEditor;
    // Returns false since no condition on Id exists: an edit changes an existing condition and
    // does not create one.
    EXPECT_FALSE(editor.ApplyEdit("Id", E::kValueChanged, {"x"}));
    // The edit data is text, flag and number, and each kind of edit reads the part it needs.
    // Checking "10" and "20" and then unchecking "10" leaves just "20" in Values.
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kValueChecked, {"10", true}));
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kValueChecked, {"20", true}));
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kValueChecked, {"10", false}));
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kMinValueChanged, {"1"}));
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kMaxIncludedChanged, {"", true}));
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kAcceptNullChanged, {"", true}));
    // Search operator 1 means that MatchAny is off, as the check below shows; the flag in the
    // middle plays no part in this edit.
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kSearchOperatorChanged, {"", false, 1}));
    // A reference into the working copy, kept across the next edit on purpose: ApplyEdit changes
    // the condition in place, so the same reference shows the result.
    const ColumnFilter& f = editor.Copy()[0];
    EXPECT_EQ(f.Values, (StringVector{{"20"}}));
    EXPECT_EQ(f.MinValue, "1");
    EXPECT_TRUE(f.MaxIncluded && f.MatchEmpty && !f.MatchAny);
    // A column to compare with takes the empty-field match away, which its saved form cannot hold.
    EXPECT_TRUE(editor.ApplyEdit("Amount", E::kCompareColumnChosen, {"Id"}));
    EXPECT_EQ(f.CompareColumnName, "Id");
    EXPECT_FALSE(f.MatchEmpty);

    editor.Copy()[0].Values = {"5", "20", "7"};
    // Keeps only the chosen values that the column still has: of "5", "20" and "7" the offered
    // list 10, 20, 30 contains just "20".
    editor.DropMissingValues("Amount", {{"10", "20", "30"}});
    EXPECT_EQ(editor.Copy()[0].Values, (StringVector{{"20"}}));
}

// Runs the dialog through the window's own filter action. A separate form stands in as the
// application's main window, so a test can count the messages that tell it of a changed filter.
class FilterDialogTest : public GridWindowTest {
protected:
    // A window whose filter may sound and pop up alerts.
    struct AlertingWindow : TestGridWindow {
        using TestGridWindow::TestGridWindow;
        bool SupportsFilterAlerts() override { return true; }
    };

    FilterDialogTest() {
        // The comparison yields 0 or 1, so changes goes up by one for message 0x8003 and ignores
        // the others. Tests expect 0 after Cancel and 1 after OK.
        main.onMessage = [this](uint32_t message, int32_t, int32_t) {
            changes += message == 0x8003;
            return 0;
        };
        MessageRouter::SetMainWindow(main.Handle());
    }
    // The router is shared by the whole process and outlives the fixture. This body runs before
    // the member main is destroyed, so the router does not keep the handle of a form that is gone.
    ~FilterDialogTest() override { MessageRouter::SetMainWindow(0); }
    // Finds an entry by the text shown, which is the user's title and not the field name: a column
    // retitled "Sum" is not found as "Amount". Gives -1 when no entry has the text.
    static int Entry(const TFilterForm& dialog, const std::string& text) {
        for (int i = 0; i < dialog.ColumnCheckListBox->Count(); ++i)
            if (dialog.ColumnCheckListBox->Item(i) == text) return i;
        return -1;
    }
    static void Click(TFilterForm& dialog, const std::string& text) {
        ClickItem(dialog.ColumnCheckListBox, Entry(dialog, text));
    }
    // Works the check box, which adds or removes the column's condition, while Click() only
    // selects the entry.
    static void Check(TFilterForm& dialog, const std::string& text, bool checked = true) {
        ClickCheck(dialog.ColumnCheckListBox, Entry(dialog, text), checked);
    }
    Form main;
    int changes = 0;
};

TEST_F(FilterDialogTest, OpeningListsUserTitlesChecksFilteredColumnsAndHidesTheAlerts) {
    // Amount gets a title of its own and Name loses its entry, so the list is expected to show
    // "Id" and "Sum" and nothing for Name, even though a condition on Name is added below.
    auto map = titles.GetTitleMap();
    map["Amount"].Title = "Sum";
    map.erase("Name");
    titles.SetTitleMap(map);
    Open(4);
    ColumnFilter sum = Condition("Amount", 3, "20");
    // The selected list entry is remembered inside the first condition of the set. Index 1 is
    // "Sum" in the list of two, and the dialog is expected to open on it.
    sum.DialogColumnItem = 1;
    view->GetFilter().push_back(sum);
    view->GetFilter().push_back(Condition("Name", 0, "N2"));
    ScriptedUi ui;
    // The script is registered before the action runs, because Execute() does not return until the
    // dialog closes. The lambda runs while the dialog is open and has to close it itself.
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        EXPECT_EQ(window->AlertState, TBaseGridForm::kAlertBusy);
        EXPECT_EQ(Items(dialog.ColumnCheckListBox), (std::vector<std::string>{"Id", "Sum"}));
        EXPECT_TRUE(dialog.ColumnCheckListBox->IsChecked(1));
        EXPECT_FALSE(dialog.ColumnCheckListBox->IsChecked(0));
        EXPECT_EQ(dialog.ColumnCheckListBox->ItemIndex(), 1);  // selected when it last closed
        EXPECT_EQ(dialog.BoolOperatorsRadioGroup->ItemIndex(), 3);
        EXPECT_EQ(dialog.ToolsForm()->ValueEdit->Text(), "20");
        EXPECT_TRUE(dialog.ToolsForm()->ValuePanel->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.AlertsGroupBox->isHidden());
        EXPECT_TRUE(dialog.DeltaNowMinusTimeValueCheckBox->isHidden());
        // A second dialog with alerts enabled, built only for its height: the first one must be
        // shorter, which shows that hiding the alert box also gives back its space. Events are
        // processed first so that the layout is done before measuring.
        TFilterForm alerting(nullptr, true, titles, *view);
        alerting.show();
        QApplication::processEvents();
        EXPECT_LT(dialog.height(), alerting.height());
        alerting.hide();
        EXPECT_FALSE(dialog.Modified());
        // Selecting another entry is not a change to the filter, but the selection is still stored
        // on Cancel, as the check of DialogColumnItem after the dialog shows.
        Click(dialog, "Id");
        dialog.buttons().CancelButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(window->AlertState, TBaseGridForm::kAlertIdle);
    EXPECT_EQ(view->GetFilter().front().DialogColumnItem, 0);  // the close query keeps the selection
    EXPECT_EQ(changes, 0);
}

// A screen reader names the column list by its label, as it names an edit by its own.
TEST_F(FilterDialogTest, TheColumnListIsNamedByItsLabel) {
    Open(2);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog.ColumnCheckListBox);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Columns");
        dialog.buttons().CancelButton()->click();
    });
    window->FilterAction->Execute();
}

// An exception that leaves the dialog while an editor panel is placed in it: the dialog goes
// before the editors it borrowed the panel from (the sanitizer sees any use of freed panels).
TEST_F(FilterDialogTest, AnExceptionLeavingTheDialogFreesItBeforeItsEditors) {
    Open(3);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([](TFilterForm& dialog) {
        Check(dialog, "Name");
        // Checking a column starts an "=" condition, whose value list is one of the borrowed
        // panels. Without this assert the test could pass with no panel placed, and so prove
        // nothing about the order of destruction.
        ASSERT_TRUE(dialog.ToolsForm()->ValueCheckListBox->isVisibleTo(&dialog));
        throw std::runtime_error("left the dialog");
    });
    EXPECT_THROW(window->FilterAction->Execute(), std::runtime_error);
}

TEST_F(FilterDialogTest, CheckingAColumnListsItsValuesOnceAndTheEditorsChangeTheCopy) {
    Open(4);
    ColumnFilter own = Condition("Amount", 2);
    // "20" is an amount in the view, "99" is not: the rows hold 10, 20, 30 and 40. The dialog has
    // to offer both, or opening it would lose a value the user once chose.
    own.Values = {"99", "20"};
    view->GetFilter().push_back(own);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        TFilterToolsForm& tools = *dialog.ToolsForm();
        Check(dialog, "Id");
        // Points into the dialog's working copy, so later clicks can be checked through it
        // directly. It stays usable because, from here on, conditions are edited but none is added
        // or removed until OK.
        const ColumnFilter* id = nullptr;
        for (const ColumnFilter& f : dialog.WorkingCopy())
            if (f.ColumnName == "Id") id = &f;
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->Condition, 2);
        EXPECT_EQ(Items(tools.ValueCheckListBox), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_TRUE(tools.ValueCheckListBox->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.Modified());
        // busyCalls goes up once for each column whose values are gathered, which makes it a
        // measure of the caching: going back to Id further down must leave it at 2.
        const int collected = ui.busyCalls;  // Amount's at the opening, Id's now
        EXPECT_EQ(collected, 2);
        Click(dialog, "Amount");
        // The column's own values come first and the condition's extra "99" is added at the end,
        // so the checked entries are 1 ("20") and 4 ("99").
        EXPECT_EQ(Items(tools.ValueCheckListBox), (std::vector<std::string>{"10", "20", "30", "40", "99"}));
        EXPECT_TRUE(tools.ValueCheckListBox->IsChecked(1));
        EXPECT_TRUE(tools.ValueCheckListBox->IsChecked(4));
        Click(dialog, "Id");
        EXPECT_EQ(ui.busyCalls, collected);  // the values were kept

        // Entry 2 of the list 1, 2, 3, 4 is "3". The choice goes straight to the working copy and
        // is dropped again at OK, since the operator is changed to "<=" before that.
        ClickCheck(tools.ValueCheckListBox, 2);
        EXPECT_EQ(id->Values, (StringVector{{"3"}}));
        dialog.BoolOperatorsRadioGroup->Button(1)->click();
        EXPECT_EQ(id->Condition, 1);
        EXPECT_TRUE(tools.ValuePanel->isVisibleTo(&dialog));
        // "<=" offers Accept Null Value but not the search operators, which only "Having" shows.
        EXPECT_TRUE(tools.AcceptNullValueCheckBox->isVisibleTo(&dialog));
        EXPECT_FALSE(tools.mpSearchOperatorRadioGroup->isVisibleTo(&dialog));
        dialog.BoolOperatorsRadioGroup->Button(6)->click();
        EXPECT_TRUE(tools.AcceptNullValueCheckBox->isVisibleTo(&dialog));
        EXPECT_TRUE(tools.mpSearchOperatorRadioGroup->isVisibleTo(&dialog));
        dialog.BoolOperatorsRadioGroup->Button(1)->click();
        EXPECT_EQ(id->Condition, 1);
        EXPECT_TRUE(tools.AcceptNullValueCheckBox->isVisibleTo(&dialog));
        EXPECT_FALSE(tools.mpSearchOperatorRadioGroup->isVisibleTo(&dialog));
        tools.ValueEdit->SetText("3");
        EXPECT_EQ(id->Value, "3");
        // While notifications are suspended, the edit shows "x" but the copy keeps "3". OK writes
        // the copy and not the text on screen, so the filter ends up with "3" as well.
        tools.SuspendNotifications();
        tools.ValueEdit->SetText("x");
        EXPECT_EQ(id->Value, "3");
        tools.ResumeNotifications();
        // Two separate negations: this one reverses the selected column's condition, and
        // FilterNegationCheckBox reverses the result of the whole set.
        dialog.NegationCheckBox->click();
        EXPECT_TRUE(id->Negation);
        dialog.FilterNegationCheckBox->click();
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    // Amount was in the set already and keeps its place, so the new condition on Id is at index 1.
    ASSERT_EQ(view->GetFilter().size(), 2u);
    EXPECT_EQ(view->GetFilter()[1].Value, "3");
    EXPECT_TRUE(view->GetFilter()[1].Values.empty());
    EXPECT_TRUE(view->GetFilterNegation());
    // One OK sends one change message, however many edits were made in the dialog.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window->AlertState, TBaseGridForm::kAlertIdle);
}

namespace {

// Lots whose amount column reports the kind a test chooses.
class KindedLotView : public LotView {
public:
    int GetColumnKind(int field) const override {
        return field == 2 ? amountKind : LotView::GetColumnKind(field);
    }
    int amountKind = MInterface::kNumber;
};

// A window whose filter dialog offers the alerts and the delta box.
class AlertingWindow : public TestGridWindow {
public:
    using TestGridWindow::TestGridWindow;
    bool SupportsFilterAlerts() override { return true; }
};

}  // namespace

// The delta box is offered on time and date-time columns only; checking it starts the offset at one
// minute and takes away the conditions and the column comparison that an offset cannot use.
TEST_F(FilterDialogTest, TheDeltaBoxIsOfferedOnTimeColumnsAndStartsAtOneMinute) {
    const std::pair<int, bool> cases[] = {
        {MInterface::kTime, true},    {MInterface::kDateTime, true}, {MInterface::kNumber, false},
        {MInterface::kString, false}, {MInterface::kOther, false},
    };
    for (const auto& [kind, offered] : cases) {
        SCOPED_TRACE(kind);
        // Each round needs its own view and window because the kind differs. The window is built
        // by hand and not through Open(), which has no way to pass a prepared view.
        auto* lots = new KindedLotView;
        lots->amountKind = kind;
        for (int id = 1; id <= 3; ++id) Put(*lots, id, id * 10);
        view = lots;
        window = new AlertingWindow(&area, nullptr, Config(), &titles, lots);
        window->Show();
        ScriptedUi ui;
        // The copy "offered = offered" is there because C++17 does not let a lambda capture a
        // structured binding by name.
        ui.ExpectModal<TFilterForm>([&, offered = offered](TFilterForm& dialog) {
            TFilterToolsForm& tools = *dialog.ToolsForm();
            CheckBox* delta = dialog.DeltaNowMinusTimeValueCheckBox;
            // Visibility depends on the window's support for alerts and is the same in each round;
            // the column's kind decides only whether the box is enabled.
            EXPECT_TRUE(delta->isVisibleTo(&dialog));
            Check(dialog, "Amount");
            EXPECT_EQ(delta->isEnabled(), offered);
            EXPECT_TRUE(dialog.CompareWithColumnValueCheckBox->isEnabled());
            if (offered) {
                delta->click();
                // Amount is the only column checked in this dialog, so its condition is the first
                // of the copy.
                const ColumnFilter& amount = dialog.WorkingCopy().front();
                EXPECT_TRUE(amount.UseDeltaTime);
                EXPECT_EQ(amount.Value, "00:01:00");
                EXPECT_TRUE(tools.ValuePanel->isVisibleTo(&dialog));
                EXPECT_EQ(tools.ValueEdit->Text(), "00:01:00");
                EXPECT_FALSE(dialog.BoolOperatorsRadioGroup->Button(6)->isEnabled());  // Having
                EXPECT_FALSE(dialog.BoolOperatorsRadioGroup->Button(7)->isEnabled());  // Is Like
                EXPECT_TRUE(dialog.BoolOperatorsRadioGroup->Button(1)->isEnabled());
                EXPECT_FALSE(dialog.CompareWithColumnValueCheckBox->isEnabled());
                EXPECT_FALSE(dialog.CompareWithColumnValueCheckBox->Checked());
            }
            dialog.buttons().CancelButton()->click();
        });
        window->FilterAction->Execute();
        // Nothing pending means the dialog really opened and its checks ran; without this, an
        // action that did nothing would pass.
        EXPECT_EQ(ui.Pending(), 0u);
        delete window->SubWindow();
    }
}

TEST_F(FilterDialogTest, AnInvalidConditionKeepsTheDialogOpenOnItAndOkThenWritesTheCopy) {
    Open(5);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        TFilterToolsForm& tools = *dialog.ToolsForm();
        // Name is checked but gets no values, so it is an empty "=" that validation drops. Amount
        // is checked last and is therefore the column that the next clicks edit.
        Check(dialog, "Name");
        Check(dialog, "Amount");
        dialog.BoolOperatorsRadioGroup->Button(5)->click();  // Between
        tools.MinValueEdit->SetText("1");
        tools.MaxValueEdit->SetText("x");
        // Moves the selection away from the faulty column, so that finding Amount selected after
        // the refused OK proves the dialog went back to it.
        Click(dialog, "Name");
        // The answer to the message box has to be scripted before the click, because the box opens
        // and closes inside it.
        ui.ExpectBox("Invalid Filter Data", "Invalid numeric value!", BoxIcon::Error, BoxButtons::Ok, mrOk);
        dialog.buttons().OkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ColumnCheckListBox->Item(dialog.ColumnCheckListBox->ItemIndex()), "Amount");
        EXPECT_EQ(dialog.WorkingCopy().size(), 1u);  // the "=" on Name without values went first
        EXPECT_TRUE(view->GetFilter().empty());
        // Goes to Amount although Name was clicked last: the refused OK has selected Amount again,
        // and the edits follow the selection.
        tools.MaxValueEdit->SetText("30");
        tools.MinValueIncludedCheckBox->click();
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    ASSERT_EQ(view->GetFilter().size(), 1u);
    EXPECT_EQ(view->GetFilter()[0].Condition, 5);
    EXPECT_TRUE(view->GetFilter()[0].MinIncluded);
    // The count is one more than the matching rows. Of the amounts 10 to 50 the range from 1 to 30
    // takes 10 and 20, since the maximum was not marked as included, which gives 3.
    EXPECT_EQ(view->GetDisplayedRowCount(), 3);  // 10 and 20
}

TEST_F(FilterDialogTest, OkWithNothingCheckedEmptiesTheSetAndCancelWritesNothing) {
    Open(3);
    view->GetFilter().push_back(Condition("Amount", 1, "20"));
    view->SetFilterNegation(true);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        // The action is looked up by its object name. It empties the working copy and unchecks the
        // list, and the view keeps its set because Cancel follows.
        dialog.findChild<Action*>("ClearAllFiltersAction")->Execute();
        EXPECT_TRUE(dialog.WorkingCopy().empty());
        EXPECT_FALSE(dialog.ColumnCheckListBox->IsChecked(Entry(dialog, "Amount")));
        dialog.buttons().CancelButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(view->GetFilter().size(), 1u);  // Cancel: the conditions stay
    EXPECT_TRUE(view->GetFilterNegation());   // and so does the negation, its box cleared or not

    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        // The box opened checked, from the negation the view still has, so a click turns it off.
        // Unchecking Amount then removes the last condition.
        dialog.FilterNegationCheckBox->click();
        Check(dialog, "Amount", false);
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_TRUE(view->GetFilter().empty());
    EXPECT_FALSE(view->GetFilterNegation());
    // Three lots and no filter give 4, one more than the number of rows, as in the other counts
    // here.
    EXPECT_EQ(view->GetDisplayedRowCount(), 4);
}

TEST_F(FilterDialogTest, TheComparisonListIsBuiltByKindAndOnlyAChosenColumnEnablesOk) {
    Open(3);
    view->GetFilter().push_back(Condition("Amount", 1, "20"));
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        TFilterToolsForm& tools = *dialog.ToolsForm();
        Click(dialog, "Amount");
        dialog.CompareWithColumnValueCheckBox->click();
        // Ticking the box alone does not count as a change: until a column is chosen the
        // comparison is incomplete.
        EXPECT_FALSE(dialog.Modified());
        EXPECT_TRUE(tools.ColumnListBox->isVisibleTo(&dialog));
        // Only columns that can be compared with a number are listed, so the text column Name is
        // left out, while Amount itself is in. Entry 1 is Id, which is field 0.
        EXPECT_EQ(Items(tools.ColumnListBox), (std::vector<std::string>{"Amount", "Id"}));
        ClickItem(tools.ColumnListBox, 1);
        EXPECT_TRUE(dialog.Modified());
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    ASSERT_EQ(view->GetFilter().size(), 1u);
    EXPECT_TRUE(view->GetFilter()[0].CompareColumn);
    EXPECT_EQ(view->GetFilter()[0].CompareColumnIndex, 0);
    // The amounts 10, 20 and 30 are compared with the ids 1, 2 and 3 and none matches, so the
    // count is at its lowest value, 1.
    EXPECT_EQ(view->GetDisplayedRowCount(), 1);  // no amount is below its id
}

// Choosing the column to compare with leaves no empty-field match behind, whether the condition
// was switched to a comparison in the dialog or loaded with both flags from a file an earlier build
// wrote: what the window filters by is what its saved form says.
TEST_F(FilterDialogTest, ChoosingAComparisonColumnClearsTheEmptyFieldMatch) {
    ColumnFilter switched = Condition("Amount", 6, "1");
    switched.MatchEmpty = true;
    ColumnFilter loaded = Condition("Amount", 6);
    loaded.MatchEmpty = true;
    loaded.CompareColumn = true;
    loaded.CompareColumnName = "Amount";
    // The first case arrives as a plain Having and needs the comparison box ticked; the second has
    // it set already, and a click would switch it off. Both then choose Id and must end up the
    // same.
    const struct {
        const char* name;
        ColumnFilter filter;
        bool tickCompare;
    } cases[] = {
        {"having with accept null switched to a comparison", switched, true},
        {"comparison loaded with accept null", loaded, false},
    };
    Open(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves both cases, so the result of the round before has to be cleared first.
        view->GetFilter().clear();
        view->GetFilter().push_back(c.filter);
        ScriptedUi ui;
        ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
            TFilterToolsForm& tools = *dialog.ToolsForm();
            Click(dialog, "Amount");
            if (c.tickCompare) dialog.CompareWithColumnValueCheckBox->click();
            ASSERT_EQ(Items(tools.ColumnListBox), (std::vector<std::string>{"Amount", "Id"}));
            ClickItem(tools.ColumnListBox, 1);
            dialog.buttons().OkButton()->click();
        });
        window->FilterAction->Execute();
        ASSERT_EQ(view->GetFilter().size(), 1u);
        const ColumnFilter& live = view->GetFilter()[0];
        EXPECT_TRUE(live.CompareColumn);
        EXPECT_EQ(live.CompareColumnName, "Id");
        EXPECT_FALSE(live.MatchEmpty);
        BaseIniFile file("");
        window->SaveFilterConfig(file);
        // The default "?" would show up if the key had not been written. The text holds the
        // comparison and the chosen column Id and has no place for an empty-field match, which is
        // why the flag must be gone from the live filter too.
        EXPECT_EQ(file.ReadString("Lots1", "Filter", "?"), "Amount(@);Amount(Id);");
    }
}

TEST_F(FilterDialogTest, AComparisonWithAColumnOutsideTheFieldsMatchesNothing) {
    Open(3);
    ColumnFilter f = Condition("Amount", 3);
    f.CompareColumn = true;
    f.CompareColumnName = "Nope";
    // Field 7 does not exist in a lot. The condition is put into the view directly, as the
    // dialog's validation would refuse the name "Nope".
    f.CompareColumnIndex = 7;
    view->GetFilter().push_back(f);
    window->ApplyFilters();
    EXPECT_EQ(view->GetDisplayedRowCount(), 1);
    // Negation must not turn "cannot be compared" into "matches everything": the count stays at 1,
    // meaning no rows, with and without it.
    view->GetFilter()[0].Negation = true;
    window->ApplyFilters();
    EXPECT_EQ(view->GetDisplayedRowCount(), 1);
}

TEST_F(FilterDialogTest, AlertsOnAWindowThatSupportsThem) {
    OpenAs<AlertingWindow>(3);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        EXPECT_FALSE(dialog.AlertsGroupBox->isHidden());
        EXPECT_FALSE(dialog.SoundAlertFilenameEdit->isEnabled());
        dialog.EnablePopupAlertCheckbox->click();
        EXPECT_TRUE(dialog.PopupAlertMessageEdit->isEnabled());
        // Two things are missing at this point, the message and any condition. The message is
        // reported first; the missing condition is reported at the next OK, once the text is
        // there.
        ui.ExpectBox("Invalid Filter Data", "You have to provide valid alert's warning message",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        dialog.buttons().OkButton()->click();
        dialog.PopupAlertMessageEdit->SetText("Look");
        dialog.EnableSoundAlertCheckBox->click();
        ui.ExpectOpenFile(std::string("/tmp/bell.wav"));
        dialog.ChooseSoundAlertFilenameButton->click();
        EXPECT_TRUE(dialog.WorkingCopy().SoundAlertEnabled);
        EXPECT_EQ(dialog.SoundAlertFilenameEdit->Text(), "/tmp/bell.wav");
        // Switching the sound off also empties the file name. The popup is still on, so the set
        // still has an alert and the next OK asks for a condition.
        dialog.EnableSoundAlertCheckBox->click();
        EXPECT_TRUE(dialog.SoundAlertFilenameEdit->Text().empty());
        ui.ExpectBox("Invalid Filter Data", "You have to provide valid filter definition to set an alert",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        dialog.buttons().OkButton()->click();
        Check(dialog, "Id");
        // An "=" with no value checked would be dropped as empty, and the alert would again have
        // no condition. One checked value is enough.
        ClickCheck(dialog.ToolsForm()->ValueCheckListBox, 0);
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].title, "Alert Sound File");
    EXPECT_EQ(ui.fileDialogs[0].filter, "Alert Sound Files (*.wav)|*.wav");
    const FilterData& set = view->GetFilter();
    EXPECT_TRUE(set.PopupAlertEnabled);
    EXPECT_EQ(set.PopupAlertMessage, "Look");
    EXPECT_FALSE(set.SoundAlertEnabled);  // the box decides at OK
    EXPECT_EQ(set.size(), 1u);
}

// The sound file is a path: the name chosen is kept in the file system's bytes, shown with its
// letters (one beyond Windows-1252 as well), saved with the window and found again by a new one.
TEST_F(FilterDialogTest, TheChosenSoundFileKeepsItsPath) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the "c"
    // of "cke" is one. The adjacent parts are joined again by the compiler.
    const std::string sound =
        "/tmp/Gl\xC3\xB6"
        "cke \xC5\x81.wav";
    const QString shown = QString::fromStdU16String(u"/tmp/Gl\u00F6cke \u0141.wav");
    OpenAs<AlertingWindow>(3);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        dialog.EnableSoundAlertCheckBox->click();
        // Typed, a letter beyond Windows-1252 is taken as well.
        TypeText(dialog.SoundAlertFilenameEdit, QString::fromStdU16String(u"\u017B"));
        EXPECT_EQ(dialog.SoundAlertFilenameEdit->text(), QString::fromStdU16String(u"\u017B"));
        // The file dialog is answered with the raw bytes, and the edit must then show the same
        // name as letters, replacing what was typed before.
        ui.ExpectOpenFile(sound);
        dialog.ChooseSoundAlertFilenameButton->click();
        EXPECT_EQ(dialog.SoundAlertFilenameEdit->text(), shown);
        // A condition with a value is needed here only because OK refuses an alert on an empty
        // set.
        Check(dialog, "Id");
        ClickCheck(dialog.ToolsForm()->ValueCheckListBox, 0);
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_TRUE(view->GetFilter().SoundAlertEnabled);
    EXPECT_EQ(view->GetFilter().SoundAlertFilename, sound);
    {
        BaseIniFile file(dir.File("Korvane.ini"));
        window->SaveWindowConfig(file);
    }
    delete window->SubWindow();
    OpenAs<AlertingWindow>(3);
    EXPECT_EQ(view->GetFilter().SoundAlertFilename, sound);
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        EXPECT_EQ(dialog.SoundAlertFilenameEdit->text(), shown);
        // Gives OK a change to write while leaving the file name alone, so the path goes from
        // bytes to letters and back without being edited.
        dialog.FilterNegationCheckBox->click();
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(view->GetFilter().SoundAlertFilename, sound);
}

// A sound file that an earlier run stored in Windows-1252 is shown with its letters, which are
// also those of its UTF-8 twin, another file. OK with the name untouched keeps the stored bytes,
// in the window and in its saved configuration; a name the user changed is taken as typed.
TEST_F(FilterDialogTest, AnOldSoundFileNameLeftAsItIsKeepsItsBytes) {
    const std::string old =
        "/tmp/Gl\xF6"
        "cke \x80.wav";
    // The saved condition is an "=" on Name with the value N2, valid as it stands, so the OK
    // clicks below are not held up by validation. The file has to be written before the window is
    // opened, since that is when it is read.
    const std::string settings =
        "[Lots1]\nFilterCondition=Name(2);\nFilter=Name(N2);\nFilterSoundAlertEnabled=1\n"
        "FilterSoundAlertFilename=\"" +
        old + "\"\n";
    TestTempDir::Write(dir.File("Korvane.ini"), settings);
    OpenAs<AlertingWindow>(3);
    ASSERT_EQ(view->GetFilter().SoundAlertFilename, old);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        EXPECT_EQ(dialog.SoundAlertFilenameEdit->text(),
                  QString::fromStdU16String(u"/tmp/Gl\u00F6cke \u20AC.wav"));
        // Any change other than the file name will do: OK then writes the whole set, including the
        // name that was only shown.
        dialog.FilterNegationCheckBox->click();
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(view->GetFilter().SoundAlertFilename, old);
    {
        BaseIniFile file(dir.File("Korvane.ini"));
        window->SaveWindowConfig(file);
    }
    // ReadString gives the value back with its quotes, so they are part of the expected text.
    EXPECT_EQ(BaseIniFile(dir.File("Korvane.ini")).ReadString("Lots1", "FilterSoundAlertFilename", ""),
              '"' + old + '"');

    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        // Deletes the last letter and types "e", turning ".wav" into ".wae". The name now counts
        // as edited, so the whole of it is stored in UTF-8: the o umlaut, one byte before, takes
        // two, and the euro sign takes three.
        QTest::keyClick(dialog.SoundAlertFilenameEdit, Qt::Key_End);
        QTest::keyClick(dialog.SoundAlertFilenameEdit, Qt::Key_Backspace);
        TypeText(dialog.SoundAlertFilenameEdit, "e");
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(view->GetFilter().SoundAlertFilename,
              "/tmp/Gl\xC3\xB6"
              "cke \xE2\x82\xAC.wae");
}

TEST_F(FilterDialogTest, AnEditedSetSavedWithTheWindowShowsTheSameConditionsInANewWindow) {
    Open(4);
    ScriptedUi ui;
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        Check(dialog, "Name");
        dialog.BoolOperatorsRadioGroup->Button(6)->click();  // Having
        // Typed without the closing ';'. OK adds it, so the new window further down shows
        // "N1;N3;". N1 and N3 match, which makes the displayed count 3.
        dialog.ToolsForm()->ValueEdit->SetText("N1;N3");
        dialog.buttons().OkButton()->click();
    });
    window->FilterAction->Execute();
    EXPECT_EQ(view->GetDisplayedRowCount(), 3);
    {
        BaseIniFile file(dir.File("Korvane.ini"));
        window->SaveWindowConfig(file);
    }
    delete window->SubWindow();
    // The new window has the same number of lots but no filter set by the test, so what the dialog
    // shows can only come from the saved file.
    Open(4);
    ui.ExpectModal<TFilterForm>([&](TFilterForm& dialog) {
        EXPECT_TRUE(dialog.ColumnCheckListBox->IsChecked(Entry(dialog, "Name")));
        Click(dialog, "Name");
        EXPECT_EQ(dialog.BoolOperatorsRadioGroup->ItemIndex(), 6);
        EXPECT_EQ(dialog.ToolsForm()->ValueEdit->Text(), "N1;N3;");
        dialog.buttons().CancelButton()->click();
    });
    window->FilterAction->Execute();
}

}  // namespace
