// The controls' event rules, both ways: events that fire on a programmatic change, and events
// that stay silent on one.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <vector>

#include "guisupport/Keyboard.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Edit.h"
#include "toolkit/ListBox.h"
#include "toolkit/Memo.h"
#include "toolkit/MonthCalendar.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/SortCollation.h"
#include "toolkit/StatusPanels.h"
#include "toolkit/UpDownEdit.h"

namespace {

// Drives the toolkit's controls by calls and by simulated input, and checks their text, index,
// state and focus after each step. Most tests hang a counting or recording lambda on a control's
// callback, so a count that stays put is as much a result as one that rises. Tests of focus show a
// window, wait until it is active and send keys through its platform window, which leaves the
// choice of receiver to Qt. Simpler tests send events straight to a widget that was never shown.
// Texts outside ASCII are expected as single code-page bytes, such as \x80, and not as UTF-8.
TEST(Edit, ChangeFiresWhenTheUserTypesAndWhenTheProgramSetsTheText) {
    Edit edit(nullptr, "NameEdit");
    int changes = 0;
    edit.onChange = [&] { ++changes; };
    // Setting three characters at once counts as one change, not three.
    edit.SetText("abc");
    EXPECT_EQ(changes, 1);
    QTest::keyClicks(&edit, "d");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edit.Text(), "abcd");
    EXPECT_EQ(edit.objectName(), "NameEdit");
}

TEST(Edit, MaximumLengthAndPasswordEcho) {
    Edit edit;
    edit.SetMaxLength(3);
    // The limit takes the first three characters and drops "def" as it is typed.
    QTest::keyClicks(&edit, "abcdef");
    EXPECT_EQ(edit.Text(), "abc");
    // Password echo alters only what is drawn: Text still returns the real characters.
    edit.SetPassword(true);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.Text(), "abc");
}

TEST(Memo, RefusesTypedAndDropsPastedCharactersOutsideTheCodePage) {
    Memo memo;
    // Four characters are typed and three arrive: U+0142 is refused, and the euro sign U+20AC is
    // stored as the single byte 0x80.
    TypeText(&memo, QString::fromUtf8("a\u0142b\u20AC"));
    EXPECT_EQ(memo.Text(), "ab\x80");
    // A paste is filtered character by character: "c" and "d" go in although U+0142 between them
    // does not. This overwrites the clipboard, which is shared by the whole application.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("c\u0142d"));
    memo.paste();
    // The expected literal is in two parts because c and d are hex digits: "\x80cd" would be read
    // as one escape.
    EXPECT_EQ(memo.Text(),
              "ab\x80"
              "cd");
    memo.SetText("x");
    // The line break goes between the lines, with none left at the end.
    memo.AddLine("y");
    EXPECT_EQ(memo.Text(), "x\ny");
}

TEST(CheckBox, ClickFiresOnTheUsersClickAndOnAProgrammaticChange) {
    CheckBox box(nullptr, "ActiveCheck", "&Active");
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.SetChecked(true);  // no change, no click
    EXPECT_EQ(clicks, 1);
    // The box was checked, so this click unchecks it and brings the count to 2.
    box.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(RadioGroup, IndexMinusOneForNoneClickOnEveryChangeItemsEnabledOneByOne) {
    RadioGroup group(nullptr, "ModeGroup", "Mode");
    group.SetItems({"&One", "&Two", "T&hree"});
    int clicks = 0;
    group.onClick = [&] { ++clicks; };
    // Filling the group chooses nothing.
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Clearing the choice is a change too and fires. The button is checked as well as the index,
    // because Qt does not let setChecked(false) uncheck the chosen button of an exclusive group,
    // so the two could part.
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_EQ(clicks, 2);
    // There is no choice left to clear, so the count stays at 2.
    group.SetItemIndex(-1);
    EXPECT_EQ(clicks, 2);
    group.Button(2)->click();  // the user's click
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 3);
    group.SetItemEnabled(0, false);
    EXPECT_FALSE(group.Button(0)->isEnabled());
    EXPECT_TRUE(group.Button(1)->isEnabled());
}

