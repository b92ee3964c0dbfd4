// The positions window over a real session logged in to the loopback test server: the enabling of
// its actions by user type, deletes, imports and the position screen end to end.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/TPositionScreenForm.h"
#include "client/TPositionsGridForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TConfirmationForm.h"
#include "grid/TFilteredListForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Announcements.h"
#include "guisupport/CalendarKeys.h"
#include "guisupport/HookedUi.h"
#include "guisupport/Keyboard.h"
#include "store/KB_Position.h"
#include "support/TestTempDir.h"
#include "testserver/ServerMessages.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Edit.h"
#include "toolkit/MonthCalendar.h"

namespace {

// Makes a locale Qt's default for one test and puts back the previous default when it dies.
class ScopedDefaultLocale {
public:
    // The default argument-free construction of previous_ happens before this body runs, so the
    // old default is already kept when the new one is set.
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(previous_); }
    // A copy would put the previous default back a second time, possibly over a locale set since,
    // so copying is ruled out.
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    // A QLocale built without arguments takes the default of that moment. Members are initialised
    // before the constructor's body, so this holds the locale in force before the change; setting
    // the default in an initialiser ahead of it would lose that.
    QLocale previous_;
};

using PositionView = TInterfaceView<KB_Position>;

// Takes the date as eight digits, year first, the same form that ToString() gives back and that
// the commands carry on the wire.
MDateYYYYMMDD Date(const char* yyyymmdd) {
    MDateYYYYMMDD date;
    date.SetText(yyyymmdd);
    return date;
}

// The test with HookedUi compares a box's text with this one to tell the question from the "Not
// sent" box that follows it, so it has to match the window's text to the letter.
const char kDeleteQuestion[] =
    "You are about to delete the selected record\n\nAre you sure you want to continue ?";
// Follows the record's name in the boxes that report a command not sent, for a deletion and for a
// change on the position screen alike.
const char kGone[] = "\n\nThe record no longer exists.";

// A position as the boxes of its deletion name it.
std::string DeletionName(const KB_Position& position) {
    // The order is report date, instrument, account: a position of 20261201 in ABC1 for NW-100
    // reads "Delete - 20261201 - ABC1 - NW-100". The command history describes the same deletion
    // with the account alone, so this text does not serve for checks there.
    return "Delete - " + position.ReportDate.ToString() + " - " + position.Instrument.ToString() + " - " +
           position.AccountNumber.ToString();
}

}  // namespace

// Two row numberings meet in these tests. The view counts records from 0, as GetRowData,
// GetDisplayedKey, DeleteRecord and EditRow take them; the grid counts from 1 for the first
// record, as SetRow and CellText take them. Grid row 1 is therefore view row 0. The boxes and
// modal forms a call will open are queued before the call, because they are answered while it is
// still running.
class PositionsGridTest : public ClientGridFixture {
protected:
    // Opens one more positions window on the current session and fills it. A test may call it
    // twice to have two windows side by side over the same store.
    TPositionsGridForm& OpenPositions() {
        // The configuration name takes its number from the windows tracked so far, counted before
        // this one is handed to Track: with none tracked it is "Positions1". The window gets the
        // session as a bare pointer, so it must not outlive that session.
        auto& window =
            Track(new TPositionsGridForm(&area, Config("Positions" + std::to_string(windows.size() + 1)),
                                         &titles, session.get(), new PositionView));
        // Rows appear at a refresh and not when the window is built, so without this call a test
        // would find the window empty.
        Refresh();
        return window;
    }
    // The cast is unchecked. It holds because OpenPositions gives its windows a PositionView; a
    // window built with another view must not be passed here.
    static PositionView& ViewOf(TPositionsGridForm& window) {
        return *static_cast<PositionView*>(window.View());
    }
    // The view's count includes one row that is no record, so a displayed count of 3 means 2
    // positions.
    static int Rows(TPositionsGridForm& window) { return ViewOf(window).GetDisplayedRowCount() - 1; }
    // A column's texts as the window's grid gives them to its painter, top row first.
    static std::vector<std::string> Shown(TPositionsGridForm& window, const char* column) {
        // The column is found by its name, so the order of the columns does not matter. Reading
        // then starts at grid row 1, the first record, and runs up to and including Rows.
        const int at = ViewOf(window).FindColumn(column);
        std::vector<std::string> texts;
        for (int row = 1; row <= Rows(window); ++row) texts.push_back(window.Grid()->CellText(at, row));
        return texts;
    }
    // Update() comes first so that the action works out its state from the session and the
    // selected row as they are now. Reading Enabled() alone would give the state of the last
    // update, for instance from before Loading was changed.
    static bool Enabled(Action* action) {
        action->Update();
        return action->Enabled();
    }
    // A participant's new position's screen, opened by Insert on the positions window: drive pastes
    // into its fields, then Escape leaves it without sending.
    void PasteIntoNewPosition(const std::function<void(TPositionScreenForm&, QWindow*)>& drive) {
        // A failed ASSERT leaves this helper and not the test that called it. The tests that use
        // the helper therefore do nothing after it.
        ASSERT_TRUE(LogInNow("part"));
        TPositionsGridForm& window = OpenPositions();
        // The form's steps are queued here and run inside the Insert key press further down, which
        // returns once the form has closed.
        ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
            Activate(&form);
            // An ASSERT that fails in drive ends drive alone; the Escape below still closes the
            // form, so the modal screen does not hold up the test.
            drive(form, form.windowHandle());
            PlatformKey(form.windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(form.isVisible());
        });
        // The key goes to the main window and from there to the widget with the focus, so the area
        // must be active and the grid focused for Insert to reach the positions window.
        Activate(&area);
        window.Grid()->setFocus();
        PlatformKey(area.windowHandle(), Qt::Key_Insert);  // New...
        // A count of zero proves that the screen did open and that the checks in drive ran.
        // Without it, an Insert that did nothing would pass unnoticed.
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_TRUE(Received("PN").empty());
    }
};

// Four users log in one after the other within one test, each with a session and a window of their
// own. For each the actions are looked at twice: with a loaded session, where the user decides,
// and while it is loading, where nothing is enabled whoever the user is.
TEST_F(PositionsGridTest, TheActionsFollowTheUserType) {
    struct Case {
        const char* user;
        bool single;  // New, Copy, Modify, Delete
        bool all;     // Delete All Displayed and Import
    };
    // The three outcomes are all actions (part), the single-record ones without Delete All
    // Displayed and Import (psup), and none (jek and jsup).
    for (const Case& c : {Case{"part", true, true}, Case{"psup", true, false}, Case{"jek", false, false},
                          Case{"jsup", false, false}}) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(LogInNow(c.user));
        TPositionsGridForm& window = OpenPositions();
        ASSERT_GT(Rows(window), 0);  // every user sees the positions
        // With a row selected, a disabled Copy, Modify or Delete comes from the user and not from
        // the lack of a row to act on.
        window.Grid()->SetRow(1);
        EXPECT_EQ(Enabled(window.NewRowAction), c.single);
        EXPECT_EQ(Enabled(window.CopyAction), c.single);
        EXPECT_EQ(Enabled(window.EditRowAction), c.single);
        EXPECT_EQ(Enabled(window.DeleteAction), c.single);
        EXPECT_EQ(Enabled(window.DeleteAllDisplayedAction), c.all);
        EXPECT_EQ(Enabled(window.ImportAction), c.all);
        EXPECT_EQ(FromQt(window.ImportAction->text()), "Import Positions ...");
        // Not ready: nothing.
        session->Loading = true;
        for (Action* action : {window.NewRowAction, window.CopyAction, window.EditRowAction,
                               window.DeleteAction, window.DeleteAllDisplayedAction, window.ImportAction})
            EXPECT_FALSE(Enabled(action));
        session->Loading = false;
        // The window holds a bare pointer to the session, so it is deleted before the session is
        // replaced below; the other way round it would point to a destroyed object.
        delete window.SubWindow();
        session->Logout();
        // The assignment destroys the old session. The new one starts without a process timer and
        // needs the fixture's set again before the next login.
        session = std::make_unique<KVNEventManager>();
        session->ProcessTimer = &processTimer;
    }
}

