/*
 * Drives the small modal dialogs of the grid as a user would and checks what each hands back. A
 * test builds a form, queues a script with ExpectModal and then calls ShowModal, which runs the
 * script on the open form and returns the code of the button that closed it. A script therefore
 * has to close its form on each path, or ShowModal would not return. Results come back through a
 * string the test owns, or through GetDate, and are checked once the form is closed. Some tests
 * act on the controls directly; others send keys to the window, so that focus and tab order are
 * tested too.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QWindow>

#include "DialogControls.h"
#include "grid/ControlTools.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TConfirmationForm.h"
#include "grid/TEnumInputForm.h"
#include "grid/TFilteredListForm.h"
#include "grid/TGenericBOForm.h"
#include "grid/TStringInputForm.h"
#include "guisupport/Announcements.h"
#include "guisupport/CalendarKeys.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Memo.h"
#include "toolkit/MonthCalendar.h"
#include "toolkit/QtText.h"

namespace {

using Lines = std::vector<std::string>;

// A line feed ends a line and does not begin a new one: "\n" is one empty line, a trailing line
// feed adds none, and an empty text has no lines. A carriage return stays part of its line.
// Sorting compares bytes as unsigned values, so capitals come before small letters and \xE9 comes
// after "~".
TEST(GenericBOForm, SplitsLinesInOrderOrSortedByByteValue) {
    struct Case {
        std::string text;
        bool sort;
        Lines lines;
    };
    const Case cases[] = {
        {"one\ntwo\nthree", false, {"one", "two", "three"}},
        {"beta\nAlpha\nalpha", true, {"Alpha", "alpha", "beta"}},
        {"beta\nAlpha\nalpha\n", false, {"beta", "Alpha", "alpha"}},
        {"no line feed", false, {"no line feed"}},
        {"", false, {}},
        {"\n", false, {""}},
        {"a\r\nb\r\n", false, {"a\r", "b\r"}},
        {"a\n\nb", true, {"", "a", "b"}},
        {"z\n\xE9\n~", true, {"z", "~", "\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TGenericBOForm::SplitText(c.text, c.sort), c.lines);
        // The form has to hold the same lines as the static split, so each row checks both ways
        // in.
        TGenericBOForm form(nullptr, c.sort, c.text);
        EXPECT_EQ(form.Lines(), c.lines);
    }
}

TEST(GenericBOForm, ShowsTheLinesReadOnlyInAFixedPitchMemoAndClosesWithExit) {
    ScriptedUi ui;
    TGenericBOForm form(nullptr, true, "beta\nAlpha\nalpha\n");
    EXPECT_EQ(FromQt(form.windowTitle()), "Generic Business Object Summary");
    ui.ExpectModal<TGenericBOForm>([](TGenericBOForm& f) {
        auto* memo = f.Control<Memo>("SummaryMemo");
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_TRUE(memo->font().fixedPitch());
        EXPECT_EQ(memo->font().pixelSize(), 12);
        // The memo joins the sorted lines without a line feed after the last, although the source
        // text ended in one.
        EXPECT_EQ(memo->Text(), "Alpha\nalpha\nbeta");
        // Esc gives mrOk here, just as the Exit button does below: the form only shows text, so
        // there is nothing to cancel.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);

    TGenericBOForm empty(nullptr, false, "");
    ui.ExpectModal<TGenericBOForm>([](TGenericBOForm& f) {
        EXPECT_EQ(f.Control<Memo>("SummaryMemo")->Text(), "");
        f.Control<QPushButton>("ExitButton")->click();
    });
    EXPECT_EQ(empty.ShowModal(), mrOk);
}

// A text taller than the memo opens at its first line, whether it overflows by one line or by many.
TEST(GenericBOForm, OpensAtTheFirstLine) {
    for (int count : {3, 17, 18, 19, 20, 60}) {
        SCOPED_TRACE(count);
        std::string text;
        for (int i = 1; i <= count; ++i) text += "Field" + std::to_string(i) + "\n";
        ScriptedUi ui;
        TGenericBOForm form(nullptr, false, text);
        ui.ExpectModal<TGenericBOForm>([](TGenericBOForm& f) {
            // Lets pending layout and scroll events run first; a jump away from the top that came
            // after opening would otherwise be missed.
            QTest::qWait(20);
            auto* memo = f.Control<Memo>("SummaryMemo");
            EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
            // Asks which line lies at the top left corner of the view, which checks what is really
            // shown there and not just the scroll bar's number.
            EXPECT_EQ(memo->cursorForPosition(QPoint(4, 4)).block().text().toStdString(), "Field1");
            f.Control<QPushButton>("ExitButton")->click();
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
    }
}

// OK becomes enabled as soon as something is typed, and the number is compared when OK is clicked.
// That is why 24 enables the button but then raises the validation box, while 25 closes the form.
TEST(ConfirmationForm, AWrongNumberShowsTheValidationBoxAndKeepsTheDialogOpen) {
    ScriptedUi ui;
    TConfirmationForm form(nullptr, 25, true, "Delete Accounts", "Delete the 25 displayed accounts");
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& f) {
          EXPECT_EQ(FromQt(f.windowTitle()), "Delete Accounts");
          EXPECT_EQ(FromQt(f.Control<QLabel>("MessageLabel")->text()), "Delete the 25 displayed accounts");
          auto* edit = f.Control<Edit>("ConfirmationEdit");
          auto* ok = f.Control<QPushButton>("OKButton");
          EXPECT_TRUE(edit->isEnabled());
          EXPECT_TRUE(f.Control<QLabel>("ConfirmationLabel")->isEnabled());
          EXPECT_FALSE(ok->isEnabled());
          QTest::keyClicks(edit, "24");
          EXPECT_TRUE(ok->isEnabled());
          // Moves the focus away from the edit, so that finding it there after the box proves that
          // the form put it back.
          f.Control<QPushButton>("CancelButton")->setFocus();
          ok->click();
          EXPECT_TRUE(f.isVisible());
          EXPECT_EQ(f.focusWidget(), edit);
          // Selecting everything makes the new digits replace the old ones; without it the edit
          // would hold 2425.
          edit->selectAll();
          QTest::keyClicks(edit, "25");
          ok->click();
      })
        .ExpectBox("Confirmation Validation", "You have to enter exact value to confirm the operation",
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// Return and the keypad's Enter both cancel, even after the right number has been typed, so
// confirming takes a deliberate press of OK. Keep this in mind before changing the default button.
TEST(ConfirmationForm, WithoutARequiredNumberOkIsEnabledAndEnterCancels) {
    ScriptedUi ui;
    TConfirmationForm form(nullptr, 3, false, "Link", "Link 3 accounts");
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& f) {
        EXPECT_FALSE(f.Control<Edit>("ConfirmationEdit")->isEnabled());
        EXPECT_FALSE(f.Control<QLabel>("ConfirmationLabel")->isEnabled());
        EXPECT_TRUE(f.Control<QPushButton>("OKButton")->isEnabled());
        // OK is enabled at this point, so the mrCancel below shows that Return goes to Cancel by
        // choice and not for want of an enabled OK.
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    TConfirmationForm required(nullptr, 2, true, "Delete", "Delete 2 positions");
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& f) {
        auto* edit = f.Control<Edit>("ConfirmationEdit");
        QTest::keyClicks(edit, "2");
        QTest::keyClick(edit, Qt::Key_Enter);
    });
    EXPECT_EQ(required.ShowModal(), mrCancel);

    TConfirmationForm free(nullptr, 2, false, "Flag", "Flag 2 accounts");
    ui.ExpectModal<TConfirmationForm>(
        [](TConfirmationForm& f) { f.Control<QPushButton>("OKButton")->click(); });
    EXPECT_EQ(free.ShowModal(), mrOk);
}

TEST(StringInputForm, OpensWithTheTextSelectedCanOnlyBeWidenedAndCopiesBackOnOk) {
    ScriptedUi ui;
    std::string text = "old";
    TStringInputForm form(nullptr, "New value", &text);
    EXPECT_EQ(FromQt(form.windowTitle()), "Default Edit Form");
    EXPECT_EQ(FromQt(form.Control<QLabel>("StringInputLabel")->text()), "New value");
    // Equal minimum and maximum heights fix the height. The minimum width is the opening width and
    // the maximum lies above it, so the form can grow sideways but not shrink.
    EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
    EXPECT_EQ(form.minimumHeight(), form.height());
    EXPECT_EQ(form.minimumWidth(), form.width());
    EXPECT_GT(form.maximumWidth(), form.width());
    ui.ExpectModal<TStringInputForm>([](TStringInputForm& f) {
        auto* edit = f.Control<Edit>("StringInputEdit");
        EXPECT_EQ(edit->selectedText(), "old");
        EXPECT_EQ(f.focusWidget(), edit);
        // The edit holds Unicode, while the caller's string gets one byte per character in
        // Windows-1252: the accented e becomes \xE9 and the euro sign \x80. In UTF-8 the two would
        // take five bytes.
        TypeText(edit, QString::fromUtf8("Caf\u00e9 \u20ac"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(text, "Caf\xE9 \x80");

    // Starts from the result of the first form, so the last check shows that Cancel keeps the
    // caller's string byte for byte.
    TStringInputForm cancelled(nullptr, "New value", &text);
    ui.ExpectModal<TStringInputForm>([](TStringInputForm& f) {
        TypeText(f.Control<Edit>("StringInputEdit"), "other");
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(cancelled.ShowModal(), mrCancel);
    EXPECT_EQ(text, "Caf\xE9 \x80");
}

// The list is sorted without regard to case, so "abc" comes before "ABd"; where two values differ
// in case alone, the capital comes first, whatever their order in the input. Duplicates are kept,
// and the preset selects the first match: "Put" stands at 4 and 5, and 4 is chosen.
TEST(EnumInputForm, ListsTheValuesSortedSelectsThePresetAndHandsBackTheChoice) {
    ScriptedUi ui;
    std::string value = "Put";
    const std::vector<std::string> values = {"Put", "call", "ABd", "abc", "Call", "Put"};
    TEnumInputForm form(nullptr, &value, "CallPutCode", values);
    EXPECT_EQ(FromQt(form.windowTitle()), "Value Selection Form");
    EXPECT_EQ(FromQt(form.Control<QLabel>("EnumInputLabel")->text()), "CallPutCode");
    EXPECT_EQ(form.height(), 159);
    EXPECT_EQ(form.maximumHeight(), 159);
    EXPECT_EQ(form.minimumWidth(), 239);
    ui.ExpectModal<TEnumInputForm>([](TEnumInputForm& f) {
        auto* combo = f.Control<ComboBox>("EnumInputComboBox");
        EXPECT_EQ(Items(combo), (std::vector<std::string>{"abc", "ABd", "Call", "call", "Put", "Put"}));
        EXPECT_EQ(combo->ItemIndex(), 4);
        EXPECT_TRUE(f.Control<QPushButton>("OkButton")->isEnabled());
        // Picks the second "Put". The caller gets the text and not the position, so the value
        // reads the same as before.
        combo->SetItemIndex(5);
        f.Control<QPushButton>("OkButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(value, "Put");

    // A preset that is not among the values selects nothing, and OK stays disabled until the user
    // chooses. Return must not get past that: the form stays open and the value is not replaced by
    // an empty one.
    value = "Over";
    TEnumInputForm absent(nullptr, &value, "CallPutCode", values);
    ui.ExpectModal<TEnumInputForm>([](TEnumInputForm& f) {
        auto* combo = f.Control<ComboBox>("EnumInputComboBox");
        auto* ok = f.Control<QPushButton>("OkButton");
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        // Setting the index in code does not send activated, which Qt keeps for a choice by the
        // user, so the test sends it itself. Index 2 of the sorted list is "Call".
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_EQ(absent.ShowModal(), mrOk);
    EXPECT_EQ(value, "Call");

    // A line is chosen before Esc, so an unchanged "Call" shows that the choice is copied on OK
    // and not at the moment of selection.
    TEnumInputForm escaped(nullptr, &value, "CallPutCode", values);
    ui.ExpectModal<TEnumInputForm>([](TEnumInputForm& f) {
        f.Control<ComboBox>("EnumInputComboBox")->SetItemIndex(0);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(escaped.ShowModal(), mrCancel);
    EXPECT_EQ(value, "Call");
}

// Reads the calendar's own format for the date. A date that was given no format has normal weight,
// so it counts as not bold.
bool IsBold(const MonthCalendar* calendar, int year, int month, int day) {
    return calendar->dateTextFormat(QDate(year, month, day)).fontWeight() == QFont::Bold;
}

// Moves to the date and then sends the signal of a click. The two can differ: for a date outside
// the range the calendar stays within its limits, while the signal still carries the date passed
// in.
void ClickDate(MonthCalendar* calendar, const QDate& date) {
    calendar->SetDate(date);
    emit calendar->clicked(date);
}

TEST(BoldDateInputForm, OnlyAClickOnABoldDateEnablesOk) {
    ScriptedUi ui;
    TBoldDateInputForm form(nullptr, "Report Date", "Choose the report date");
    EXPECT_EQ(FromQt(form.windowTitle()), "Bold Date Selection");
    form.AddBoldDate(FormDateTime::Date(2026, 3, 2));
    // Without dropping 10:30, the click on 4 March below would not match this entry, since a
    // calendar date has no time of day.
    form.AddBoldDate(FormDateTime{2026, 3, 4, 10, 30, 0, 0});  // the time of day is dropped
    form.AddBoldDate(FormDateTime::Date(2026, 4, 1));
    form.SetDateRange(FormDateTime::Date(2026, 3, 1), FormDateTime::Date(2026, 4, 30));
    ui.ExpectModal<TBoldDateInputForm>([](TBoldDateInputForm& f) {
        auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
        auto* label = f.Control<QLabel>("SelectedDateLabel");
        auto* ok = f.Control<QPushButton>("OKButton");
        // The title given to the constructor shows once the form is open; before that the window
        // still has its general title, as checked above.
        EXPECT_EQ(FromQt(f.windowTitle()), "Report Date");
        EXPECT_EQ(FromQt(f.Control<QLabel>("TitleLabel")->text()), "Choose the report date");
        EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2026, 4, 30));

        // Moving to a bold date in code is not a choice. The bold dates are marked by now, yet OK
        // stays disabled until a click.
        calendar->SetDate(QDate(2026, 3, 2));
        EXPECT_TRUE(IsBold(calendar, 2026, 3, 2));
        EXPECT_TRUE(IsBold(calendar, 2026, 3, 4));
        EXPECT_FALSE(IsBold(calendar, 2026, 3, 3));
        EXPECT_FALSE(ok->isEnabled());  // no click yet

        ClickDate(calendar, QDate(2026, 3, 3));
        // Compares the fixed beginning alone, which leaves the way the date itself is written
        // open.
        EXPECT_TRUE(FromQt(label->text()).starts_with("Invalid Date: "));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_FALSE(ok->isEnabled());

        ClickDate(calendar, QDate(2026, 3, 4));
        EXPECT_TRUE(FromQt(label->text()).starts_with("Selected Date: "));
        // The red of a refused date has to go when a bold one is chosen, or the label would still
        // look like an error.
        EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(ok->isEnabled());

        calendar->SetDate(QDate(2026, 6, 1));  // outside the range: the calendar keeps within it
        EXPECT_LE(calendar->Date(), QDate(2026, 4, 30));
        EXPECT_TRUE(IsBold(calendar, 2026, 4, 1));
        // The bold date of the next month works like the others, and the last click counts:
        // GetDate gives 1 April and not 4 March, which was clicked earlier.
        ClickDate(calendar, QDate(2026, 4, 1));
        ok->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.GetDate(), FormDateTime::Date(2026, 4, 1));
}

TEST(BoldDateInputForm, AMonthWithoutBoldDatesNeverEnablesOk) {
    ScriptedUi ui;
    TBoldDateInputForm form(nullptr, "No Position", "Declaration date");
    form.AddBoldDate(FormDateTime::Date(2026, 5, 20));
    form.SetDateRange(FormDateTime::Date(2026, 3, 1), FormDateTime::Date(2026, 3, 31));
    // Before a choice the form answers with a default date and time, so callers should look at the
    // result of ShowModal before they use GetDate.
    EXPECT_EQ(form.GetDate(), FormDateTime());
    ui.ExpectModal<TBoldDateInputForm>([](TBoldDateInputForm& f) {
        auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
        for (int day : {1, 15, 31}) {
            ClickDate(calendar, QDate(2026, 3, day));
            EXPECT_FALSE(f.Control<QPushButton>("OKButton")->isEnabled());
        }
        // 20 May is bold but outside the range. The click signal carries it all the same, and OK
        // must still stay disabled.
        ClickDate(calendar, QDate(2026, 5, 20));
        EXPECT_FALSE(f.Control<QPushButton>("OKButton")->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// Return in the focused calendar chooses its date as a click does, then answers as the default
// button would: OK on a bold date, nothing on another date, whatever was clicked before.
TEST(BoldDateInputForm, ReturnInTheCalendarPressesOkOnlyWhenItIsEnabled) {
    const struct {
        // The rows cover a date that was merely moved to, one refused by a click and one accepted
        // by a click.
        const char* name;
        QDate clicked;  // none when null
        bool closes;
    } cases[] = {
        {"no click, on a bold date", QDate(), true},
        {"a date that is not bold", QDate(2026, 3, 3), false},
        {"a bold date", QDate(2026, 3, 4), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        TBoldDateInputForm form(nullptr, "Report Date", "Choose the report date");
        form.AddBoldDate(FormDateTime::Date(2026, 3, 2));
        form.AddBoldDate(FormDateTime::Date(2026, 3, 4));
        form.SetDateRange(FormDateTime::Date(2026, 3, 1), FormDateTime::Date(2026, 3, 31));
        ui.ExpectModal<TBoldDateInputForm>([&c](TBoldDateInputForm& f) {
            auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
            // Puts the calendar on a bold date in each row. In the first row nothing is clicked,
            // so Return has to choose 2 March by itself and then press OK.
            calendar->SetDate(QDate(2026, 3, 2));
            if (c.clicked.isValid()) ClickDate(calendar, c.clicked);
            calendar->setFocus();
            // The focus sits on a widget inside the calendar, not on the calendar itself, so the
            // keys have to be sent to that inner widget.
            QWidget* focused = f.focusWidget();
            ASSERT_NE(focused, nullptr);
            ASSERT_TRUE(calendar->isAncestorOf(focused));
            // In the first row OK is still disabled here although Return will close the form: the
            // key first chooses the date, which enables OK, and then presses it.
            EXPECT_EQ(f.Control<QPushButton>("OKButton")->isEnabled(), c.clicked.isValid() && c.closes);
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(focused, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                EXPECT_EQ(f.isVisible(), !c.closes);
                // Once Return has closed the form there is nothing left to send Enter to. On a
                // date that is not bold both keys are tried, and Esc ends the dialog below.
                if (!f.isVisible()) return;
            }
            QTest::keyClick(focused, Qt::Key_Escape);
        });
        EXPECT_EQ(form.ShowModal(), c.closes ? mrOk : mrCancel);
        if (c.closes) {
            EXPECT_EQ(ToQDate(form.GetDate()), c.clicked.isValid() ? c.clicked : QDate(2026, 3, 2));
        }
    }
}

// The keyboard's click in the calendar: the arrow keys move, Space or Return choose the date as a
// click does (the label, OK), and Return then answers as OK does; the label is heard as it shows.
TEST(BoldDateInputForm, TheArrowKeysAndSpaceOrReturnChooseADateAsAClickDoes) {
    const struct {
        const char* name;
        // The key that chooses 4 March. Space chooses and leaves the form open, so that row needs
        // a Return afterwards; Return chooses and closes in one step.
        int key;
        bool closes;
    } cases[] = {{"space", Qt::Key_Space, false}, {"return", Qt::Key_Return, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        TBoldDateInputForm form(nullptr, "Report Date", "Choose the report date");
        form.AddBoldDate(FormDateTime::Date(2026, 3, 2));
        form.AddBoldDate(FormDateTime::Date(2026, 3, 4));
        form.SetDateRange(FormDateTime::Date(2026, 3, 1), FormDateTime::Date(2026, 3, 31));
        ui.ExpectModal<TBoldDateInputForm>([&c](TBoldDateInputForm& f) {
            auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
            auto* label = f.Control<QLabel>("SelectedDateLabel");
            auto* ok = f.Control<QPushButton>("OKButton");
            // The dialog opens with the days under the keys.
            ASSERT_TRUE(calendar->isAncestorOf(f.focusWidget()));
            Announcements announcements;
            ASSERT_TRUE(ArrowTo(calendar, QDate(2026, 3, 3)));
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_TRUE(announcements.Of(label).empty());  // the arrows only move
            PlatformKey(f.windowHandle(), Qt::Key_Space);
            EXPECT_TRUE(FromQt(label->text()).starts_with("Invalid Date: "));
            // A screen reader hears the new label through two events, in this order: the changed
            // name, then an alert.
            EXPECT_EQ(announcements.Of(label),
                      (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::Alert}));
            EXPECT_FALSE(ok->isEnabled());
            ASSERT_TRUE(ArrowTo(calendar, QDate(2026, 3, 4)));
            PlatformKey(f.windowHandle(), c.key);
            EXPECT_EQ(f.isVisible(), !c.closes);
            if (c.closes) return;
            EXPECT_TRUE(FromQt(label->text()).starts_with("Selected Date: "));
            EXPECT_TRUE(ok->isEnabled());
            PlatformKey(f.windowHandle(), Qt::Key_Return);
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_EQ(form.GetDate(), FormDateTime::Date(2026, 3, 4));
    }
}

// Goes by the form's own count and not by the rows of the grid, which keeps one blank row when
// nothing matches.
Lines Shown(const TFilteredListForm& form) {
    Lines lines;
    for (std::size_t i = 0; i < form.ShownCount(); ++i) lines.push_back(form.Shown(i));
    return lines;
}

// The set orders by byte value, and the form shows its items in that order: capitals, then small
// letters, then "\xE9t\xE9".
const std::set<std::string> kSymbols = {"ABC", "ABD", "AB", "abc", "BAB", "B", "XYZ", "\xE9t\xE9"};

TEST(FilteredListForm, ShowsTheItemsThatBeginWithTheTextCaseSensitively) {
    struct Case {
        std::string filter;
        Lines shown;
    };
    const Case cases[] = {
        {"", {"AB", "ABC", "ABD", "B", "BAB", "XYZ", "abc", "\xE9t\xE9"}},
        {"AB", {"AB", "ABC", "ABD"}},
        {"ABC", {"ABC"}},
        {"ab", {"abc"}},
        {"B", {"B", "BAB"}},
        {"\xE9", {"\xE9t\xE9"}},
        {"Q", {}},
        {"ABCD", {}},
    };
    // One form serves all rows, so the filter has to widen again as well as narrow: "B" after "ab"
    // must bring back lines hidden a moment before.
    TFilteredListForm form(nullptr);
    std::string text;
    form.Prepare("External Symbol", &text, kSymbols);
    auto* edit = form.Control<Edit>("ItemFilterEdit");
    auto* grid = form.Control<QTableView>("ItemStringGrid");
    EXPECT_EQ(FromQt(form.windowTitle()), "External Symbol");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        edit->SetText(c.filter);
        EXPECT_EQ(Shown(form), c.shown);
        // The grid keeps at least one row. With no match that row is blank, so the count alone
        // does not say whether anything was found.
        EXPECT_EQ(grid->model()->rowCount(), std::max<int>(1, static_cast<int>(c.shown.size())));
        EXPECT_EQ(FromQt(grid->model()->index(0, 0).data().toString()), c.shown.empty() ? "" : c.shown[0]);
    }
}

// The row counts within the filtered list, not within all items: with "AB" typed, row 2 is "ABD".
// The line is made current first, as a real double click would do.
void DoubleClickRow(TFilteredListForm& form, int row) {
    auto* grid = form.Control<QTableView>("ItemStringGrid");
    const QModelIndex index = grid->model()->index(row, 0);
    grid->setCurrentIndex(index);
    emit grid->doubleClicked(index);
}

TEST(FilteredListForm, ADoubleClickPicksTheLineAndEscOrTheCloseBoxCancel) {
    ScriptedUi ui;
    std::set<std::string> items = kSymbols;
    struct Case {
        const char* name;
        std::string initial;
        std::function<void(TFilteredListForm&)> drive;
        int result;
        std::string text;
    };
    // The initial text is the filter the form opens with. With "Q" nothing matches, and a double
    // click on the blank row closes with mrOk but leaves the text as it was.
    const Case cases[] = {
        {"double click", "AB", [](TFilteredListForm& f) { DoubleClickRow(f, 2); }, mrOk, "ABD"},
        {"empty row", "Q", [](TFilteredListForm& f) { DoubleClickRow(f, 0); }, mrOk, "Q"},
        {"esc in the edit", "AB",
         [](TFilteredListForm& f) {
             QTest::keyClick(f.Control<Edit>("ItemFilterEdit"), Qt::Key_Return);
             EXPECT_TRUE(f.isVisible());
             QTest::keyClick(f.Control<Edit>("ItemFilterEdit"), Qt::Key_Escape);
         },
         mrCancel, "AB"},
        {"esc in the list", "",
         [](TFilteredListForm& f) {
             auto* grid = f.Control<QTableView>("ItemStringGrid");
             // Makes a line current before Esc, to show that a current line is not copied back on
             // cancel.
             grid->setCurrentIndex(grid->model()->index(1, 0));
             QTest::keyClick(grid, Qt::Key_Escape);
         },
         mrCancel, ""},
        {"close box", "B", [](TFilteredListForm& f) { f.close(); }, mrCancel, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.initial;
        TFilteredListForm form(nullptr);
        form.Prepare("External Symbol", &text, items);
        // With a shared set, "ABA" would slip in before "ABC" and row 2 of the first case would
        // become "ABC" instead of "ABD".
        items.insert("ABA");  // the form holds its own copy
        ui.ExpectModal<TFilteredListForm>(c.drive);
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_EQ(text, c.text);
        // Takes the entry out again, so that the next form is prepared from the original items.
        items.erase("ABA");
    }
}

// The chooser by keys alone: what is typed narrows the list, Tab goes to the list and back (it
// never stays in the list), the arrow keys choose a line and Return picks it, as a double click
// does; Return in the text box picks once a line of the list is current.
TEST(FilteredListForm, ByKeysTabGoesBetweenTheBoxAndTheListAndReturnPicks) {
    // Both rows make "ABD" current by keys and differ in where the focus is when Return is
    // pressed.
    ScriptedUi ui;
    const struct {
        const char* name;
        bool fromTheBox;
        std::string picked;
    } cases[] = {{"return in the list", false, "ABD"}, {"return in the box", true, "ABD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        TFilteredListForm form(nullptr);
        form.Prepare("External Symbol", &text, kSymbols);
        ui.ExpectModal<TFilteredListForm>([&c](TFilteredListForm& f) {
            auto* edit = f.Control<Edit>("ItemFilterEdit");
            auto* grid = f.Control<QTableView>("ItemStringGrid");
            QWindow* window = f.windowHandle();
            ASSERT_EQ(f.focusWidget(), edit);
            PlatformType(window, "AB");
            EXPECT_EQ(Shown(f), (Lines{"AB", "ABC", "ABD"}));
            PlatformKey(window, Qt::Key_Return);  // no line is current yet
            EXPECT_TRUE(f.isVisible());
            PlatformKey(window, Qt::Key_Tab);
            EXPECT_EQ(f.focusWidget(), grid);
            for (int i = 0; i < 3; ++i) PlatformKey(window, Qt::Key_Down);  // down to the last line
            EXPECT_EQ(grid->currentIndex().row(), 2);
            // A table would normally use Tab to move between its cells; here it has to leave the
            // list, or a keyboard user would be caught in it.
            PlatformKey(window, Qt::Key_Tab);
            EXPECT_EQ(f.focusWidget(), edit);
            // Shift+Tab leads back to the list, and the current line survives the trip. In the
            // other row the focus stays in the box, and Return picks that same line.
            if (!c.fromTheBox) {
                PlatformKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
                EXPECT_EQ(f.focusWidget(), grid);
                EXPECT_EQ(grid->currentIndex().row(), 2);
            }
            PlatformKey(window, Qt::Key_Return);
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_EQ(text, c.picked);
    }
}

// The summary is read by keys: it has the focus when the form opens, the arrow keys move through
// its lines, Tab goes to Exit and back, and Return closes the form.
TEST(GenericBOForm, TheTextIsReachedAndReadByKeys) {
    ScriptedUi ui;
    // Left unsorted so that the line below the first is "ReportDate"; sorted, it would be
    // "LongQuantity".
    TGenericBOForm form(nullptr, false, "AccountNumber\nReportDate\nLongQuantity");
    ui.ExpectModal<TGenericBOForm>([](TGenericBOForm& f) {
        auto* memo = f.Control<Memo>("SummaryMemo");
        QWindow* window = f.windowHandle();
        ASSERT_EQ(f.focusWidget(), memo);
        PlatformKey(window, Qt::Key_Down);
        EXPECT_EQ(memo->textCursor().block().text().toStdString(), "ReportDate");
        // Tab has to move the focus and not insert a tab character, which the check of the memo's
        // text below confirms.
        PlatformKey(window, Qt::Key_Tab);
        EXPECT_EQ(f.focusWidget(), f.Control<QPushButton>("ExitButton"));
        PlatformKey(window, Qt::Key_Tab);
        EXPECT_EQ(f.focusWidget(), memo);
        EXPECT_EQ(memo->Text(), "AccountNumber\nReportDate\nLongQuantity");  // nothing typed into it
        PlatformKey(window, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

}  // namespace