// Tab and Shift+Tab reach a radio group at its chosen item, at its first when none is chosen, and
// the arrows choose from there (Tab reached the first item whatever was chosen, where Space or an
// arrow changed the choice).
TEST(RadioGroup, TabReachesTheChosenItemTheArrowsChooseFromThere) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Qt's Tab order follows the order in which the widgets are created, so the two edits must be
    // created on either side of the group.
    auto* before = new Edit(&window, "Before");
    auto* group = new RadioGroup(&window, "ModeGroup", "Mode");
    group->SetItems({"One", "Two", "Three"});
    auto* after = new Edit(&window, "After");
    layout->addWidget(before);
    layout->addWidget(group);
    layout->addWidget(after);
    window.show();
    // Keys go to the focus widget of the active window, so none may be sent before this wait
    // succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Chosen before onClick is set, so that this programmatic change is not in the count.
    group->SetItemIndex(2);
    int clicks = 0;
    group->onClick = [&] { ++clicks; };
    before->setFocus();
    // Sends the key through the platform window, so that Qt's own focus handling sees it, and
    // returns the widget that has the keyboard afterwards.
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PlatformKey(window.windowHandle(), k, modifiers);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(key(Qt::Key_Tab), group->Button(2));
    // One arrow moves the focus and the choice together, from item 2 to item 1, with one click.
    EXPECT_EQ(key(Qt::Key_Up), group->Button(1));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Tab leaves the group as a whole; it does not go on to button 2.
    EXPECT_EQ(key(Qt::Key_Tab), after);
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), group->Button(1));
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), before);
    group->SetItemIndex(0);  // the program's choice
    EXPECT_EQ(key(Qt::Key_Tab), group->Button(0));
    EXPECT_EQ(key(Qt::Key_Tab), after);
    // With no choice Tab has to fall back on the first button. Focus was on the edit after the
    // group, so it is put back in front.
    group->SetItemIndex(-1);
    before->setFocus();
    EXPECT_EQ(key(Qt::Key_Tab), group->Button(0));
    // Reaching a button by Tab does not choose it.
    EXPECT_EQ(group->ItemIndex(), -1);
    // A choice the program makes while a form has the group disabled holds once it is enabled.
    group->setEnabled(false);
    group->SetItemIndex(2);
    group->setEnabled(true);
    before->setFocus();
    EXPECT_EQ(key(Qt::Key_Tab), group->Button(2));
}

TEST(SortCollation, CaseInsensitiveOnAsciiTiesInByteOrder) {
    // The pairs pin down the order. "ABC" and "abc" tie without case, so the bytes decide: 0x41
    // comes before 0x61. "_x" after "ax" means letters are compared as capitals, since "_" (0x5F)
    // lies above "A" (0x41) but below "a" (0x61). "b" before "\xE9" means bytes count as unsigned,
    // since as a signed char 0xE9 would be negative.
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {{"abc", "ABD", -1}, {"ABC", "abc", -1}, {"abc", "abc", 0},   {"Zeta", "alpha", 1},
                 {"ab", "ABC", -1},  {"_x", "ax", 1},    {"\xE9", "\xC9", 1}, {"b", "\xE9", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Compared with exactly -1, 0 or 1; a result that merely had the right sign, such as -3,
        // would fail.
        EXPECT_EQ(CompareSortText(c.a, c.b), c.expected);
        // Swapping the arguments must negate the result. A sort needs this, or the order would
        // depend on which item is compared with which.
        EXPECT_EQ(CompareSortText(c.b, c.a), -c.expected);
    }
}

TEST(SortedLists, ListAndComboKeepTheSharedOrder) {
    // The last argument of both constructors asks for a sorted control.
    ListBox list(nullptr, "Titles", true);
    ComboBox combo(nullptr, "TitleCombo", ComboBox::Style::DropDownList, true);
    for (const char* item : {"beta", "Alpha", "alpha", "ALPHA", "Gamma", "_under"}) {
        list.AddItem(item);
        combo.AddItem(item);
    }
    // The three spellings of "alpha" tie without case and stand in byte order, capitals first.
    // "_under" comes last because "_" lies above the capital letters.
    std::vector<std::string> expected = {"ALPHA", "Alpha", "alpha", "beta", "Gamma", "_under"};
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(list.Item(i), expected[i]);
        EXPECT_EQ(combo.Item(i), expected[i]);
    }
}

// Chooses an item by its text and returns its row, -1 when a list-style box has no such item.
// Among equal items the test takes this row, the first one, as the reference.
int SelectFirst(ComboBox& box, const std::string& text) {
    box.SetText(text);
    return box.ItemIndex();
}

TEST(ComboBox, BatchFillGivesTheOrderOfOneByOneAndKeepsTheChoice) {
    const std::vector<std::string> first = {"beta", "Alpha", "_under"};
    // The batch holds other spellings of an item already there, a second "beta", an empty text and
    // bytes above 0x7F, so ties, duplicates and the ends of the order are all met.
    const std::vector<std::string> batch = {"alpha", "ALPHA", "Gamma", "beta", "", "\xE9t\xE9"};
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        ComboBox oneByOne(nullptr, "OneByOne", ComboBox::Style::DropDownList, sorted);
        ComboBox batched(nullptr, "Batched", ComboBox::Style::DropDownList, sorted);
        // Both boxes get the same start one by one, so only the second fill can make them differ.
        for (const std::string& item : first) {
            oneByOne.AddItem(item);
            batched.AddItem(item);
        }
        // In the sorted box "beta" stands at row 1 now and at row 4 after the batch, behind "",
        // "ALPHA", "Alpha" and "alpha". The choice has to move with its item. Unsorted, it stays
        // at row 0.
        batched.SetText("beta");
        for (const std::string& item : batch) oneByOne.AddItem(item);
        batched.AddItems(batch);
        ASSERT_EQ(batched.Count(), oneByOne.Count());
        for (int i = 0; i < oneByOne.Count(); ++i) EXPECT_EQ(batched.Item(i), oneByOne.Item(i)) << i;
        // The earlier "beta" stays chosen, before the equal one added later.
        EXPECT_EQ(batched.Text(), "beta");
        // The box filled one by one has had no choice until here; finding "beta" in it gives the
        // expected row, 4 sorted and 0 unsorted.
        EXPECT_EQ(batched.ItemIndex(), SelectFirst(oneByOne, "beta"));
    }
    ComboBox none(nullptr, "NoChoice", ComboBox::Style::DropDownList, true);
    // A QComboBox picks its first item by itself when it is filled from empty, so the control has
    // to keep the index at -1.
    none.AddItems(batch);
    EXPECT_EQ(none.ItemIndex(), -1);  // a batch chooses nothing either
    ComboBox typed(nullptr, "Typed", ComboBox::Style::DropDown, true);
    typed.SetText("my text");
    // Typed text in an editable box belongs to no item, and a fill must neither replace it nor
    // match it to a row.
    typed.AddItems(batch);
    EXPECT_EQ(typed.ItemIndex(), -1);
    EXPECT_EQ(typed.Text(), "my text");
}