// Follows one deletion from the question to the wire and back: Yes sends one PD, the server's
// answer takes the position out of the store, and the next refresh takes the row out of the
// window. A second deletion answered No leaves the count of sent commands at 1.
TEST_F(PositionsGridTest, ADeleteSendsOnePositionDeleteAndTheAnswerRemovesTheRow) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    // A copy, because the record behind the row leaves the store when the answer comes, and its
    // account and key are still needed afterwards.
    const KB_Position shown = *ViewOf(window).GetRowData(0, false);
    ui.ExpectBox("Position Deletion",
                 "You are about to delete the selected record\n\nAre you sure you want to continue ?",
                 BoxIcon::Question, BoxButtons::YesNo, mrYes);
    window.DeleteRecord(0);
    EXPECT_EQ(ui.Pending(), 0u);  // and no pending-operations dialog
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> deletes = Received("PD");
    ASSERT_EQ(deletes.size(), 1u);
    // A PD carries 24 characters ahead of the position, then account (16), group (2), instrument
    // (4) and report date (8): 24 + 30 = 54.
    EXPECT_EQ(deletes[0].size(), 54u);
    EXPECT_EQ(deletes[0].substr(24, 16), shown.AccountNumber.ToPaddedString());
    // The position goes from the store when the answer arrives and not when the command is sent,
    // so the check runs the event loop until then. The window still needs the refresh below to
    // follow.
    EXPECT_TRUE(PumpUntil([&] { return !session->Positions.Find(shown.Key); }));
    Refresh();
    EXPECT_EQ(Rows(window), 1);

    // No: nothing is sent.
    ui.ExpectBox("Position Deletion",
                 "You are about to delete the selected record\n\nAre you sure you want to continue ?",
                 BoxIcon::Question, BoxButtons::YesNo, mrNo);
    // Row 0 is now the other position, since the first one has gone. Had No been taken for Yes,
    // the count below would be 2.
    window.DeleteRecord(0);
    EXPECT_EQ(Received("PD").size(), 1u);
}

// What is deleted is what was on display when the user was asked, less what has gone in the
// meantime. The rows are fixed before the confirmation, and the store is looked at again before
// sending.
TEST_F(PositionsGridTest, DeleteAllDisplayedSendsForTheRowsTheUserConfirmed) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    // Both rows are copied up front: the refresh during the confirmation moves the bottom row up,
    // and reading it by its old index afterwards would miss it.
    const KB_Position bottom = *ViewOf(window).GetRowData(1, false);
    const KB_Position top = *ViewOf(window).GetRowData(0, false);
    // The queue may already hold earlier commands, so the checks below compare its size with this
    // one instead of with zero.
    const std::size_t before = Queued().size();

    // A wrong count sends nothing.
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& form) { form.reject(); });
    window.DeleteAllDisplayed();
    EXPECT_EQ(Queued().size(), before);

    // While the confirmation is up, the top row leaves the store and a refresh runs: the bottom
    // row is still deleted, and a box names the departed one, for which nothing is sent.
    ui.ExpectModal<TConfirmationForm>([&](TConfirmationForm& form) {
          EXPECT_EQ(FromQt(form.windowTitle()), "All Displayed Record Deletion");
          session->Positions.Remove(top.Key, false);
          Refresh();
          form.SetModalResult(mrOk);
      })
        .ExpectBox("All Displayed Record Deletion", "Not sent: " + DeletionName(top) + kGone, BoxIcon::Error,
                   BoxButtons::Ok, mrOk);
    window.DeleteAllDisplayed();
    EXPECT_EQ(ui.Pending(), 0u);
    const std::vector<std::string> queued = Queued();
    // Two rows were displayed and confirmed, but the queue grows by one: the departed top row gets
    // the box and no command.
    ASSERT_EQ(queued.size(), before + 1);
    EXPECT_EQ(queued.back().substr(0, 2), "PD");
    EXPECT_EQ(queued.back().substr(24, 16), bottom.AccountNumber.ToPaddedString());
}

// A removal and a store of the same key between two refreshes cancel out. The window has to go by
// what the store holds at the refresh; going by the removal alone would drop a position that
// exists.
TEST_F(PositionsGridTest, APositionRemovedAndStoredAgainBeforeARefreshStaysInTheWindow) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    // Copied out of the store, since Remove takes away the record itself and Store needs its
    // contents again.
    const KB_Position position = *session->Positions.Find(ViewOf(window).GetDisplayedKey(0));
    session->Positions.Remove(position.Key, false);
    session->Positions.Store(position, false);
    Refresh();
    EXPECT_EQ(Rows(window), 2);
    // Removed alone, it goes, even when selected.
    window.Grid()->SetRow(1);
    session->Positions.Remove(position.Key, false);
    Refresh();
    EXPECT_EQ(Rows(window), 1);
}

// Two windows show the positions as of their last refresh, whatever the store does before it: a
// position changed twice and another deleted keep their rows' texts, painted meanwhile, until the
// refresh shows the last change in both and takes the deleted row away; a logout empties the store
// and the windows together.
TEST_F(PositionsGridTest, TheRowsShowThePositionsAsOfTheWindowsLastRefresh) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& first = OpenPositions();
    TPositionsGridForm& second = OpenPositions();
    ASSERT_EQ(Rows(first), 2);
    // The texts are taken before the store changes and serve twice: as what both windows must
    // still show before the refresh, and as the account expected for the surviving row after it.
    const std::vector<std::string> quantities = Shown(first, "LongQuantity");
    const std::vector<std::string> accounts = Shown(first, "AccountNumber");
    ASSERT_EQ(Shown(second, "LongQuantity"), quantities);
    KB_Position changed = *ViewOf(first).GetRowData(0, false);
    const BaseKey deleted = ViewOf(first).GetDisplayedKey(1);

    // With a long quantity of 10, the store goes to 15 and then to 17. Before the refresh both
    // windows must still show 10, and after it 17, with no trace of 15.
    changed.LongQuantity.SetValue(changed.LongQuantity.GetValue() + 5);
    session->Positions.Store(changed, false);
    changed.LongQuantity.SetValue(changed.LongQuantity.GetValue() + 2);
    session->Positions.Store(changed, false);
    session->Positions.Remove(deleted, false);
    // repaint() paints at once, so the grids ask for their cells after the store has changed and
    // before any refresh. A grid that read its texts from the store while painting would show the
    // new quantity here.
    for (TPositionsGridForm* window : {&first, &second}) window->Grid()->viewport()->repaint();
    QApplication::processEvents();
    for (TPositionsGridForm* window : {&first, &second}) {
        EXPECT_EQ(Shown(*window, "LongQuantity"), quantities);
        EXPECT_EQ(Shown(*window, "AccountNumber"), accounts);
    }

    Refresh();
    QApplication::processEvents();
    const std::string last = std::to_string(changed.LongQuantity.GetValue());
    for (TPositionsGridForm* window : {&first, &second}) {
        // Comparing the whole column with a single text checks two things at once: the value is
        // the last one stored, and the deleted position's row is gone.
        EXPECT_EQ(Shown(*window, "LongQuantity"), std::vector<std::string>{last});
        EXPECT_EQ(Shown(*window, "AccountNumber"), std::vector<std::string>{accounts[0]});
    }

    // One more change is left waiting with no refresh between it and the logout. It must not bring
    // a row back into windows whose store has just been emptied.
    changed.LongQuantity.SetValue(1);
    session->Positions.Store(changed, false);
    session->Logout();
    QApplication::processEvents();
    EXPECT_EQ(Rows(first), 0);
    EXPECT_EQ(Rows(second), 0);
    EXPECT_EQ(session->Positions.Records.size(), 0u);
}

// Imports two valid lines, with one of them refused by the server, and checks what reaches the
// user, the server and the log. One refusal is enough to make the result of the whole import
// "Failure.", although the other line was accepted.
TEST_F(PositionsGridTest, AnImportWithAnAnswerInErrorEndsInFailureAndLogsTheCommand) {
    ASSERT_TRUE(LogInNow("part"));
    WriteSettings(dir.Path());
    TPositionsGridForm& window = OpenPositions();
    const std::string file = dir.File("day.csv");
    // The stream is a temporary that closes at the end of the statement, so the lines are on disk
    // before the import opens the file.
    std::ofstream(file) << std::string(kPositionFileHeader) +
                               "20261201;NW-100;ABC 20301220 C 125.00;;;;;10;0\n"
                               "20261201;NW-101;ABC 20301220 P 110.00;;;;;0;4\n";
    // The import's commands take the next numbers in turn: an IU first, then a PN for each line.
    // If the counter stands at 5, the IU is 6 and the first PN is 7, so next + 1 aims the error at
    // the first position.
    const uint32_t next = session->SequenceCounter + 1;
    server->AnswerSequenceWithError(Sequence(next + 1), "Refused for the test");
    ui.ExpectOpenFile(file);
    // The type is written with its class because PositionsGridTest has a function named Shown,
    // which hides the inherited type of that name.
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    window.ImportAction->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(shown.result, "Failure.");
    std::vector<std::string> order;
    // Other commands reach the server too, the login's among them, so the list is narrowed to the
    // two kinds whose order is checked.
    for (const testserver::Arrival& arrival : server->GetReceived())
        if (arrival.bytes.compare(0, 2, "IU") == 0 || arrival.bytes.compare(0, 2, "PN") == 0)
            order.push_back(arrival.bytes.substr(0, 2));
    // An IU stands before the first position and another after the last; the closing one is sent
    // even though a position in between is refused.
    EXPECT_EQ(order, (std::vector<std::string>{"IU", "PN", "PN", "IU"}));
    const std::string log = TestTempDir::Read(window.ImportLogFileName());
    // The heading splits the log in two: the reading of the file comes before it, the server's
    // answers after it. The search for the refusal starts at the heading, so the same text earlier
    // in the log would not count.
    const std::size_t heading = log.find("Execution Report data ...");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_NE(log.find("Refused for the test", heading), std::string::npos);
    // find() gives npos, the largest value of its type, when the text is missing, so this fails on
    // a missing line count as well as on one that comes after the heading.
    EXPECT_LT(log.find("Number of lines imported: 2"), heading);
}

