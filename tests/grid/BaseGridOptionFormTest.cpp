/*
 * Drives the grid options dialog and checks what its controls show, what its working copy holds
 * and what reaches the caller's BaseGridOption. The form is given a grid and edits a copy of it:
 * GetOptions shows the copy, while the grid itself changes only after OK. Controls are looked up
 * by type and name, and setting their text or clicking them runs the form's own handlers. Tests of
 * the modal result queue a script in ScriptedUi before ShowModal, and that script has to press OK
 * or Cancel to end the call. The other tests work on a form that is constructed but not shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/BaseIniFile.h"
#include "grid/TBaseGridOptionForm.h"
#include "guisupport/RecordingCanvas.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Memo.h"
#include "toolkit/QtText.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/UpDownEdit.h"

namespace {

using Lines = std::vector<std::string>;

// Delivers the focus loss directly, so the form need not be visible or own the keyboard focus.
// sendEvent runs the handlers before it returns and does not take ownership, which is why the
// event can live on the stack and callers can check the result on the next line.
void LeaveEdit(UpDownEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

bool OkEnabled(TBaseGridOptionForm& f) {
    return f.Control<QPushButton>("OKButton")->isEnabled();
}

// The grid gets values unlike the defaults (row height 30 instead of 24, for example), so a page
// that ignored the grid and showed defaults would fail.
TEST(BaseGridOptionForm, ShowsItsPagesAndTheCopysValuesAndCancelDiscardsChanges) {
    ScriptedUi ui;
    BaseIniFile file("");
    BaseGridOption grid;
    grid.SetGridSelection(0);
    grid.SetRowHeight(30);
    grid.SetCellLeftOffset(4);
    grid.SetCellTopOffset(1);
    FontSpec font;
    font.name = "Courier New";
    font.height = -16;
    font.italic = true;
    font.underline = true;
    grid.SetFont(font);
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    EXPECT_EQ(FromQt(form.windowTitle()), "Application Grid Options");
    // The script must be queued before ShowModal, which runs it while the dialog is open. A
    // failing ASSERT inside the lambda leaves only the lambda, so the clicks after it are skipped.
    ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
        auto* pages = f.Control<QTabWidget>("BaseGridOptionsPageControl");
        ASSERT_EQ(pages->count(), 3);
        EXPECT_EQ(FromQt(pages->tabText(0)), "&Selection");
        EXPECT_EQ(FromQt(pages->tabText(1)), "&Fonts");
        EXPECT_EQ(FromQt(pages->tabText(2)), "Displa&y");
        EXPECT_EQ(pages->currentIndex(), 0);
        auto* selection = f.Control<RadioGroup>("GridSelectionRadioGroup");
        EXPECT_EQ(FromQt(selection->title()), "Grid Selection");
        EXPECT_EQ(FromQt(selection->Button(0)->text()), "Based on d&ata");
        EXPECT_EQ(FromQt(selection->Button(1)->text()), "Based on row &number");
        EXPECT_EQ(selection->ItemIndex(), 0);
        // Filling the controls from the grid must not count as a change, so OK starts out
        // disabled.
        EXPECT_FALSE(OkEnabled(f));

        pages->setCurrentIndex(1);
        EXPECT_EQ(FromQt(f.Control<QLabel>("NameValueLabel")->text()), "Courier New");
        EXPECT_EQ(FromQt(f.Control<QLabel>("StyleValueLabel")->text()), "[Italic, Underline]");
        // Height -16 shows as size 12, which fits 72 points to 96 pixels: 16 * 72 / 96 = 12.
        EXPECT_EQ(FromQt(f.Control<QLabel>("SizeValueLabel")->text()), "12");
        auto* memo = f.Control<Memo>("SampleMemo");
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->Text(), "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n0123456789");
        EXPECT_TRUE(memo->font().italic());

        pages->setCurrentIndex(2);
        EXPECT_EQ(f.Control<UpDownEdit>("RowHeightEdit")->Text(), "30");
        EXPECT_EQ(f.Control<UpDownEdit>("CellLeftOffsetEdit")->Text(), "4");
        EXPECT_EQ(f.Control<UpDownEdit>("CellTopOffsetEdit")->Text(), "1");
        EXPECT_EQ(f.Control<DrawGrid>("SampleDrawGrid")->rowHeight(1), 30);
        // Turning the pages is no change either, so OK is still disabled here.
        EXPECT_FALSE(OkEnabled(f));

        selection->SetItemIndex(1);
        // The working copy follows the radio group at once, before any button is pressed. The grid
        // still has 0 after the dialog closes.
        EXPECT_EQ(f.GetOptions().GetGridSelection(), 1);
        f.Control<UpDownEdit>("RowHeightEdit")->SetText("50");
        EXPECT_TRUE(OkEnabled(f));
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(grid.GetGridSelection(), 0);
    EXPECT_EQ(grid.GetRowHeight(), 30);
}

// A number outside the range is stored as the nearest limit while the typed text stays: "150"
// stores 100 and still reads "150". Text that is not a whole number stores the minimum and is
// replaced by it: "abc" becomes 2 in both places. The limits are 2 to 100 for the row height and 0
// to 10 for the offsets.
TEST(BaseGridOptionForm, ClampsTypedValuesToTheUpDownsRange) {
    BaseIniFile file("");
    BaseGridOption grid;
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    struct Case {
        const char* edit;
        const char* typed;
        int32_t stored;
        const char* text;  // the edit's text afterwards
    };
    const Case cases[] = {
        {"RowHeightEdit", "150", 100, "150"},   {"RowHeightEdit", "1", 2, "1"},
        {"RowHeightEdit", "-7", 2, "-7"},       {"RowHeightEdit", "abc", 2, "2"},
        {"RowHeightEdit", "", 2, "2"},          {"RowHeightEdit", "57", 57, "57"},
        {"CellLeftOffsetEdit", "11", 10, "11"}, {"CellLeftOffsetEdit", "x", 0, "0"},
        {"CellLeftOffsetEdit", "6", 6, "6"},    {"CellTopOffsetEdit", "-1", 0, "-1"},
        {"CellTopOffsetEdit", "3 ", 0, "0"},    {"CellTopOffsetEdit", "10", 10, "10"},
    };
    // The rows share one form and run in order, so each starts from the state the row before left.
    // Since nothing resets the form in between, the modified check after the first row shows that
    // later input does not clear the flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        auto* edit = form.Control<UpDownEdit>(c.edit);
        edit->SetText(c.typed);
        const BaseGridOption& options = form.GetOptions();
        const int32_t stored = std::string(c.edit) == "RowHeightEdit"        ? options.GetRowHeight()
                               : std::string(c.edit) == "CellLeftOffsetEdit" ? options.GetCellLeftOffset()
                                                                             : options.GetCellTopOffset();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_TRUE(form.IsModified());
    }
    auto* height = form.Control<UpDownEdit>("RowHeightEdit");
    height->SetText("60");
    EXPECT_EQ(form.ReadClampedValue(height), 60);
    // For text that is not a number, the return value, the text and the up-down's position all end
    // at the minimum, 2.
    height->SetText("zz");
    EXPECT_EQ(form.ReadClampedValue(height), 2);
    EXPECT_EQ(height->Text(), "2");
    EXPECT_EQ(height->Position(), 2);
    // OK was not pressed, so the caller's grid still has its default height.
    EXPECT_EQ(grid.GetRowHeight(), 24);
}

// Typing a number out of range changes the stored value but not the up-down's position. With "150"
// the copy holds 100 while the position is still 24; leaving the edit writes 24 back as text and
// reads it again, so the copy returns to 24 as well.
TEST(BaseGridOptionForm, LeavingAnEditPutsTheUpDownsPositionBackAndReadsItAgain) {
    BaseIniFile file("");
    BaseGridOption grid;
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    auto* height = form.Control<UpDownEdit>("RowHeightEdit");
    height->SetText("150");
    EXPECT_EQ(form.GetOptions().GetRowHeight(), 100);
    LeaveEdit(height);
    EXPECT_EQ(height->Text(), "24");
    EXPECT_EQ(form.GetOptions().GetRowHeight(), 24);

    // A number within the range does move the position, so leaving the edit keeps it.
    height->SetText("40");
    LeaveEdit(height);
    EXPECT_EQ(height->Text(), "40");
    EXPECT_EQ(form.GetOptions().GetRowHeight(), 40);

    auto* left = form.Control<UpDownEdit>("CellLeftOffsetEdit");
    // Leading zeros are accepted as the number 7, and leaving the edit rewrites the text in its
    // plain form.
    left->SetText("007");
    EXPECT_EQ(form.GetOptions().GetCellLeftOffset(), 7);
    LeaveEdit(left);
    EXPECT_EQ(left->Text(), "7");
}

// The modified state records that something was edited, not that values differ: going from 24 to
// 30 and back to 24 leaves OK enabled.
TEST(BaseGridOptionForm, OkStaysEnabledAfterAChangeBackAndHandsTheCopyBack) {
    ScriptedUi ui;
    BaseIniFile file("");
    BaseGridOption grid;
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    FontSpec chosen;
    chosen.name = "Arial";
    chosen.height = -13;
    chosen.bold = true;
    chosen.underline = true;  // not offered by the dialog: stays as it was
    chosen.color = clRed;
    // The two font answers queued after the lambda are used in order: the first click on the font
    // button gets the chosen font, the second gets no font and must leave the first choice in
    // place.
    ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
          auto* height = f.Control<UpDownEdit>("RowHeightEdit");
          height->SetText("30");
          height->SetText("24");
          EXPECT_TRUE(OkEnabled(f));
          f.Control<QTabWidget>("BaseGridOptionsPageControl")->setCurrentIndex(1);
          f.Control<QPushButton>("ChangeFontsButton")->click();
          EXPECT_EQ(FromQt(f.Control<QLabel>("NameValueLabel")->text()), "Arial");
          EXPECT_EQ(FromQt(f.Control<QLabel>("StyleValueLabel")->text()), "[Bold]");
          EXPECT_EQ(FromQt(f.Control<QLabel>("SizeValueLabel")->text()), "10");
          f.Control<QPushButton>("ChangeFontsButton")->click();  // cancelled
          // This edit is on the third page while the second is current, so a change counts
          // whichever page is showing.
          f.Control<UpDownEdit>("CellTopOffsetEdit")->SetText("5");
          f.Control<QPushButton>("OKButton")->click();
      })
        .ExpectFont(chosen)
        .ExpectFont(std::nullopt);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(grid.GetRowHeight(), 24);
    EXPECT_EQ(grid.GetCellTopOffset(), 5);
    // Underline and colour come from the font the grid had before, not from the chosen one, so the
    // result is not underlined and keeps clWindowText.
    FontSpec expected = chosen;
    expected.underline = false;
    expected.color = clWindowText;
    EXPECT_EQ(grid.GetFont(), expected);
}

TEST(BaseGridOptionForm, TheDefaultButtonResetsTheFont) {
    ScriptedUi ui;
    BaseIniFile file("");
    BaseGridOption grid;
    FontSpec font;
    font.name = "Arial";
    font.strikeOut = true;
    grid.SetFont(font);
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
        EXPECT_FALSE(OkEnabled(f));
        f.Control<QPushButton>("DefaultFontButton")->click();
        EXPECT_EQ(FromQt(f.Control<QLabel>("NameValueLabel")->text()), "MS Sans Serif");
        EXPECT_EQ(FromQt(f.Control<QLabel>("StyleValueLabel")->text()), "[]");
        EXPECT_EQ(FromQt(f.Control<QLabel>("SizeValueLabel")->text()), "8");
        // Clicking a disabled button does nothing in Qt, so the mrOk result also proves that
        // resetting the font enabled OK.
        f.Control<QPushButton>("OKButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(grid.GetFont(), FontSpec());
}

// Each up-down of the Display page shows its largest value whole (a row height of 100, an offset
// of 10) at the program's font, whatever its size: the line edit's contents hold the text with the
// margins it keeps around it (2 pixels a side) and the cursor.
TEST(BaseGridOptionForm, TheUpDownsAreWideEnoughForTheirLargestValue) {
    const QFont programFont = QApplication::font();
    // Puts the application font back when the test ends, even on an early return, since the font
    // is global and would otherwise carry over into later tests.
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{programFont};
    QFont large = programFont;
    large.setPixelSize(24);
    for (const QFont& font : {programFont, large}) {
        SCOPED_TRACE(FromQt(font.toString()));
        // Set before the form is built, so that its controls are laid out with this font.
        QApplication::setFont(font);
        ScriptedUi ui;
        BaseIniFile file("");
        BaseGridOption grid;
        TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
        ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
            // Makes the Display page current before measuring, so that its edits have their
            // laid-out widths.
            f.Control<QTabWidget>("BaseGridOptionsPageControl")->setCurrentIndex(2);
            for (const char* name : {"RowHeightEdit", "CellLeftOffsetEdit", "CellTopOffsetEdit"}) {
                auto* edit = f.Control<UpDownEdit>(name);
                auto* line = edit->findChild<QLineEdit*>();
                ASSERT_NE(line, nullptr);
                const QString largest = QString::number(edit->Maximum());
                // The sum is the text, two margins of 2 pixels and 1 pixel for the cursor: a text
                // 20 pixels wide needs at least 25.
                EXPECT_GE(line->contentsRect().width(),
                          line->fontMetrics().horizontalAdvance(largest) + 2 * 2 + 1)
                    << name << " " << edit->width();
            }
            f.Control<QPushButton>("CancelButton")->click();
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
}

// Row 0 and column 0 are headings with the button face as background, and the other cells use the
// window colour. The offsets are added to the cell's top left corner: 100 + 5 and 50 + 2 put the
// text at 105,52.
TEST(BaseGridOptionForm, TheSampleGridNamesItsCellsAtTheOffsets) {
    BaseIniFile file("");
    BaseGridOption grid;
    grid.SetCellLeftOffset(5);
    grid.SetCellTopOffset(2);
    TBaseGridOptionForm form(nullptr, "Accounts", file, grid);
    auto* sample = form.Control<DrawGrid>("SampleDrawGrid");
    RecordingCanvas canvas;
    const CanvasRect rect{100, 50, 164, 74};
    const std::string clip = " clip 100,50,164,74";
    const std::string window = std::to_string(clWindow.Value()), face = std::to_string(clBtnFace.Value());
    const std::string text = std::to_string(clWindowText.Value());
    // The pairs are column first, while the cell text names the row first: 10, 12 gives
    // "Row12Col10".
    for (auto [col, row] : {std::pair{0, 0}, {3, 0}, {0, 2}, {3, 2}, {10, 12}})
        sample->DrawCell(col, row, rect, canvas);
    EXPECT_EQ(
        canvas.calls,
        (Lines{"fill 100,50,164,74 brush " + face, "text 105,52 \"\" colour " + text + clip,
               "fill 100,50,164,74 brush " + face, "text 105,52 \"Col3\" colour " + text + clip,
               "fill 100,50,164,74 brush " + face, "text 105,52 \"Row2\" colour " + text + clip,
               "fill 100,50,164,74 brush " + window, "text 105,52 \"Row2Col3\" colour " + text + clip,
               "fill 100,50,164,74 brush " + window, "text 105,52 \"Row12Col10\" colour " + text + clip}));

    // Edits reach the sample grid at once. With a left offset of 0 the text moves to 100, while
    // the untouched top offset keeps it at 52.
    form.Control<UpDownEdit>("CellLeftOffsetEdit")->SetText("0");
    form.Control<UpDownEdit>("RowHeightEdit")->SetText("17");
    EXPECT_EQ(sample->rowHeight(1), 17);
    canvas.calls.clear();
    sample->DrawCell(1, 1, rect, canvas);
    // DrawCell records the fill before the text, so the last call is the text.
    EXPECT_EQ(canvas.calls.back(), "text 100,52 \"Row1Col1\" colour " + text + clip);
}

}  // namespace