TEST(ComboBox, DropDownTakesTypedTextDropDownListOnlyItemsIndexMinusOneForNone) {
    // No style is given, and the box behaves as a list that takes only its items.
    ComboBox list(nullptr, "KindCombo");
    list.AddItem("One");
    list.AddItem("Two");
    EXPECT_EQ(list.ItemIndex(), -1);  // the program chooses, never the first item by itself
    list.SetText("Two");
    EXPECT_EQ(list.ItemIndex(), 1);
    // A text that is no item clears the choice; it does not leave "Two" chosen.
    list.SetText("Three");
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    list.SetItemIndex(0);
    EXPECT_EQ(list.Text(), "One");
    // A row past the end clears the choice too; it is not held at the last item.
    list.SetItemIndex(7);
    EXPECT_EQ(list.ItemIndex(), -1);

    ComboBox typed(nullptr, "HostCombo", ComboBox::Style::DropDown);
    typed.AddItem("alpha");
    int changes = 0;
    typed.onChange = [&] { ++changes; };
    // Unlike Edit, an editable combo box stays silent when the program sets its text.
    typed.SetText("free text");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(typed.Text(), "free text");
    EXPECT_EQ(typed.ItemIndex(), -1);
    // Of the two characters typed only "!" is accepted, so there is one change and not two.
    TypeText(typed.lineEdit(), QString::fromUtf8("!\u4E2D"));
    EXPECT_EQ(typed.Text(), "free text!");
    EXPECT_EQ(changes, 1);
    // By default an editable QComboBox adds the text to its items on Return; the count of 1 shows
    // that this is off.
    QTest::keyClick(typed.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(typed.Count(), 1);  // typed text is not added to the items
}

// Alt+Up, Alt+Down and F4 each drop a combo box's list down, the choice left as it was, and close it
// again, the item the arrows moved to chosen (Alt+Up chose the item before and left the list closed,
// and in the open list moved up a line; F4 and Alt+Down closed it dropping the item moved to); the
// arrows of a closed box step the choice.
TEST(ComboBox, AltUpAltDownAndF4DropTheListDownAndCloseIt) {
    const struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Alt+Up", Qt::Key_Up, Qt::AltModifier},
                 {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                 {"F4", Qt::Key_F4, Qt::NoModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* combo = new ComboBox(&window, "KindCombo");
        combo->AddItems({"One", "Two", "Three", "Four"});
        layout->addWidget(new Edit(&window, "Before"));
        layout->addWidget(combo);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->SetItemIndex(1);
        int changes = 0;
        combo->onChange = [&] { ++changes; };
        combo->setFocus();
        // An open list is a window of its own, and the window system would send keys there. The
        // popup is looked up on each press because the keys in this test open and close it.
        const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            const QWidget* popup = QApplication::activePopupWidget();
            PlatformKey(popup ? popup->windowHandle() : window.windowHandle(), k, modifiers);
        };
        // The first press only opens the list: "Two", row 1, is still chosen and nothing has
        // fired.
        key(c.key, c.modifiers);
        EXPECT_TRUE(combo->view()->isVisible());
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(changes, 0);
        // The check above does not end the test, so the remaining keys still get their turn; the
        // steps below make sense only with an open list.
        if (!combo->view()->isVisible()) continue;
        // In the open list the arrow moves from "Two" to "Three". The closing key then makes that
        // the choice, with a single change.
        key(Qt::Key_Down);
        key(c.key, c.modifiers);
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(combo->Text(), "Three");
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(QApplication::focusWidget(), combo);
        // The list is closed now, so the arrow changes the choice at once, from "Three" back to
        // "Two".
        key(Qt::Key_Up);
        EXPECT_EQ(combo->Text(), "Two");
        EXPECT_EQ(changes, 2);
        key(c.key, c.modifiers);
        key(c.key, c.modifiers);  // closed on the item chosen: no change
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(combo->Text(), "Two");
        EXPECT_EQ(changes, 2);
    }
}

TEST(ListBox, ClickFiresForTheUserOnly) {
    ListBox list(nullptr, "Fields");
    list.AddItem("a");
    list.AddItem("b");
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.setFocus();
    // Puts the current item back to row 0 without a click, so that the Down key has a row to move
    // to.
    list.SetItemIndex(0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(CheckListBox, UserTogglesCycleThreeStatesAndFireProgrammaticChecksStaySilent) {
    CheckListBox list(nullptr, "Columns");
    // Without this the boxes know two states only, as the second list at the end shows.
    list.SetAllowGrayed(true);
    list.AddItem("first");
    list.AddItem("second");
    std::vector<int> toggled;
    list.onClickCheck = [&](int index) { toggled.push_back(index); };

    list.SetItemState(0, CheckListBox::Checked);
    list.SetItemState(1, CheckListBox::Grayed);
    // Clearing the check takes a grayed item straight to unchecked; no grayed state is left over.
    list.SetChecked(1, false);
    EXPECT_TRUE(toggled.empty());
    EXPECT_EQ(list.ItemState(0), CheckListBox::Checked);
    EXPECT_EQ(list.ItemState(1), CheckListBox::Unchecked);

    // Space acts on the current item, so one has to be current before the keys are sent.
    list.SetItemIndex(1);
    // The order as seen from the unchecked state that SetChecked left: grayed, checked, unchecked
    // again.
    CheckListBox::State cycle[] = {CheckListBox::Grayed, CheckListBox::Checked, CheckListBox::Unchecked};
    for (CheckListBox::State expected : cycle) {
        QTest::keyClick(&list, Qt::Key_Space);
        EXPECT_EQ(list.ItemState(1), expected);
    }
    EXPECT_EQ(toggled, (std::vector<int>{1, 1, 1}));
    // In Qt's item models a new text and a new check state are both announced by dataChanged, so a
    // control that took every such signal for a toggle would fire here.
    list.SetItemText(1, "renamed");  // not a toggle
    EXPECT_EQ(toggled.size(), 3u);

    // Grayed is not allowed here, so Space goes back and forth between checked and unchecked.
    CheckListBox twoStates;
    twoStates.AddItem("only");
    twoStates.SetItemIndex(0);
    QTest::keyClick(&twoStates, Qt::Key_Space);
    EXPECT_EQ(twoStates.ItemState(0), CheckListBox::Checked);
    QTest::keyClick(&twoStates, Qt::Key_Space);
    EXPECT_EQ(twoStates.ItemState(0), CheckListBox::Unchecked);
}

TEST(CheckListBox, AMouseClickInTheCheckBoxTogglesWithoutMovingTheCurrentItem) {
    // The list is sorted, so "b", "a", "c" stand as a, b, c and row 1 is "b".
    CheckListBox list(nullptr, "Values", true);
    list.AddItems({"b", "a", "c"});
    // The list is shown and its events are handled so that the rows have their places before
    // visualRect is asked for them.
    list.show();
    QApplication::processEvents();
    // Set before onClick is assigned; row 0 is the one that clicks in another row's box must leave
    // current.
    list.SetItemIndex(0);
    int clicks = 0;
    std::vector<int> toggled;
    list.onClick = [&] { ++clicks; };
    list.onClickCheck = [&](int index) { toggled.push_back(index); };
    // Asks the style where the check box of a row is drawn and clicks its centre, so no pixel
    // position is fixed for one style or font. The option has to announce a check indicator, as
    // the style lays out the row's parts from these features.
    const auto clickBox = [&](int index) {
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.visualRect(list.model()->index(index, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    };
    clickBox(1);
    EXPECT_TRUE(list.IsChecked(1));
    EXPECT_EQ(list.Item(1), "b");
    clickBox(1);
    EXPECT_FALSE(list.IsChecked(1));
    EXPECT_EQ(toggled, (std::vector<int>{1, 1}));
    // Two toggles in row 1 left row 0 current and fired onClickCheck only.
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(clicks, 0);
    // A click on the text beside the box makes the item current without toggling it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(2, 0)).topRight() + QPoint(-2, 2));
    // The click was just inside the right end of row 2, away from its check box.
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_FALSE(list.IsChecked(2));
    EXPECT_EQ(toggled.size(), 2u);
    EXPECT_EQ(clicks, 1);
}

TEST(CheckListBox, FillsInAnyOrderGiveTheOrderOfOneByOneAndStatesStayWithTheirItems) {
    const std::vector<std::string> first = {"beta", "Alpha", "_under"};
    const std::vector<std::string> batch = {"alpha", "ALPHA", "Gamma", "beta", "", "\xE9t\xE9"};
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        CheckListBox oneByOne(nullptr, "OneByOne", sorted);
        CheckListBox batched(nullptr, "Batched", sorted);
        for (const std::string& item : first) oneByOne.AddItem(item);
        batched.AddItems(first);
        // Sorted, the first fill stands as "Alpha", "beta", "_under", so "beta" is row 1; unsorted
        // it keeps its place at row 0.
        const int beta = sorted ? 1 : 0;
        ASSERT_EQ(batched.Item(beta), "beta");
        // The check and the current item are set before the second fill, which in the sorted list
        // inserts rows above them.
        batched.SetChecked(beta, true);
        batched.SetItemIndex(beta);
        for (const std::string& item : batch) oneByOne.AddItem(item);
        batched.AddItems(batch);
        ASSERT_EQ(batched.Count(), oneByOne.Count());
        // -1 while no checked row was found, then that row; a second checked row turns it into -2.
        int checked = -1;
        for (int i = 0; i < oneByOne.Count(); ++i) {
            EXPECT_EQ(batched.Item(i), oneByOne.Item(i)) << i;
            if (batched.IsChecked(i)) checked = checked < 0 ? i : -2;
        }
        // The earlier "beta" keeps its check and stays current, before the equal one added later.
        EXPECT_EQ(batched.Item(checked), "beta");
        // Sorted, the checked "beta" is row 4 and row 5 is the later one, which must not take over
        // the check. Unsorted, row 1 is "Alpha".
        EXPECT_FALSE(batched.IsChecked(checked + 1));
        EXPECT_EQ(batched.ItemIndex(), checked);
        batched.Clear();
        EXPECT_EQ(batched.Count(), 0);
        EXPECT_EQ(batched.ItemIndex(), -1);
        // Rows of an empty list can be asked for: the text is empty and the state unchecked.
        EXPECT_EQ(batched.Item(0), "");
        EXPECT_EQ(batched.ItemState(0), CheckListBox::Unchecked);
        // The refill contains "beta" again, so this also shows that Clear drops the check states
        // along with the items.
        batched.AddItems(batch);
        for (int i = 0; i < batched.Count(); ++i) EXPECT_FALSE(batched.IsChecked(i)) << i;
    }
}

TEST(ListBox, TheCurrentItemIsTheSelectionOfASingleSelectionList) {
    ListBox list(nullptr, "Fields");
    list.AddItems({"a", "b", "c"});
    list.SetItemIndex(0);
    // Moving the current item takes the selection off row 0, so two rows are not selected at once.
    list.SetItemIndex(2);
    EXPECT_FALSE(list.IsSelected(0));
    EXPECT_TRUE(list.IsSelected(2));
    // Row 3 does not exist and counts as not selected.
    EXPECT_FALSE(list.IsSelected(3));
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_FALSE(list.IsSelected(2));
}

TEST(DateTimePicker, ChangeFiresOnUserEditsOnlyWithinTheRange) {
    DateTimePicker picker(nullptr, "FromDate");
    int changes = 0;
    picker.onChange = [&] { ++changes; };
    picker.SetMinDate(QDate(2024, 1, 10));
    picker.SetMaxDate(QDate(2024, 1, 20));
    picker.SetDate(QDate(2024, 1, 15));
    picker.SetDate(QDate(2030, 1, 1));  // clamped to the maximum
    EXPECT_EQ(picker.Date(), QDate(2024, 1, 20));
    // None of the programmatic calls fired, not even the one whose date was clamped.
    EXPECT_EQ(changes, 0);
    picker.setFocus();
    // The arrow steps the part that is current, so the day is made current first: 20 goes to 19,
    // within the range.
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.Date(), QDate(2024, 1, 19));
    EXPECT_EQ(changes, 1);

    // This picker counts into the same variable, so the 1 left from the key press above must still
    // stand after SetTime.
    DateTimePicker time(nullptr, "AtTime", DateTimePicker::Kind::Time);
    time.onChange = [&] { ++changes; };
    time.SetTime(QTime(10, 30, 0));
    EXPECT_EQ(time.Time(), QTime(10, 30, 0));
    EXPECT_EQ(changes, 1);
}

// A date picker between two edits, showing the weekday, the day, the month and the year.
struct PickerRow {
    // Shows the window and asks for its activation, but does not wait for it. A test has to wait
    // until the window is active before it sends keys.
    PickerRow() {
        auto* layout = new QHBoxLayout(&window);
        before = new Edit(&window, "Before");
        picker = new DateTimePicker(&window, "Picker");
        // The C locale fixes the day names to English, so "Monday" can be expected on a machine of
        // any language.
        picker->setLocale(QLocale::c());
        // Four parts, numbered from 0: weekday, day, month, year. The tests name them by these
        // numbers.
        picker->setDisplayFormat("dddd dd/MM/yyyy");
        after = new Edit(&window, "After");
        layout->addWidget(before);
        layout->addWidget(picker);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
    }
    // For keys meant for the row itself. An open calendar is a window of its own and gets its keys
    // through its own handle.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PlatformKey(window.windowHandle(), key, modifiers);
    }
    // Reads the selection from the line edit inside the picker, so it is the text as displayed:
    // "01" for January.
    std::string Selected() const { return picker->findChild<QLineEdit*>()->selectedText().toStdString(); }

    // Held by value, and the parent of the three controls: they are deleted with it, and the
    // pointers below do not own them.
    QWidget window;
    Edit* before;
    DateTimePicker* picker;
    Edit* after;
};

TEST(DateTimePicker, TabAndShiftTabLeaveThePickerLeftAndRightWalkItsParts) {
    PickerRow row;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row.window));
    row.picker->SetDate(QDate(2024, 1, 15));
    row.picker->setFocus();
    // Starts at the weekday with three parts still to the right, so Tab leaving at once shows that
    // it does not walk through them.
    row.picker->setCurrentSectionIndex(0);
    row.Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row.after);
    row.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row.picker);
    row.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row.before);

    // Each part selected whole, the weekday and the day alike; the walk stops at either end.
    row.picker->setFocus();
    // The keyboard had moved on to the edit in front, so the walk starts afresh at the weekday.
    row.picker->setCurrentSectionIndex(0);
    const struct Step {
        int key;
        int index;
        const char* selected;
    } steps[] = {{Qt::Key_Right, 1, "15"},    {Qt::Key_Right, 2, "01"},   {Qt::Key_Right, 3, "2024"},
                 {Qt::Key_Right, 3, "2024"},  {Qt::Key_Left, 2, "01"},    {Qt::Key_Left, 1, "15"},
                 {Qt::Key_Left, 0, "Monday"}, {Qt::Key_Left, 0, "Monday"}};
    // Each step goes on from the one before. The repeated last entry in either direction shows
    // that an arrow at the end changes neither the part nor the focus.
    for (const Step& step : steps) {
        row.Key(step.key);
        SCOPED_TRACE(step.index);
        EXPECT_EQ(QApplication::focusWidget(), row.picker);
        EXPECT_EQ(row.picker->currentSectionIndex(), step.index);
        EXPECT_EQ(row.Selected(), step.selected);
    }
}