// A position entered after an import is no import: the dialog of its answer writes no report into
// the import's log and sends the user to no log, where it appended the entry's refusal to the
// earlier import's log and showed that import's first error as the entry's.
TEST_F(PositionsGridTest, APositionEnteredAfterAnImportLeavesTheImportsLogAlone) {
    ASSERT_TRUE(LogInNow("part"));
    WriteSettings(dir.Path());
    TPositionsGridForm& window = OpenPositions();
    const std::string file = dir.File("day.csv");
    // The first line names an instrument that does not exist and fails before anything is sent for
    // it; the second is valid and sends a PN. The import thus ends with an error of its own in the
    // log, which the later entry must not pick up.
    std::ofstream(file) << std::string(kPositionFileHeader) +
                               "20261201;NW-100;NOPE;;;;;1;0\n"
                               "20261201;NW-101;ABC 20301220 P 110.00;;;;;0;4\n";
    ui.ExpectOpenFile(file);
    ClientGridFixture::Shown imported;
    ExpectPendingOperations(imported, window);
    window.ImportAction->trigger();
    ASSERT_EQ(imported.firstError, "Line 2: The instrument cannot be found");
    const std::string log = window.ImportLogFileName();
    // The log's full text is kept, and the last check compares it with the file after the entry.
    // One added line would show.
    const std::string logText = TestTempDir::Read(log);

    // Set after the import has finished, so the import's PN gets its normal answer and the refusal
    // meets the position entered by hand.
    server->AnswerWithError("PN", "Unknown account");
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        form.mpAccountNumberEdit->SetText("NW-101");
        form.mpExternalSymbolEdit->SetText("ABC 20301220 P 110.00");
        // The date is put straight into the entry, which saves going through the calendar; OK
        // checks the entry's date and not the text shown for it.
        form.mEntry.ReportDate = session->ReportableDates.front();
        form.mpLongQuantityEdit->SetText("7");
        form.mpOkButton->click();
    });
    ui.ExpectBox("Create a position",
                 "You are about to : Create a position\n\nPress OK button to proceed with this action ",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown entered;
    ExpectPendingOperations(entered, window);
    ActionList::UpdateAll();  // the idle pass before the user's key
    Activate(&area);
    window.Grid()->setFocus();
    PlatformKey(area.windowHandle(), Qt::Key_Insert);  // New...
    EXPECT_EQ(ui.Pending(), 0u);
    // One PN comes from the import's valid line and one from the screen; the line with the unknown
    // instrument sent none.
    EXPECT_EQ(Received("PN").size(), 2u);
    EXPECT_EQ(entered.result, "Failure.");
    EXPECT_FALSE(entered.logShown);
    EXPECT_EQ(entered.firstError, "");
    EXPECT_EQ(TestTempDir::Read(log), logText);
}

// The whole way of a new position: the symbol fills in the instrument, OK asks once more, the PN
// goes out, the answer is reported as a success, and the window shows the new row at its next
// refresh.
TEST_F(PositionsGridTest, APositionCreatedOnTheScreenArrivesAndShowsAfterTheAnswer) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    // Read before the screen opens: the next command to be sent takes this number, and the PN is
    // checked against it.
    const uint32_t next = session->SequenceCounter + 1;
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        EXPECT_EQ(FromQt(form.windowTitle()), "Create a position");
        form.mpAccountNumberEdit->SetText("NW-101");
        // Setting the symbol runs the lookup, which shows the class and the side of the instrument
        // found and puts its group and code into the entry.
        form.mpExternalSymbolEdit->SetText("ABC 20301220 P 110.00");
        EXPECT_EQ(form.mpClassSymbolEdit->Text(), "ABC");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Put");
        form.mEntry.ReportDate = session->ReportableDates.front();
        form.mpLongQuantityEdit->SetText("7");
        // The click returns after the confirmation box has been answered. The box is queued below,
        // after the screen, because that is the order in which the two open.
        form.mpOkButton->click();
        EXPECT_EQ(FromQt(form.mpErrorMessageLabel->text()), "");
    });
    ui.ExpectBox("Create a position",
                 "You are about to : Create a position\n\nPress OK button to proceed with this action ",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    // View rows count from 0, so -1 names no row and the screen opens without a position's values.
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(shown.result, "Success.");
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 1u);
    // The fields checked in these tests lie in a PN at: sequence 16 to 23, report date 24 to 31,
    // account 33 to 48, group 49 and 50, instrument 51 to 54, long quantity 55 to 62, short
    // quantity 63 to 70. That makes 71 characters.
    EXPECT_EQ(entries[0].size(), 71u);
    EXPECT_EQ(entries[0].substr(16, 8), Sequence(next));
    EXPECT_EQ(entries[0].substr(49, 6), "OPABP1");
    // A long quantity of 7 is filled with zeros to eight digits, and the short quantity left empty
    // goes out as eight zeros.
    EXPECT_EQ(entries[0].substr(55, 16), "0000000700000000");
    Refresh();
    EXPECT_EQ(Rows(window), 3);
}

// A new position entered by keys alone, as a keyboard user enters it: Insert on the grid; OK at
// once is refused, and the refusal is told to a screen reader as it shows; the account typed; the
// symbol chosen in its chooser (Space on "...", what is typed narrows the list, Tab to the list,
// Return); the report date in the calendar (Space on "...", the arrow keys, Space, Return); the
// long quantity by its label's key; OK by Tab and Space; the box answered OK.
TEST_F(PositionsGridTest, ANewPositionIsEnteredByKeysAlone) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    ASSERT_FALSE(session->ReportableDates.empty());
    // The last reportable date is the target. The same text is later compared with the entry and
    // with the PN, and day is its calendar form for the arrow keys.
    const std::string reportDate = session->ReportableDates.back().ToString();
    const QDate day = QDate::fromString(QString::fromStdString(reportDate), QStringLiteral("yyyyMMdd"));
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        QWindow* keys = form.windowHandle();
        // The screen has the keyboard, as the window system gives it back when a dialog over it
        // closes (the offscreen platform leaves the closed dialog the active window).
        const auto active = [&] { Activate(&form); };
        active();
        ASSERT_EQ(form.focusWidget(), form.mpAccountNumberEdit);
        {
            // The inner block limits what is recorded to the refused OK, so later focus changes
            // and texts do not mix into the list compared below.
            Announcements announcements;
            PlatformKey(keys, Qt::Key_L, Qt::AltModifier, "l");  // "&Long"
            ASSERT_EQ(form.focusWidget(), form.mpLongQuantityEdit);
            PlatformKey(keys, Qt::Key_Tab);
            ASSERT_EQ(form.focusWidget(), form.mpOkButton);
            PlatformKey(keys, Qt::Key_Space);
            EXPECT_EQ(FromQt(form.mpErrorMessageLabel->text()),
                      "No value specified for field Account Number");
            // The order matters to a screen reader: the label has its new text before the alert
            // asks for it to be read. The exact list also rules out a second announcement of the
            // same refusal.
            EXPECT_EQ(announcements.Of(form.mpErrorMessageLabel),
                      (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::Alert}));
        }
        // The refusal has moved the focus from OK to the field at fault, so the account can be
        // typed without another key.
        ASSERT_EQ(form.focusWidget(), form.mpAccountNumberEdit);
        PlatformType(keys, "NW-101");
        PlatformKey(keys, Qt::Key_Tab);
        PlatformKey(keys, Qt::Key_Tab);
        ASSERT_EQ(form.focusWidget(), form.SymbolsButton);
        // Space opens the chooser and returns when it has closed, with the steps queued further
        // down run inside it. The next lines therefore already see the chosen symbol and its
        // instrument.
        PlatformKey(keys, Qt::Key_Space);
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), "ABC 20301220 P 110.00");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Put");
        PlatformKey(keys, Qt::Key_Tab);
        PlatformKey(keys, Qt::Key_Tab);
        ASSERT_EQ(form.focusWidget(), form.SelectReportDateButton);
        PlatformKey(keys, Qt::Key_Space);
        EXPECT_EQ(form.mEntry.ReportDate.ToString(), reportDate);
        // The edit shows the date in the default locale's long form, while the entry keeps the
        // eight digits that are sent.
        EXPECT_EQ(form.ReportDateEdit->Text(), FromQt(QLocale().toString(day, QLocale::LongFormat)));
        active();
        PlatformKey(keys, Qt::Key_L, Qt::AltModifier, "l");
        PlatformType(keys, "7");
        PlatformKey(keys, Qt::Key_Tab);
        PlatformKey(keys, Qt::Key_Space);
        EXPECT_FALSE(form.isVisible());
    });
    // This and the calendar below are queued in the order in which the user's keys open them: the
    // symbol list first, then the report date.
    ui.ExpectModal<TFilteredListForm>([](TFilteredListForm& list) {
        QWindow* keys = list.windowHandle();
        // The known symbols are the call and the put of ABC; typing as far as the "P" leaves the
        // put alone.
        PlatformType(keys, "ABC 20301220 P");
        EXPECT_EQ(list.ShownCount(), 1u);
        PlatformKey(keys, Qt::Key_Tab);
        PlatformKey(keys, Qt::Key_Return);
        EXPECT_FALSE(list.isVisible());
    });
    ui.ExpectModal<TBoldDateInputForm>([&](TBoldDateInputForm& chooser) {
        auto* calendar = chooser.Control<MonthCalendar>("BoldMonthCalendar");
        // The day is reached with the arrow keys alone, as a keyboard user would. Space then picks
        // it, and OK must be enabled for Return to close the chooser with that day.
        ASSERT_TRUE(ArrowTo(calendar, day));
        PlatformKey(chooser.windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(chooser.Control<QPushButton>("OKButton")->isEnabled());
        PlatformKey(chooser.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(chooser.isVisible());
    });
    ui.ExpectBox("Create a position",
                 "You are about to : Create a position\n\nPress OK button to proceed with this action ",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    Activate(&area);
    window.Grid()->setFocus();
    PlatformKey(area.windowHandle(), Qt::Key_Insert);  // New...
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(shown.result, "Success.");
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(24, 8), reportDate);
    EXPECT_EQ(entries[0].substr(49, 6), "OPABP1");
    EXPECT_EQ(entries[0].substr(55, 16), "0000000700000000");
}

// The texts that OK checks refuse a character out of ASCII, '=' or ';' as it is typed, with the
// beep; the rest of what is typed goes in.
TEST_F(PositionsGridTest, TheScreensCheckedTextsRefuseForbiddenCharactersAsTheyAreTyped) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        const auto type = [&](Edit* edit, const char* utf8) {
            edit->setFocus();
            // Each character is sent as text with no key code of its own, so characters that have
            // no key on the test's keyboard can be typed too. Decoding the UTF-8 first turns an
            // accented letter into one character, and so into one beep.
            for (QChar c : QString::fromUtf8(utf8))
                PlatformKey(form.windowHandle(), Qt::Key_unknown, Qt::NoModifier, QString(c));
            return edit->Text();
        };
        EXPECT_EQ(type(form.mpAccountNumberEdit, "NW-10é1"), "NW-101");
        EXPECT_EQ(type(form.mpExternalSymbolEdit, "ABC=20301220;"), "ABC20301220");
        EXPECT_EQ(type(form.mpLongQuantityEdit, "7½"), "7");
        EXPECT_EQ(type(form.mpShortQuantityEdit, "ü1"), "1");
        // One beep for each refused character: one for the accented letter in the account, two for
        // '=' and ';' in the symbol, one for the fraction in the long quantity and one for the
        // accented letter in the short quantity.
        EXPECT_EQ(ui.beeps, 5);
        form.mpCancelButton->click();
    });
    Activate(&area);
    window.Grid()->setFocus();
    PlatformKey(area.windowHandle(), Qt::Key_Insert);  // New...
    EXPECT_EQ(ui.Pending(), 0u);
}