// Up and Down step the date by one unit of the selected part, a day on the weekday, within the
// range; the part stays selected for the next press.
TEST(DateTimePicker, UpAndDownStepTheDateByOneUnitOfTheSelectedPart) {
    // Wide limits for the cases in which the range should not matter.
    const QDate early(2020, 1, 1), late(2030, 12, 31);
    // The date is stepped as a whole, not digit by digit: January 31 plus a day is February 1. A
    // month or year step shortens the day where it must: January 31 becomes February 29 in 2024,
    // and February 29 becomes February 28 in 2023. A step past a limit stops at it: January 15
    // plus a month would be February 15, and with the maximum at February 1 it gives February 1.
    const struct Case {
        const char* name;
        int part;
        int key;
        QDate from, minimum, maximum, expected;
    } cases[] = {
        {"the weekday past Monday", 0, Qt::Key_Down, {2024, 1, 15}, early, late, {2024, 1, 14}},
        {"the weekday past Sunday", 0, Qt::Key_Up, {2024, 1, 21}, early, late, {2024, 1, 22}},
        {"the day into the next month", 1, Qt::Key_Up, {2024, 1, 31}, early, late, {2024, 2, 1}},
        {"the month to a shorter one", 2, Qt::Key_Up, {2024, 1, 31}, early, late, {2024, 2, 29}},
        {"the year from a leap day", 3, Qt::Key_Down, {2024, 2, 29}, early, late, {2023, 2, 28}},
        {"the weekday at the minimum", 0, Qt::Key_Down, {2024, 1, 15}, {2024, 1, 15}, late, {2024, 1, 15}},
        {"the day at the maximum", 1, Qt::Key_Up, {2024, 1, 15}, early, {2024, 1, 15}, {2024, 1, 15}},
        {"the month past the maximum", 2, Qt::Key_Up, {2024, 1, 15}, early, {2024, 2, 1}, {2024, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new row, so no range, part or date is carried over.
        PickerRow row;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&row.window));
        // The range comes before the date, because a date set outside the range is clamped.
        row.picker->SetMinDate(c.minimum);
        row.picker->SetMaxDate(c.maximum);
        row.picker->SetDate(c.from);
        int changes = 0;
        row.picker->onChange = [&] { ++changes; };
        row.picker->setFocus();
        row.picker->setCurrentSectionIndex(c.part);
        row.Key(c.key);
        EXPECT_EQ(row.picker->Date(), c.expected);
        // A step stopped at a limit leaves the date as it was and must not report a change.
        EXPECT_EQ(changes, c.expected != c.from ? 1 : 0);
        EXPECT_EQ(row.picker->currentSectionIndex(), c.part);
    }
}

// Alt+Down and F4 drop the picker's calendar down, as its arrow's click does, the date left as it
// was (Alt+Down stepped the date back a day, and no key dropped the calendar); Escape closes it
// up again and leaves the keyboard with the picker.
TEST(DateTimePicker, AltDownAndF4DropTheCalendarDown) {
    const struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"Alt+Down", Qt::Key_Down, Qt::AltModifier}, {"F4", Qt::Key_F4, Qt::NoModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRow row;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&row.window));
        row.picker->SetDate(QDate(2024, 1, 15));
        int changes = 0;
        row.picker->onChange = [&] { ++changes; };
        row.picker->setFocus();
        // The day is the current part, so a key that was taken for a plain arrow would show up as
        // another date.
        row.picker->setCurrentSectionIndex(1);
        row.Key(c.key, c.modifiers);
        // The calendar sits inside the drop-down, so its top-level window is the popup whose
        // visibility is checked and which gets the Escape.
        QWidget* popup = row.picker->calendarWidget()->window();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(row.picker->Date(), QDate(2024, 1, 15));
        EXPECT_EQ(changes, 0);
        // Without an open popup the Escape below would have nowhere to go; the other key is still
        // tried.
        if (!popup->isVisible()) continue;
        PlatformKey(popup->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(row.picker->Date(), QDate(2024, 1, 15));
        EXPECT_EQ(QApplication::focusWidget(), row.picker);
    }
}