// A paste by Ctrl+V longer than its field takes is refused whole, with the beep and a tip saying
// how much the field takes, where the edit cut it and a quantity of nine digits went out as its
// first eight; a paste that fits goes in. Escape then leaves without sending.
TEST_F(PositionsGridTest, APasteLongerThanItsFieldIsRefusedWholeNotCut) {
    PasteIntoNewPosition([&](TPositionScreenForm& form, QWindow* keys) {
        const struct {
            Qt::Key key;  // the label's key
            const char* letter;
            Edit* edit;
            // Just over the limit in each case: 9 characters for a field of 8, 17 for 16, 32 for
            // 30. The short quantity's 000000001 would be 1 as a number, but it is the length of
            // the text that counts.
            std::string tooLong;
            std::string fits;
            const char* tip;
        } cases[] = {
            {Qt::Key_L, "l", form.mpLongQuantityEdit, "123456789", "12345678",
             "The text pasted is longer than this field takes: 8 characters at most."},
            {Qt::Key_S, "s", form.mpShortQuantityEdit, "000000001", "1",
             "The text pasted is longer than this field takes: 8 characters at most."},
            {Qt::Key_A, "a", form.mpAccountNumberEdit, "NW-101-0123456789", "NW-101",
             "The text pasted is longer than this field takes: 16 characters at most."},
            {Qt::Key_E, "e", form.mpExternalSymbolEdit, "ABC 20301220 P 110.00 AND MORE 1",
             "ABC 20301220 P 110.00",
             "The text pasted is longer than this field takes: 30 characters at most."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tooLong);
            PlatformKey(keys, c.key, Qt::AltModifier, c.letter);
            ASSERT_EQ(form.focusWidget(), c.edit);
            // The count goes on from case to case, so each case measures from where it starts.
            const int beeps = ui.beeps;
            // A tip left from the previous case could otherwise be taken for this paste's, since
            // two of the fields have the same tip text.
            QToolTip::hideText();
            QGuiApplication::clipboard()->setText(QString::fromStdString(c.tooLong));
            PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.edit->Text(), "");
            EXPECT_EQ(ui.beeps, beeps + 1);
            // QToolTip may still hold its last text when nothing is on display, so the text counts
            // only while the tip is visible; otherwise the comparison is made with an empty string
            // and fails.
            EXPECT_EQ(QToolTip::isVisible() ? FromQt(QToolTip::text()) : std::string(), c.tip);
            QGuiApplication::clipboard()->setText(QString::fromStdString(c.fits));
            PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.edit->Text(), c.fits);
            // Still beeps + 1: the paste that fits adds no beep to the one of the refused paste.
            EXPECT_EQ(ui.beeps, beeps + 1);
        }
    });
}

// Cells copied from a spreadsheet come with a line end each: Ctrl+V puts the first cell's text in
// the field, with no line end, where a quantity of eight digits was refused as too long. A row of
// cells, joined by tabs, is refused whole, with the beep and a tip naming the tab, so that no tab
// goes out in a field.
TEST_F(PositionsGridTest, CellsPastedFromASpreadsheetGoInAsTheFirstCellsText) {
    PasteIntoNewPosition([&](TPositionScreenForm& form, QWindow* keys) {
        const struct {
            Qt::Key key;  // the label's key
            const char* letter;
            Edit* edit;
            const char* clipboard;
            const char* kept;
            // The beeps the paste is to give, which also decides whether a tip is expected: 0 for
            // a paste that goes in, 1 for one that is refused.
            int beeps;
        } cases[] = {
            {Qt::Key_L, "l", form.mpLongQuantityEdit, "12345678\r\n", "12345678", 0},
            {Qt::Key_S, "s", form.mpShortQuantityEdit, "7\r\n8\r\n", "7", 0},
            {Qt::Key_A, "a", form.mpAccountNumberEdit, "NW-101\r\n", "NW-101", 0},
            {Qt::Key_E, "e", form.mpExternalSymbolEdit, "ABC 20301220 P 110.00\r\n", "ABC 20301220 P 110.00",
             0},
            {Qt::Key_A, "a", form.mpAccountNumberEdit, "NW-102\tABC\t7\r\n", "", 1},
            {Qt::Key_L, "l", form.mpLongQuantityEdit, "7\t", "", 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.clipboard);
            PlatformKey(keys, c.key, Qt::AltModifier, c.letter);
            ASSERT_EQ(form.focusWidget(), c.edit);
            // The account and the long quantity come up twice in the table. Emptying the field
            // first keeps an earlier case's text from passing for this one's, and lets a refused
            // paste show as an empty field.
            PlatformKey(keys, Qt::Key_A, Qt::ControlModifier);
            PlatformKey(keys, Qt::Key_Delete);
            const int beeps = ui.beeps;
            QToolTip::hideText();
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.edit->Text(), c.kept);
            EXPECT_EQ(ui.beeps, beeps + c.beeps);
            // The tip is looked at for the refused pastes alone. The tab is refused wherever it
            // stands, also at the very end as in "7\t", whereas a line end there is cut off
            // without a beep.
            if (c.beeps) {
                EXPECT_EQ(
                    QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(),
                    "The character \u201C\t\u201D (U+0009) cannot be used here: this field takes letters A "
                    "to Z without accents, digits, blanks and any punctuation but the equals sign and the "
                    "semicolon.");
            }
        }
    });
}