// In the open calendar F4, Alt+Down and Alt+Up close it on the date the arrow keys moved to, the
// keyboard back with the picker (F4 did nothing there, and Alt+Down and Alt+Up moved a week).
TEST(DateTimePicker, F4AltDownAndAltUpCloseTheCalendarOnTheDateMovedTo) {
    const struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"F4", Qt::Key_F4, Qt::NoModifier},
                 {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                 {"Alt+Up", Qt::Key_Up, Qt::AltModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRow row;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&row.window));
        row.picker->SetDate(QDate(2024, 1, 15));
        row.picker->setFocus();
        row.Key(Qt::Key_F4);
        QWidget* popup = row.picker->calendarWidget()->window();
        ASSERT_TRUE(popup->isVisible());
        // Moves the calendar from the 15th to the 16th. The key after it has to close the calendar
        // and keep that date, where Escape would leave it.
        PlatformKey(popup->windowHandle(), Qt::Key_Right);
        PlatformKey(popup->windowHandle(), c.key, c.modifiers);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(row.picker->Date(), QDate(2024, 1, 16));
        EXPECT_EQ(QApplication::focusWidget(), row.picker);
        // Reached with an open popup only if the key did not close it; left open, it would hold
        // the keyboard.
        if (popup->isVisible()) PlatformKey(popup->windowHandle(), Qt::Key_Escape);
    }
}