// One screen stays open through all the cases, each pressing OK on input with one thing wrong. The
// refusal must leave the screen open with the input in place, and after the last case nothing has
// been sent and no position id used up.
TEST_F(PositionsGridTest, TheScreenStopsAtTheFirstFailedCheck) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    // A position already in the store, used for the case of a duplicate: its account, symbol and
    // report date together make up an entry that exists.
    const KB_Position& stored = session->Positions.Records.begin()->second;
    const std::string today = session->ReportableDates.front().ToString();
    struct Case {
        std::string account;
        std::string symbol;
        std::string reportDate;
        std::string longQuantity;
        std::string shortQuantity;
        std::string message;  // a trailing '*' matches the start only
        std::string focus;    // the control given the focus, when the check names one
    };
    const std::string call = "ABC 20301220 C 125.00";
    // Each case is right but for the point its message names. For the expiry, 20310101 lies after
    // 20301220, the day the call expires; for the undefined position, a long quantity of 0 with an
    // empty short one leaves nothing to hold.
    const std::vector<Case> cases = {
        {"", call, today, "1", "", "No value specified for field Account Number", "mpAccountNumberEdit"},
        {"NW=1", call, today, "1", "",
         "Account Number - NW=1 Contains a special character that can't be processed: \"=\"", ""},
        {"ZZ-1", call, today, "1", "", "The account does not exist", ""},
        {"NW-101", "NOPE", today, "1", "", "The instrument does not exist", ""},
        {"NW-101", call, "20310101", "1", "", "Invalid Instrument For Specified Report Date", ""},
        {stored.AccountNumber.ToString(), stored.ExternalSymbol.ToString(), stored.ReportDate.ToString(), "1",
         "", "The position already exists", ""},
        {"NW-101", call, today, "1x", "", "Long - *", ""},
        {"NW-101", call, today, "", "-", "Short - *", ""},
        {"NW-101", call, today, "0", "", "A position must be defined", "mpShortQuantityEdit"},
        {"NW-101", call, "", "1", "", "Report date is not valid.", "SelectReportDateButton"},
    };
    // Looking for an existing position needs a key, and making one must not draw on this counter;
    // it is compared again at the end.
    const int32_t idsBefore = session->PositionIdCounter;
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            // All five inputs are set anew for each case, so nothing wrong from the case before is
            // left to be refused in its place.
            form.mpAccountNumberEdit->SetText(c.account);
            form.mpExternalSymbolEdit->SetText(c.symbol);
            form.mEntry.ReportDate.SetText(c.reportDate.c_str());
            form.mpLongQuantityEdit->SetText(c.longQuantity);
            form.mpShortQuantityEdit->SetText(c.shortQuantity);
            form.mpOkButton->click();  // refused: no box, the dialog stays
            const std::string shown = FromQt(form.mpErrorMessageLabel->text());
            // For "Long - *" the first 7 characters are compared, "Long - ", which leaves the rest
            // of the message open.
            if (c.message.back() == '*')
                EXPECT_EQ(shown.substr(0, c.message.size() - 1), c.message.substr(0, c.message.size() - 1));
            else
                EXPECT_EQ(shown, c.message);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.mpAccountNumberEdit->Text(), c.account);  // the input stays
            if (!c.focus.empty()) {
                ASSERT_NE(form.focusWidget(), nullptr);
                EXPECT_EQ(FromQt(form.focusWidget()->objectName()), c.focus);
            }
        }
        form.reject();
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(Received("PN").empty());
    EXPECT_EQ(session->PositionIdCounter, idsBefore);  // the existence check handed out no id
}

// A change touches the quantities and nothing else. The instruments are altered beforehand so that
// both a lookup by symbol and an expiry check would give a wrong result, and the PN must still
// carry the account, group and instrument of the row.
TEST_F(PositionsGridTest, ModifyChangesOnlyTheQuantitiesOfTheRowsOwnInstrument) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const KB_Position row = *ViewOf(window).GetRowData(0, false);
    // The expiry check is made for new positions only: an instrument that expired before the
    // row's report date does not stop a change of its quantities.
    for (BraeGroupInstrumentDefinition& definition : session->Instruments)
        definition.ExpirationDate.SetText("20000101");
    // Another definition with the row's external symbol, stored first: the lookup shows it, the
    // entry keeps the row's own instrument.
    BraeGroupInstrumentDefinition shared = session->Instruments.front();
    shared.ExternalSymbol = row.ExternalSymbol;
    shared.Group.SetText("ZZ");
    shared.Instrument.SetText("ZZZ9");
    // Placed at the front because the lookup takes the first definition that has the symbol. At
    // the end of the list it would not be found, and the test would prove nothing.
    session->Instruments.insert(session->Instruments.begin(), shared);
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        EXPECT_EQ(FromQt(form.windowTitle()), "Modify a position");
        EXPECT_FALSE(form.mpAccountNumberEdit->isEnabled());
        EXPECT_FALSE(form.mpExternalSymbolEdit->isEnabled());
        EXPECT_FALSE(form.SelectReportDateButton->isEnabled());
        EXPECT_FALSE(form.SymbolsButton->isVisible());
        EXPECT_FALSE(form.mpClassSymbolEdit->isEnabled());
        EXPECT_TRUE(form.mpClassSymbolEdit->isVisible());
        // The short quantity alone is changed; the fields locked above show what a user cannot
        // reach in this mode.
        form.mpShortQuantityEdit->SetText("9");
        form.mpOkButton->click();
    });
    ui.ExpectBox("Modify a position",
                 "You are about to : Modify a position\n\nPress OK button to proceed with this action ",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    EXPECT_TRUE(window.EditRow(0));
    EXPECT_EQ(ui.Pending(), 0u);
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(33, 16), row.AccountNumber.ToPaddedString());
    // The row's own group and instrument are expected here, where the definition at the front of
    // the list would give ZZ and ZZZ9.
    EXPECT_EQ(entries[0].substr(49, 2), row.Group.ToPaddedString());
    EXPECT_EQ(entries[0].substr(51, 4), row.Instrument.ToPaddedString());
    EXPECT_EQ(entries[0].substr(63, 8), "00000009");
    // The command has the same PN form as a new position, so the wire does not tell the two apart
    // here; the last record of the command history does, with Update where a new position has Add.
    const CommandHistory* last = &session->CommandHistories.Records.rbegin()->second;
    EXPECT_EQ(last->CommandAction.ToEnum(), EnumActionType::Update);
}

// The report date shows in the words of the desk's own language, also where they are letters
// that no Windows-1252 byte holds (each of a Russian desk's, a Polish desk's October), as a
// date the user reads and never sends.
TEST_F(PositionsGridTest, TheReportDateShowsInTheDesksOwnLanguage) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    // The row's date is turned into a QDate so that each language can write it out in its own long
    // form for the comparison.
    const QDate reportDate = QDate::fromString(
        QString::fromLatin1(ViewOf(window).GetRowData(0, false)->ReportDate.ToString()), u"yyyyMMdd");
    ASSERT_TRUE(reportDate.isValid());
    const QLocale desks[] = {QLocale(QLocale::Russian, QLocale::Russia),
                             QLocale(QLocale::Polish, QLocale::Poland)};
    for (const QLocale& desk : desks) {
        SCOPED_TRACE(desk.name().toStdString());
        // Set before the screen opens, so that the date is written in this language, and put back
        // at the end of each pass, before the next language is set.
        const ScopedDefaultLocale locale(desk);
        // The modify mode's opening, then the chooser's answer in create mode.
        ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
            // Both sides are compared as UTF-8, which holds the Cyrillic and Polish letters
            // without loss.
            EXPECT_EQ(form.ReportDateEdit->text().toStdString(),
                      desk.toString(reportDate, QLocale::LongFormat).toStdString());
            form.reject();
        });
        window.EditRow(0);
        const QDate october(2026, 10, 5);
        // The date to choose is set to a day in October, whose Polish name has a letter outside
        // Windows-1252. This comes after EditRow, which shows the row's own date.
        session->ReportableDates = {Date("20261005"), Date("20261030")};
        // The calendar opens inside this screen, from the click on the button, so it is queued
        // second though it is finished first.
        ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
              form.SelectReportDateButton->click();
              EXPECT_EQ(form.ReportDateEdit->text().toStdString(),
                        desk.toString(october, QLocale::LongFormat).toStdString());
              form.reject();
          }).ExpectModal<TBoldDateInputForm>([&](TBoldDateInputForm& chooser) {
            auto* calendar = chooser.Control<MonthCalendar>("BoldMonthCalendar");
            calendar->SetDate(october);
            // onClick() is called by hand after SetDate, in place of the user's click on the day,
            // before OK is pressed.
            calendar->onClick();
            chooser.Control<QPushButton>("OKButton")->click();
        });
        window.NewRecord(-1);
        EXPECT_EQ(ui.Pending(), 0u);
    }
}

// A position modified on the screen that leaves the store while the screen is up is refused at OK
// by name; nothing is sent, and the screen stays open.
TEST_F(PositionsGridTest, AModifiedPositionThatLeftTheStoreIsRefusedByName) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const KB_Position row = *ViewOf(window).GetRowData(0, false);
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
          form.mpShortQuantityEdit->SetText("4");
          // The removal takes place between the user's input and OK, with the screen open. OK has
          // to look the position up again instead of relying on its having been there when the
          // screen opened.
          session->Positions.Remove(row.Key, false);
          form.mpOkButton->click();
          EXPECT_TRUE(form.isVisible());
          // The refusal leaves the screen open, so the test has to close it; otherwise EditRow
          // would not return.
          form.mpCancelButton->click();
      })
        .ExpectBox("Modify a position",
                   "Not sent: Modify a position - " + row.ReportDate.ToString() + " - " +
                       row.Instrument.ToString() + " - " + row.AccountNumber.ToString() + kGone,
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    // True says that the screen was opened, not that something was sent: the user cancelled here.
    // Without reportable dates the screen does not open and the same call gives false.
    EXPECT_TRUE(window.EditRow(0));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(NothingUnsent());
    EXPECT_TRUE(Received("PN").empty());
}