// Up and Down with Alt held step neither a date nor a time: Alt+Up, the key that closes a drop-down
// list, stepped a date picker's date on by a day, and on a time picker Alt+Up and Alt+Down stepped
// the hour, without a word.
TEST(DateTimePicker, UpAndDownWithAltStepNothing) {
    // A date picker with Alt+Down is not among the cases, as that key drops its calendar down.
    const struct Case {
        const char* name;
        DateTimePicker::Kind kind;
        int key;
    } cases[] = {{"date, Alt+Up", DateTimePicker::Kind::Date, Qt::Key_Up},
                 {"time, Alt+Up", DateTimePicker::Kind::Time, Qt::Key_Up},
                 {"time, Alt+Down", DateTimePicker::Kind::Time, Qt::Key_Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* picker = new DateTimePicker(&window, "Picker", c.kind);
        layout->addWidget(new Edit(&window, "Before"));
        layout->addWidget(picker);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Date and time are both set whatever the picker's kind, so a step in either of them would
        // be noticed.
        picker->SetDate(QDate(2024, 1, 15));
        picker->SetTime(QTime(10, 30, 0));
        int changes = 0;
        picker->onChange = [&] { ++changes; };
        picker->setFocus();
        picker->setCurrentSectionIndex(0);
        PlatformKey(window.windowHandle(), c.key, Qt::AltModifier);
        EXPECT_EQ(picker->Date(), QDate(2024, 1, 15));
        EXPECT_EQ(picker->Time(), QTime(10, 30, 0));
        EXPECT_EQ(changes, 0);
        // Alt+Up on a closed date picker opens no calendar either.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        PlatformKey(window.windowHandle(), c.key);  // the plain arrow still steps
        // The plain arrow fires through the same counter and focus, so the zero above was not due
        // to a key that never arrived.
        EXPECT_EQ(changes, 1);
    }
}

TEST(MonthCalendar, AsksForTheBoldDaysOfEveryMonthItShows) {
    MonthCalendar calendar(nullptr, "BoldMonthCalendar");
    std::vector<std::pair<int, int>> asked;
    // Records each question and answers with the days to mark. 32 is no day of March, so the
    // answer also holds a number that matches no date.
    calendar.onGetMonthBoldInfo = [&](int year, int month) {
        asked.emplace_back(year, month);
        return month == 3 ? std::vector<int>{5, 31, 32} : std::vector<int>{1};
    };
    calendar.SetDate(QDate(2024, 3, 15));
    // A month's page also shows days of its neighbours, so each of the three months is asked for
    // once, in calendar order.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2024, 2}, {2024, 3}, {2024, 4}}));
    // The marks live in the calendar's text format for each date, so they can be read without
    // drawing anything.
    auto bold = [&](QDate d) { return calendar.dateTextFormat(d).fontWeight() == QFont::Bold; };
    EXPECT_TRUE(bold(QDate(2024, 3, 5)));
    EXPECT_TRUE(bold(QDate(2024, 3, 31)));
    EXPECT_FALSE(bold(QDate(2024, 3, 6)));
    // April appears only as the trailing days of the March page, yet its own answer is applied.
    EXPECT_TRUE(bold(QDate(2024, 4, 1)));

    asked.clear();
    // Turning the page asks again although the selected date stays at March 15.
    calendar.setCurrentPage(2024, 5);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2024, 4}, {2024, 5}, {2024, 6}}));
    EXPECT_FALSE(bold(QDate(2024, 3, 5)));  // the months no longer shown lose their marks
    EXPECT_TRUE(bold(QDate(2024, 5, 1)));
}

TEST(MonthCalendar, ClickFiresForTheUsersClickOnly) {
    MonthCalendar calendar;
    int clicks = 0;
    calendar.onClick = [&] { ++clicks; };
    calendar.SetDate(QDate(2024, 3, 15));
    EXPECT_EQ(clicks, 0);
    // Emits the calendar's own signal in place of a mouse click, so no pixel position of a day is
    // needed.
    emit calendar.clicked(QDate(2024, 3, 16));
    EXPECT_EQ(clicks, 1);
}