// A position cannot be entered without a date to report it for, so all three ways to the screen,
// new, copy and modify, stop with the configuration box.
TEST_F(PositionsGridTest, WithoutReportableDatesTheScreenDoesNotOpen) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    session->ReportableDates.clear();
    // One box for each of the three calls below; a call that opened none would leave its box
    // waiting.
    for (int i = 0; i < 3; ++i)
        ui.ExpectBox("Configuration Error",
                     "  No reportable dates were configured\nContact QZK to get this issue resolved.",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.NewRecord(-1);
    window.NewRecord(0);
    EXPECT_FALSE(window.EditRow(0));
    EXPECT_TRUE(Received("PN").empty());
}

// A copy starts from the row's values but is a new position: the account is open to change, the
// command is recorded as Add, and a Cancel in the confirmation leaves the screen as it was for
// another try.
TEST_F(PositionsGridTest, CopyOpensTheRowsValuesInCreateModeAndCancelInTheBoxKeepsTheInput) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const KB_Position row = *ViewOf(window).GetRowData(0, false);
    // The two quantities are the ground for the checks below: 10 shows as "10" and goes out as
    // 00000010, and 0 shows as an empty field and goes out as 00000000.
    ASSERT_EQ(row.LongQuantity.GetValue(), 10);
    ASSERT_EQ(row.ShortQuantity.GetValue(), 0);
    // CopyAction is run without a row number and works on the grid's current row; grid row 1 is
    // the view row 0 read above.
    window.Grid()->SetRow(1);
    const uint32_t next = session->SequenceCounter + 1;
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        EXPECT_EQ(FromQt(form.windowTitle()), "Create a position");
        EXPECT_TRUE(form.mCreateMode);
        EXPECT_EQ(form.mpAccountNumberEdit->Text(), row.AccountNumber.ToString());
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), row.ExternalSymbol.ToString());
        EXPECT_EQ(form.mEntry.ReportDate.ToString(), row.ReportDate.ToString());
        EXPECT_NE(form.ReportDateEdit->Text(), "__/__/__");
        // Quantities as their significant digits, zero as an empty field; the strike with its point.
        EXPECT_EQ(form.mpLongQuantityEdit->Text(), "10");
        EXPECT_EQ(form.mpShortQuantityEdit->Text(), "");
        const std::string strike = form.mpStrikePriceEdit->Text();
        EXPECT_NE(strike.find('.'), std::string::npos) << strike;
        EXPECT_EQ(std::stod(strike), 125.0);
        std::vector<std::string> names;
        for (int i = 0; i < form.mpCallPutCodeComboBox->Count(); ++i)
            names.push_back(form.mpCallPutCodeComboBox->Item(i));
        // Sorted before the comparison, so the check is on which names are offered and not on
        // their order in the box.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Call", "None", "Over", "Put", "Under"}));
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Call");
        // The instrument's fields are shown, not typed; what a copy may change is open.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.mpClassSymbolEdit, form.mpClassSymbolLabel, form.mpCallPutCodeComboBox,
                 form.mpCallPutCodeLabel, form.mpStrikePriceEdit, form.mpStrikePriceLabel,
                 form.mpExpirationDateDateTimePicker, form.mpExpirationDateLabel}) {
            SCOPED_TRACE(FromQt(control->objectName()));
            EXPECT_FALSE(control->isEnabled());
            EXPECT_TRUE(control->isVisible());
        }
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.mpAccountNumberEdit, form.mpExternalSymbolEdit, form.SelectReportDateButton})
            EXPECT_TRUE(control->isEnabled());
        EXPECT_TRUE(form.SymbolsButton->isVisible());

        // The account has to change, because a copy with the same account, instrument and date
        // would be refused as a position that already exists.
        form.mpAccountNumberEdit->SetText("NW-101");
        // Counted just before the click, so that the difference of one shows that OK opened
        // exactly the one box that was answered Cancel.
        const std::size_t before = ui.Pending();
        form.mpOkButton->click();  // Cancel in the box: the dialog stays with its input
        EXPECT_EQ(ui.Pending(), before - 1);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.mSent);
        EXPECT_EQ(form.mpAccountNumberEdit->Text(), "NW-101");
        EXPECT_EQ(form.mpLongQuantityEdit->Text(), "10");
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), row.ExternalSymbol.ToString());
        EXPECT_TRUE(Queued().empty() || Queued().back().substr(0, 2) != "PN");
        form.mpOkButton->click();  // OK in the box
    });
    const std::string question =
        "You are about to : Create a position\n\nPress OK button to proceed with this action ";
    // The two boxes have the same text and differ in their answers, so their order counts: the
    // first OK on the screen meets Cancel, the second meets OK.
    ui.ExpectBox("Create a position", question, BoxIcon::Information, BoxButtons::OkCancel, mrCancel);
    ui.ExpectBox("Create a position", question, BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    window.CopyAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(shown.result, "Success.");
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 1u);
    // The number read before the screen opened is still the next one, so the cancelled attempt
    // took no sequence number.
    EXPECT_EQ(entries[0].substr(16, 8), Sequence(next));
    EXPECT_EQ(entries[0].substr(24, 8), row.ReportDate.ToString());
    EXPECT_EQ(entries[0].substr(33, 16), "NW-101          ");
    EXPECT_EQ(entries[0].substr(49, 6), row.Group.ToPaddedString() + row.Instrument.ToPaddedString());
    EXPECT_EQ(entries[0].substr(55, 16), "0000001000000000");
    const CommandHistory& sent = session->CommandHistories.Records.rbegin()->second;
    // Add and not Update: the row was the source of the values and is itself left alone.
    EXPECT_EQ(sent.CommandAction.ToEnum(), EnumActionType::Add);
    EXPECT_EQ(sent.BusinessItem.ToEnum(), EnumBusinessItemType::Position);
    EXPECT_EQ(sent.Description.ToString(), "Create a position - " + row.ReportDate.ToString() + " - " +
                                               row.Instrument.ToString() + " - NW-101");
}

// The lookup runs at each change of the symbol. While the text matches nothing, the entry's group,
// instrument and expiry are blank, yet the fields on display keep the last instrument found; what
// they show is therefore no sign that the symbol typed is known.
TEST_F(PositionsGridTest, TheSymbolLookupTakesTheFirstDefinitionAndClearsTheInstrumentUntilAMatch) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const std::string call = "ABC 20301220 C 125.00";
    const std::string put = "ABC 20301220 P 110.00";
    // A second definition with the put's symbol, stored after it: the first one is taken.
    const auto first = std::find_if(session->Instruments.begin(), session->Instruments.end(),
                                    [&](const auto& d) { return d.ExternalSymbol.ToString() == put; });
    ASSERT_NE(first, session->Instruments.end());
    // The copy differs in instrument and class, so if it were taken instead of the first
    // definition, the checks on OPABP1 and on the class ABC would both show it.
    BraeGroupInstrumentDefinition shadow = *first;
    shadow.Instrument.SetText("ZZP9");
    shadow.ClassSymbol.SetText("SHADOW");
    session->Instruments.push_back(shadow);
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        form.mpExternalSymbolEdit->SetText(" " + call + " ");  // trimmed
        // The entry joins group OP and instrument ABC1; the tests read the two together as OPABC1.
        EXPECT_EQ(form.mEntry.Group.ToString() + form.mEntry.Instrument.ToString(), "OPABC1");
        ASSERT_EQ(form.mpCallPutCodeComboBox->Text(), "Call");
        const std::string strike = form.mpStrikePriceEdit->Text();
        form.mpExternalSymbolEdit->SetText("");
        // The put's symbol has 21 characters, so the loop tries the 20 shorter beginnings, one key
        // at a time, and none of them is a symbol by itself. The last character is typed after the
        // loop and brings the match.
        for (std::size_t n = 1; n < put.size(); ++n) {
            SCOPED_TRACE(put.substr(0, n));
            QTest::keyClick(form.mpExternalSymbolEdit, put[n - 1]);
            EXPECT_EQ(form.mpExternalSymbolEdit->Text(), put.substr(0, n));
            EXPECT_TRUE(form.mEntry.Group.IsBlank());
            EXPECT_TRUE(form.mEntry.Instrument.IsBlank());
            // True for a date that is empty as well as for one of blanks; both mean that no expiry
            // is held.
            EXPECT_EQ(form.mExpirationDate.ToString().find_first_not_of(' '), std::string::npos);
            // Without a match the shown instrument stays as it was.
            EXPECT_EQ(form.mpClassSymbolEdit->Text(), "ABC");
            EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Call");
            EXPECT_EQ(form.mpStrikePriceEdit->Text(), strike);
        }
        QTest::keyClick(form.mpExternalSymbolEdit, put.back());
        EXPECT_EQ(form.mEntry.Group.ToString() + form.mEntry.Instrument.ToString(), "OPABP1");
        EXPECT_EQ(form.mExpirationDate.ToString(), "20301220");
        EXPECT_EQ(form.mpClassSymbolEdit->Text(), "ABC");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Put");
        form.reject();
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
}

// The button is used twice on one screen, first left with Escape, then with a choice. Choosing has
// the same effect as typing the symbol: the edit gets the text and the lookup fills in the
// instrument.
TEST_F(PositionsGridTest, TheSymbolsButtonOffersTheExternalSymbolsFromTheEditsText) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const std::vector<std::string> symbols = {"ABC 20301220 C 125.00", "ABC 20301220 P 110.00"};
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        form.mpExternalSymbolEdit->SetText("ABC 2030");
        form.SymbolsButton->click();  // Esc: nothing changes
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), "ABC 2030");
        EXPECT_TRUE(form.mEntry.Instrument.IsBlank());
        form.SymbolsButton->click();  // the put is picked and looked up
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), symbols[1]);
        EXPECT_EQ(form.mEntry.Group.ToString() + form.mEntry.Instrument.ToString(), "OPABP1");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Put");
        form.reject();
    });
    auto shown = [](const TFilteredListForm& list) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < list.ShownCount(); ++i) lines.push_back(list.Shown(i));
        return lines;
    };
    // The first list opens with the edit's text as its filter. "ABC 2030" is the beginning of both
    // symbols, so both are offered.
    ui.ExpectModal<TFilteredListForm>([&](TFilteredListForm& list) {
        EXPECT_EQ(FromQt(list.windowTitle()), "External Symbol");
        EXPECT_EQ(list.Control<Edit>("ItemFilterEdit")->Text(), "ABC 2030");
        EXPECT_EQ(shown(list), symbols);
        QTest::keyClick(list.Control<Edit>("ItemFilterEdit"), Qt::Key_Escape);
    });
    ui.ExpectModal<TFilteredListForm>([&](TFilteredListForm& list) {
        list.Control<Edit>("ItemFilterEdit")->SetText("");
        EXPECT_EQ(shown(list), symbols);  // every known symbol
        auto* grid = list.Control<QTableView>("ItemStringGrid");
        // The list starts at row 0, so row 1 is the put, symbols[1].
        const QModelIndex index = grid->model()->index(1, 0);
        grid->setCurrentIndex(index);
        // The signal is emitted directly, as a double click on that row would, which spares the
        // test from finding the row on the screen.
        emit grid->doubleClicked(index);
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
}

// The main window's timers run under the modal screen: a lost connection resets the session while
// it is open, and a new login brings the reference data again, here in another order. The symbol
// is looked up in the instruments the session holds when it is typed.
TEST_F(PositionsGridTest, TheSymbolLookupFollowsTheSessionsInstrumentsWhileTheScreenIsOpen) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const std::string call = "ABC 20301220 C 125.00";
    const std::string put = "ABC 20301220 P 110.00";
    // The put comes before the call here. Anything that still relied on places in the earlier list
    // would give one symbol the other's instrument.
    const std::string reversed = testserver::MakeBulk(
        "BI", {testserver::MakeInstrument("OP", "ABP1", 'P', "2000011000", "20301220", "ABC", put),
               testserver::MakeInstrument("OP", "ABC1", 'C', "2000012500", "20301220", "ABC", call)});
    const auto instrument = [](const TPositionScreenForm& form) {
        return form.mEntry.Group.ToString() + form.mEntry.Instrument.ToString();
    };
    // The edit is emptied first, so that setting the symbol is a change even when the edit already
    // holds it; setting the same text again would not start a new lookup.
    const auto type = [](TPositionScreenForm& form, const std::string& symbol) {
        form.mpExternalSymbolEdit->SetText("");
        form.mpExternalSymbolEdit->SetText(symbol);
    };
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        type(form, put);
        EXPECT_EQ(instrument(form), "OPABP1");

        // The reset empties the instruments under the open screen. Symbols that were known a
        // moment ago must now find nothing, and the entry must not keep the instrument found
        // before.
        session->ResetSession();
        for (const std::string& symbol : {call, put}) {
            SCOPED_TRACE(symbol);
            type(form, symbol);
            EXPECT_EQ(instrument(form), "");
            EXPECT_EQ(form.mExpirationDate.ToString().find_first_not_of(' '), std::string::npos);
        }
        form.SymbolsButton->click();  // nothing to offer

        // The bulk goes to the session as bytes, the way a message from the server would, and
        // replaces the need for a second login in the test.
        session->Dispatch(reversed.data(), static_cast<int32_t>(reversed.size()));
        ASSERT_EQ(session->Instruments.size(), 2u);
        type(form, call);
        EXPECT_EQ(instrument(form), "OPABC1");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Call");
        type(form, put);
        EXPECT_EQ(instrument(form), "OPABP1");
        EXPECT_EQ(form.mpCallPutCodeComboBox->Text(), "Put");
        form.reject();
    });
    ui.ExpectModal<TFilteredListForm>([&](TFilteredListForm& list) {
        EXPECT_EQ(list.ShownCount(), 0u);
        QTest::keyClick(list.Control<Edit>("ItemFilterEdit"), Qt::Key_Escape);
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
}

// A row whose symbol no definition holds (the instrument is unknown, or gone): the change keeps
// the row's own group and instrument.
TEST_F(PositionsGridTest, ModifyKeepsTheRowsInstrumentWhenNoDefinitionHasItsSymbol) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const KB_Position row = *ViewOf(window).GetRowData(0, false);
    ASSERT_FALSE(row.Group.IsBlank());
    // With the symbol of each definition changed, the lookup for the row's symbol finds nothing.
    // The blank instrument that such a lookup gives a new position must not overwrite the row's
    // own.
    for (BraeGroupInstrumentDefinition& definition : session->Instruments)
        definition.ExternalSymbol.SetText("GONE");
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        EXPECT_EQ(FromQt(form.windowTitle()), "Modify a position");
        EXPECT_EQ(form.mpExternalSymbolEdit->Text(), row.ExternalSymbol.ToString());
        form.mpShortQuantityEdit->SetText("4");
        form.mpOkButton->click();
        EXPECT_EQ(FromQt(form.mpErrorMessageLabel->text()), "");
    });
    ui.ExpectBox("Modify a position",
                 "You are about to : Modify a position\n\nPress OK button to proceed with this action ",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    ClientGridFixture::Shown shown;
    ExpectPendingOperations(shown, window);
    EXPECT_TRUE(window.EditRow(0));
    EXPECT_EQ(ui.Pending(), 0u);
    const std::vector<std::string> entries = Received("PN");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(33, 16), row.AccountNumber.ToPaddedString());
    EXPECT_EQ(entries[0].substr(49, 6), row.Group.ToPaddedString() + row.Instrument.ToPaddedString());
    // The long quantity of 10 stays as it was and the short quantity is the 4 just typed, both as
    // eight digits.
    EXPECT_EQ(entries[0].substr(55, 16), "0000001000000004");
}

// A new login while the screen is open brings as many instruments as before, in another order,
// and nothing is typed between the reset and its load: the lookup built before the reset must not
// be taken for the new list's, though the list has the same size.
TEST_F(PositionsGridTest, AfterANewLoginWithAsManyInstrumentsATypedSymbolFindsItsOwnInstrument) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    const std::string call = "ABC 20301220 C 125.00";
    const std::string put = "ABC 20301220 P 110.00";
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        // Returns what the entry holds together with what the screen shows, as in "OPABP1 Put", so
        // one comparison catches either of them going wrong.
        const auto type = [&form](const std::string& symbol) {
            form.mpExternalSymbolEdit->SetText("");
            form.mpExternalSymbolEdit->SetText(symbol);
            return form.mEntry.Group.ToString() + form.mEntry.Instrument.ToString() + " " +
                   form.mpCallPutCodeComboBox->Text();
        };
        // These two lookups run before the reset on purpose: they give the screen the chance to
        // build up whatever it keeps from the first list.
        ASSERT_EQ(type(put), "OPABP1 Put");
        ASSERT_EQ(type(call), "OPABC1 Call");

        // The reset of a lost connection, then the new login's reference data.
        const std::size_t count = session->Instruments.size();
        session->ResetSession();
        const std::string reversed = testserver::MakeBulk(
            "BI", {testserver::MakeInstrument("OP", "ABP1", 'P', "2000011000", "20301220", "ABC", put),
                   testserver::MakeInstrument("OP", "ABC1", 'C', "2000012500", "20301220", "ABC", call)});
        session->Dispatch(reversed.data(), static_cast<int32_t>(reversed.size()));
        // The case rests on the two lists being of equal length. If they differed, a check on the
        // size alone would be enough to notice the new list.
        ASSERT_EQ(session->Instruments.size(), count);

        EXPECT_EQ(type(call), "OPABC1 Call");
        EXPECT_EQ(type(put), "OPABP1 Put");
        form.reject();
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
}