// The keyboard's click: Space, Return and Enter choose the date the arrow keys moved to, as a click
// chooses it; Return and Enter then go on to the dialog, whose default button answers them.
TEST(MonthCalendar, SpaceReturnAndEnterChooseTheDateTheArrowKeysMovedTo) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new MonthCalendar(&dialog, "Calendar");
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // The default button answers Return and Enter when the focused control lets them through; the
    // counter shows whether the calendar did.
    ok->setDefault(true);
    layout->addWidget(calendar);
    layout->addWidget(ok);
    int answered = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++answered; });
    std::vector<QDate> chosen;
    // Reads the date inside the callback, so the calendar must already hold the new date when it
    // fires.
    calendar->onClick = [&] { chosen.push_back(calendar->Date()); };
    calendar->SetDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    calendar->SetDate(QDate(2024, 3, 15));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    calendar->setFocus();
    QWindow* window = dialog.windowHandle();
    PlatformKey(window, Qt::Key_Right);
    EXPECT_EQ(chosen, std::vector<QDate>{});  // the arrows only move
    // Space chooses the 16th, but does not go on to the dialog's button.
    PlatformKey(window, Qt::Key_Space);
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2024, 3, 16)});
    EXPECT_EQ(answered, 0);
    // Down moves a week, from the 16th to the 23rd. Return then has two effects: it chooses that
    // date and presses the button.
    PlatformKey(window, Qt::Key_Down);
    PlatformKey(window, Qt::Key_Return);
    EXPECT_EQ(chosen, (std::vector<QDate>{QDate(2024, 3, 16), QDate(2024, 3, 23)}));
    EXPECT_EQ(answered, 1);
    PlatformKey(window, Qt::Key_Left);
    // The key of the numeric pad is a key code of its own in Qt and has to be handled beside
    // Return. The date is the 22nd, one day left of the 23rd.
    PlatformKey(window, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen.back(), QDate(2024, 3, 22));
    EXPECT_EQ(answered, 2);
    // The focus may lie on a widget inside the calendar, so it is looked for there and not
    // compared with the calendar itself.
    EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
}

// A dialog's grid keeps the arrow keys and gives up Tab: Tab and Ctrl+Tab leave it forward,
// Shift+Tab and Ctrl+Shift+Tab back.
TEST(DrawGrid, TabAndCtrlTabLeaveTheGridTheArrowKeysMoveWithinIt) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new Edit(&window, "Before");
    auto* grid = new DrawGrid(&window, "Grid");
    auto* after = new Edit(&window, "After");
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->SetColCount(4);
    grid->SetRowCount(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Starts in the middle of three rows and four columns, so Right and Down both have a cell to
    // go to.
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PlatformKey(window.windowHandle(), k, modifiers);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(key(Qt::Key_Right), grid);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(key(Qt::Key_Down), grid);
    EXPECT_EQ(grid->Row(), 2);
    // Tab leaves from column 2 although column 3 still lies to the right.
    EXPECT_EQ(key(Qt::Key_Tab), after);
    // From the edit behind it the keyboard comes back to the grid, and the next Shift+Tab goes on
    // to the edit in front.
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), grid);
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), before);
    EXPECT_EQ(key(Qt::Key_Tab), grid);
    EXPECT_EQ(key(Qt::Key_Tab, Qt::ControlModifier), after);
    grid->setFocus();
    // Qt names Tab with Shift Key_Backtab, so the backward form of Ctrl+Tab is this key with both
    // modifiers.
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), before);
    EXPECT_EQ(grid->Col(), 2);  // the cell stayed where the arrows left it
    EXPECT_EQ(grid->Row(), 2);
}

TEST(UpDownEdit, FreeTextWithAPositionBetweenMinimumAndMaximum) {
    UpDownEdit edit(nullptr, "CountEdit");
    edit.SetRange(1, 3);
    // The position starts at the minimum of the range.
    EXPECT_EQ(edit.Position(), 1);
    // One step leads from 1 to 2; the next would lead to 7 and is held at 3.
    edit.stepBy(1);
    edit.stepBy(5);
    EXPECT_EQ(edit.Position(), 3);
    EXPECT_EQ(edit.Text(), "3");
    // Text that is no number is kept as it stands, and the position stays at the last valid value,
    // 3.
    edit.SetText("any text");
    EXPECT_EQ(edit.Text(), "any text");
    EXPECT_EQ(edit.Position(), 3);
    edit.SetText("2");
    EXPECT_EQ(edit.Position(), 2);
    // 2 - 5 would be -3 and is held at the minimum, 1; stepping also writes the position back into
    // the text.
    edit.stepBy(-5);
    EXPECT_EQ(edit.Position(), 1);
    EXPECT_EQ(edit.Text(), "1");
}

TEST(StatusPanels, PanelsHoldTheirTexts) {
    StatusPanels bar(nullptr, "StatusBar");
    bar.SetPanels({120, 80, 0});
    EXPECT_EQ(bar.PanelCount(), 3);
    bar.SetPanelText(1, "Connected \x80");
    // There is no panel 5: the call is ignored and adds no panel.
    bar.SetPanelText(5, "ignored");
    EXPECT_EQ(bar.PanelText(1), "Connected \x80");
    EXPECT_EQ(bar.PanelText(0), "");
    // Reading a panel that does not exist gives an empty text, here for a negative index.
    EXPECT_EQ(bar.PanelText(-1), "");
    // A new set of panels replaces the old one and does not add to it: one panel is left, with an
    // empty text.
    bar.SetPanels({50});
    EXPECT_EQ(bar.PanelCount(), 1);
    EXPECT_EQ(bar.PanelText(0), "");
}

}  // namespace