// The calendar runs from the first reportable day to the end of the last one's month, with the
// reportable days in bold. Leaving it with Escape keeps the entry's date, even after a day was
// clicked; OK takes the day over.
TEST_F(PositionsGridTest, TheReportDateChooserOffersTheReportableDaysUpToTheEndOfTheLastMonth) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    // The date's long text depends on the locale. With a fixed one, the search for "2026" in it
    // does not depend on the machine that runs the test.
    const ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Days with gaps between them and in two months, so that bold and plain days can be told apart
    // and the end of the range differs from the last date.
    session->ReportableDates = {Date("20260302"), Date("20260305"), Date("20260410")};
    auto bold = [](const MonthCalendar* calendar, const QDate& day) {
        return calendar->dateTextFormat(day).fontWeight() == QFont::Bold;
    };
    ui.ExpectModal<TPositionScreenForm>([&](TPositionScreenForm& form) {
        const std::string blank = form.mEntry.ReportDate.ToString();
        form.SelectReportDateButton->click();  // cancelled
        EXPECT_EQ(form.mEntry.ReportDate.ToString(), blank);
        EXPECT_EQ(form.ReportDateEdit->Text(), "__/__/__");
        form.SelectReportDateButton->click();  // confirmed
        EXPECT_EQ(form.mEntry.ReportDate.ToString(), "20260305");
        EXPECT_NE(form.ReportDateEdit->Text(), "__/__/__");
        EXPECT_NE(form.ReportDateEdit->Text().find("2026"), std::string::npos);
        form.reject();
    });
    ui.ExpectModal<TBoldDateInputForm>([&](TBoldDateInputForm& chooser) {
        EXPECT_EQ(FromQt(chooser.windowTitle()), "Report Date");
        EXPECT_EQ(FromQt(chooser.Control<QLabel>("TitleLabel")->text()), "Select a valid report date");
        auto* calendar = chooser.Control<MonthCalendar>("BoldMonthCalendar");
        EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 2));
        // The last reportable day is 10 April, and the calendar goes on to the 30th.
        EXPECT_EQ(calendar->maximumDate(), QDate(2026, 4, 30));
        // The calendar is moved to a month before that month's days are checked, here March and
        // further down April.
        calendar->SetDate(QDate(2026, 3, 2));
        for (int day : {2, 5}) EXPECT_TRUE(bold(calendar, QDate(2026, 3, day))) << day;
        for (int day : {3, 4, 31}) EXPECT_FALSE(bold(calendar, QDate(2026, 3, day))) << day;
        calendar->SetDate(QDate(2026, 4, 10));
        EXPECT_TRUE(bold(calendar, QDate(2026, 4, 10)));
        EXPECT_FALSE(bold(calendar, QDate(2026, 4, 9)));
        // A reportable day is clicked before Escape, so the unchanged date on the screen shows
        // that a click alone does not count without OK.
        emit calendar->clicked(QDate(2026, 4, 10));
        QTest::keyClick(&chooser, Qt::Key_Escape);
    });
    ui.ExpectModal<TBoldDateInputForm>([&](TBoldDateInputForm& chooser) {
        auto* calendar = chooser.Control<MonthCalendar>("BoldMonthCalendar");
        calendar->SetDate(QDate(2026, 3, 5));
        emit calendar->clicked(QDate(2026, 3, 5));
        chooser.Control<QPushButton>("OKButton")->click();
    });
    window.NewRecord(-1);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(Received("PN").empty());
}

// Timers keep running inside the box: a refresh may move the rows before the user answers.
TEST_F(PositionsGridTest, DeleteSendsForThePositionShownWhenAskedWhateverARefreshDidMeanwhile) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    const KB_Position top = *ViewOf(window).GetRowData(0, false);
    // Stands in for the fixture's ui in this test: its inBox hook runs while a box is open and
    // gets the box's text, which is what lets the store change between question and answer.
    HookedUi hooked;

    // The position itself leaves the store: a box names it, and nothing is sent.
    hooked.inBox = [&](const std::string& text) {
        // The hook also runs for the "Not sent" box that comes second. Without this test the
        // removal and the refresh would be done again there.
        if (text != kDeleteQuestion) return;
        session->Positions.Remove(top.Key, false);
        Refresh();
    };
    hooked.ExpectBox("Position Deletion", kDeleteQuestion, BoxIcon::Question, BoxButtons::YesNo, mrYes)
        .ExpectBox("Position Deletion", "Not sent: " + DeletionName(top) + kGone, BoxIcon::Error,
                   BoxButtons::Ok, mrOk);
    window.DeleteRecord(0);
    EXPECT_EQ(hooked.Pending(), 0u);
    EXPECT_EQ(Rows(window), 1);
    EXPECT_TRUE(Received("PD").empty());
    // The copy taken at the start puts the position back, so the second half begins with two rows
    // again.
    session->Positions.Store(top, false);
    Refresh();
    ASSERT_EQ(Rows(window), 2);

    // Another row leaves: the delete names the bottom row asked about, now the only one.
    const KB_Position upper = *ViewOf(window).GetRowData(0, false);
    const KB_Position lower = *ViewOf(window).GetRowData(1, false);
    hooked.inBox = [&](const std::string&) {
        session->Positions.Remove(upper.Key, false);
        Refresh();
    };
    hooked.ExpectBox("Position Deletion", kDeleteQuestion, BoxIcon::Question, BoxButtons::YesNo, mrYes);
    // The question is asked about row 1, and by the time of the answer there is only row 0. Going
    // by the row number would find nothing, so the position must be held by what it is and not by
    // where it stood.
    window.DeleteRecord(1);
    EXPECT_EQ(hooked.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> deletes = Received("PD");
    ASSERT_EQ(deletes.size(), 1u);
    // The 30 characters from place 24 hold the whole position: account 16, group 2, instrument 4,
    // report date 8. Comparing them all rules out another position of the same account.
    EXPECT_EQ(deletes[0].substr(24, 30), lower.AccountNumber.ToPaddedString() + lower.Group.ToPaddedString() +
                                             lower.Instrument.ToPaddedString() + lower.ReportDate.ToString());
}

// The count typed must match the number of rows displayed. A wrong one brings an error box and
// leaves the form open with nothing sent; the right one sends a PD for each row, starting from the
// bottom.
TEST_F(PositionsGridTest, DeleteAllDisplayedAsksForTheCountAndSendsFromTheBottomRowUp) {
    ASSERT_TRUE(LogInNow("part"));
    TPositionsGridForm& window = OpenPositions();
    ASSERT_EQ(Rows(window), 2);
    const KB_Position top = *ViewOf(window).GetRowData(0, false);
    const KB_Position bottom = *ViewOf(window).GetRowData(1, false);
    ui.ExpectModal<TConfirmationForm>([&](TConfirmationForm& form) {
        EXPECT_EQ(FromQt(form.windowTitle()), "All Displayed Record Deletion");
        EXPECT_EQ(FromQt(form.Control<QLabel>("MessageLabel")->text()),
                  "Positions: All Displayed\n\nYou are about to delete 2 currently displayed positions.\n"
                  "Enter total number of records and press OK button to proceed with the deletion.\n\n"
                  "Total number of records : 2");
        // The OK that follows opens the error box queued below and returns once it is answered,
        // with the confirmation still open.
        QTest::keyClicks(form.Control<Edit>("ConfirmationEdit"), "1");  // a wrong count
        form.Control<QPushButton>("OKButton")->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(Received("PD").empty());
        // Emptied before the next try, because keys are added to what is there: "2" typed after
        // "1" would give 12.
        form.Control<Edit>("ConfirmationEdit")->SetText("");
        QTest::keyClicks(form.Control<Edit>("ConfirmationEdit"), "2");
        form.Control<QPushButton>("OKButton")->click();
    });
    ui.ExpectBox("Confirmation Validation", "You have to enter exact value to confirm the operation",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.DeleteAllDisplayed();
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> deletes = Received("PD");
    ASSERT_EQ(deletes.size(), 2u);
    // The first command is for the bottom row and the second for the top one.
    EXPECT_EQ(deletes[0].substr(24, 16), bottom.AccountNumber.ToPaddedString());
    EXPECT_EQ(deletes[1].substr(24, 16), top.AccountNumber.ToPaddedString());
    // The last two records of the history, in the order of sending: the one before the end is the
    // bottom row's, the last is the top row's.
    for (const CommandHistory* command : {&std::prev(session->CommandHistories.Records.end(), 2)->second,
                                          &session->CommandHistories.Records.rbegin()->second}) {
        EXPECT_EQ(command->CommandAction.ToEnum(), EnumActionType::Delete);
        EXPECT_EQ(command->BusinessItem.ToEnum(), EnumBusinessItemType::Position);
    }
    // The last record belongs to the top row, which was sent last. The description names the
    // account alone, without the date and instrument that the boxes show.
    EXPECT_EQ(session->CommandHistories.Records.rbegin()->second.Description.ToString(),
              "Delete - " + top.AccountNumber.ToString());
    Refresh();
    EXPECT_EQ(Rows(window), 0);
}
