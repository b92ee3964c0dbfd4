// The accounts window against the test server: its items, the account screen's modes, deletion,
// the master chooser and links, the reporting dialog, and operations on all displayed rows that
// act on what the user confirmed while refreshes change the rows.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "ClientGridFixture.h"
#include "ClientTestSupport.h"
#include "client/AccountLinking.h"
#include "client/TAccountScreenForm.h"
#include "client/TAccountsGridForm.h"
#include "client/TMonitorAccountForm.h"
#include "client/TPositionsGridForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TConfirmationForm.h"
#include "guisupport/HookedUi.h"
#include "store/FilterData.h"
#include "store/KR_Account.h"
#include "toolkit/Action.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"

namespace {

using AccountView = TInterfaceView<KR_Account>;
using Mode = EnumBraeKTSAccountEntryAction;

// The box of a confirmed record that left the store meanwhile.
std::string Gone(const std::string& record) {
    // Builds the exact text the tests expect in the box, so the argument must be the record as the
    // box names it, action first. For example, "Delete - NW-101" gives "Not sent: Delete -
    // NW-101", a blank line, then the sentence that the record no longer exists.
    return "Not sent: " + record + "\n\nThe record no longer exists.";
}

}  // namespace

// Helpers shared by the tests below. They work on the fixture's session, area and ui, so a test
// calls OpenAccounts first: it logs in and fills the window, and Select, Stored and Link then have
// records to find. Dialog expectations are queued on ui before the action that opens the dialog,
// because the action blocks inside the dialog until the queued handler has answered it.
class AccountsGridTest : public ClientGridFixture {
protected:
    // Logs in, opens the window and refreshes once, so that the rows are already there when the
    // caller reads them. The login is checked with EXPECT and not ASSERT, because a function that
    // returns a value cannot use a fatal assertion; a failed login is recorded and the test runs
    // on.
    TAccountsGridForm& OpenAccounts(const std::string& user) {
        EXPECT_TRUE(LogInNow(user));
        TAccountsGridForm& window = Track(new TAccountsGridForm(
            &area, ChildType::Accounts, Config("Accounts"), &titles, session.get(), new AccountView));
        Refresh();
        return window;
    }
    static std::vector<std::string> Numbers(TAccountsGridForm& window) {
        // Keeps the order of DisplayedRows, which is bottom row first. Tests compare this list
        // index by index with the messages sent, so sorting it here would hide a wrong sending
        // order.
        std::vector<std::string> numbers;
        for (const TAccountsGridForm::Row& row : window.DisplayedRows())
            numbers.push_back(row.Account.AccountNumber.ToString());
        return numbers;
    }
    // Selects the row of the account number; false when none shows it.
    static bool Select(TAccountsGridForm& window, const std::string& number) {
        auto* view = static_cast<AccountView*>(window.View());
        // The data index runs one behind the grid row: data row 0 is grid row 1. The loop also
        // stops one short of the displayed row count, so a count of 6 reads data rows 0 to 4 and
        // can select grid rows 1 to 5.
        for (int i = 0; i + 1 < view->GetDisplayedRowCount(); ++i) {
            if (view->GetRowData(i, false)->AccountNumber.ToString() != number) continue;
            window.Grid()->SetRow(i + 1);
            return true;
        }
        return false;
    }
    static bool Enabled(Action* action) {
        // The enabled state is worked out in Update, so it is refreshed here first. Without this
        // call the answer could date from an earlier selection.
        action->Update();
        return action->Enabled();
    }
    // Types the count into the confirmation and presses OK; before runs first.
    void Confirm(const std::string& caption, const std::string& count, std::function<void()> before = {}) {
        // The handler runs when the dialog opens, after Confirm has returned, so it captures its
        // arguments by value. What before does happens once the action has already asked its
        // question: a record removed there is one the user was still asked about, and the count to
        // type stays the one from before the removal.
        ui.ExpectModal<TConfirmationForm>([caption, count, before](TConfirmationForm& f) {
            EXPECT_EQ(f.windowTitle().toStdString(), caption);
            if (before) before();
            QTest::keyClicks(f.Control<Edit>("ConfirmationEdit"), QString::fromStdString(count));
            f.Control<QPushButton>("OKButton")->click();
        });
    }
    void ExpectScreen(Mode expected) {
        // Queue this before executing the action. The screen is left through Cancel, so a test can
        // step through several modes without changing an account.
        ui.ExpectModal<TAccountScreenForm>([expected](TAccountScreenForm& f) {
            EXPECT_EQ(f.GetMode(), expected);
            f.Control<QPushButton>("mpCancelButton")->click();
        });
    }
    const KR_Account* Stored(const std::string& number) const {
        // Records is not looked up by account number, hence the walk through the store. The
        // pointer leads into the store itself: it is of no use once the record is removed, so
        // tests copy the record when they need it later. The result is null when no account has
        // the number, and Link dereferences it unchecked, so its numbers must be stored ones.
        for (const auto& [key, account] : session->Accounts.Records)
            if (account.AccountNumber.ToString() == number) return &account;
        return nullptr;
    }
    // Links the accounts to the master account through the server and waits for the answers.
    void Link(const std::string& master, const std::vector<std::string>& numbers) {
        // Sets up links without going through a window. The ids are read from the store here, then
        // each message that SendBatches hands back goes out through the session like a normal
        // command.
        Brae_AL_BulkLinkAccount message;
        message.MasterAccountId = Stored(master)->AccountId;
        std::vector<AccountLinking::Id> ids;
        for (const std::string& number : numbers) ids.push_back(Stored(number)->AccountId);
        AccountLinking::SendBatches(message, ids,
                                    [&](Brae_AL_BulkLinkAccount& m, const CommandDescription& d) {
                                        EXPECT_TRUE(session->SendCommand(m, d));
                                    });
        // A fatal assertion leaves just this helper, not the test that called it. If the answers
        // fail to come, the refresh below is skipped and the caller carries on with unlinked
        // accounts, which is why a caller may check MasterAccountId itself before going on.
        ASSERT_TRUE(AllAnswered());
        Refresh();
    }
};

// The "part" user's side of the menu. Items for linking, reporting and non-reportable accounts are
// hidden, while creating a master account is checked as disabled. The "jek" user, for whom the
// last two creation items are available, is covered by its own test further down.
TEST_F(AccountsGridTest, ItemsAtConstructionByUserType) {
    TAccountsGridForm& window = OpenAccounts("part");
    EXPECT_EQ(window.ImportAction->Caption(), "Import Accounts ...");
    EXPECT_FALSE(window.LinkWithThisAccountItem()->isVisible());
    EXPECT_FALSE(window.MonitorAccountAction->isVisible());
    EXPECT_FALSE(window.AllDisplayedMonitorAccount->isVisible());
    EXPECT_FALSE(window.CreateNonReportableAccount->isVisible());
    EXPECT_TRUE(Enabled(window.NewRowAction));
    EXPECT_FALSE(Enabled(window.NewMasterAccountAction));
    EXPECT_EQ(Numbers(window).size(), 5u);
}

// The mode follows from the action and the kind of row together. On the master account NW-M1 edit
// and copy give the two master modes; on the client account NW-101 they give the two plain ones. A
// new row opens the same mode as copying a client account.
TEST_F(AccountsGridTest, EditCopyAndNewOpenTheScreenInTheRowsMode) {
    TAccountsGridForm& window = OpenAccounts("part");
    ASSERT_TRUE(Select(window, "NW-M1"));
    ExpectScreen(Mode::UpdateExistingMasterAccount);
    window.EditRowAction->Execute();
    ExpectScreen(Mode::CreateNewMasterAccount);
    window.CopyAction->Execute();
    ASSERT_TRUE(Select(window, "NW-101"));
    ExpectScreen(Mode::UpdateExistingAccount);
    window.EditRowAction->Execute();
    ExpectScreen(Mode::CreateNewAccount);
    window.CopyAction->Execute();
    ExpectScreen(Mode::CreateNewAccount);
    window.NewRowAction->Execute();
    // An expectation stays pending until its dialog opens, so zero here shows that the five
    // actions opened five screens; an action that did nothing would otherwise go unnoticed.
    EXPECT_EQ(ui.Pending(), 0u);
}

// The master-account screen, the tallest mode, opens whole on the screen (wider and almost as
// tall as the test's screen), its OK and Cancel in reach.
TEST_F(AccountsGridTest, TheMasterAccountScreenOpensOnTheScreenOverTheAccountsWindow) {
    TAccountsGridForm& window = OpenAccounts("part");
    ASSERT_TRUE(Select(window, "NW-M1"));
    // The available geometry leaves out what the desktop reserves, such as a task bar, so the form
    // has to fit the usable part of the screen and not just its full size.
    const QRect screen = area.screen()->availableGeometry();
    ui.ExpectModal<TAccountScreenForm>([&](TAccountScreenForm& f) {
        EXPECT_EQ(f.GetMode(), Mode::UpdateExistingMasterAccount);
        // The frame geometry includes the title bar and borders. Testing the client area alone
        // would let a title bar slip off the top edge.
        EXPECT_TRUE(screen.contains(f.frameGeometry()));
        for (const char* button : {"mpOkButton", "mpCancelButton"}) {
            auto* b = f.Control<QPushButton>(button);
            // A button's own position is relative to its parent, while the screen rectangle is in
            // global coordinates. The button's top left corner is therefore mapped to global first
            // and combined with its size.
            EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint()), b->size()))) << button;
        }
        f.Control<QPushButton>("mpCancelButton")->click();
    });
    window.EditRowAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
}

// Every account the demo ships can be modified on the account screen as it comes, by a firm's own
// user: the screen shows the risk the grid shows and the province or state it needs; OK sends
// the entry and the server accepts it. The account keeps its number, id and participant, and no
// other account appears.
TEST_F(AccountsGridTest, EveryShippedAccountIsModifiedOnTheScreen) {
    TAccountsGridForm& window = OpenAccounts("part");
    // The column is found by name once; the text the grid shows there for the selected row is then
    // compared with the risk box on the screen, so both have to present the value in the same
    // words.
    const int risk = window.View()->FindColumn("HedgeSpec");
    for (const std::string number : {"NW-100", "NW-101", "NW-M1", "HB-200", "HB-M1"}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(Select(window, number));
        const std::string shown = window.GetCellText(risk, window.Grid()->Row());
        ASSERT_NE(Stored(number), nullptr);
        // A copy, not a pointer: the modification and the refresh change the stored record, and
        // the checks at the end need the values from before.
        const KR_Account before = *Stored(number);
        // Decides which caption the confirmation box must carry. "NW-M1" and "HB-M1" contain "-M"
        // and count as master accounts; "NW-101" does not.
        const bool master = number.find("-M") != std::string::npos;
        // Starts as a text that fails the check for an empty error below. If the screen does not
        // open, the handler leaves it untouched and the test reports it.
        std::string error = "not shown";
        ui.ExpectModal<TAccountScreenForm>([&](TAccountScreenForm& f) {
            EXPECT_EQ(f.Control<ComboBox>("mpRiskComboBox")->Text(), shown);
            EXPECT_NE(f.Control<Edit>("mpProvinceEdit")->Text(), "");
            f.Control<Edit>("mpPhoneEdit")->SetText("555-0100");
            f.Control<QPushButton>("mpOkButton")->click();
            // Read after the click on OK, while the form still exists, so it holds whatever the
            // form had to say about the entry. A refusal would then show up as its own text in the
            // failure output.
            error = f.Control<QLabel>("mErrorMessageLabel")->text().toStdString();
        });
        // This box opens from inside the screen, during the click on OK. It is queued after the
        // screen since expectations are listed in the order the dialogs appear.
        ui.ExpectBox(
            master ? "Modify Master Account Profile" : "Modify Account Profile",
            "You are about to change the record\n\nPress OK button to proceed with the modification.",
            BoxIcon::Information, BoxButtons::OkCancel, mrOk);
        window.EditRowAction->Execute();
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(error, "");
        // The history entry of the command just sent, found by the session's current sequence
        // counter. The lookup has to come before anything else is sent, as the counter would then
        // stand for a later command. The entry is read again once the server has answered, when
        // its status must have become Done.
        const CommandHistory* command =
            session->CommandHistories.Find(BaseKey(0, int32_t(session->SequenceCounter)));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(AllAnswered());
        EXPECT_EQ(command->CommandStatus.ToEnum(), EnumActionStatusType::Done);
        EXPECT_EQ(command->ErrorMessage.ToString(), "");
        Refresh();
        // Looked up afresh after the refresh. The fields the user did not touch are compared with
        // the copy taken earlier, so a screen that blanked or reformatted one of them on the way
        // through would be caught.
        const KR_Account* after = Stored(number);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->Phone.ToString(), "555-0100");
        EXPECT_EQ(after->AccountId.ToString(), before.AccountId.ToString());
        EXPECT_EQ(after->ApprovedParticipantId.ToString(), before.ApprovedParticipantId.ToString());
        EXPECT_EQ(after->State.ToString(), before.State.ToString());
        EXPECT_EQ(after->HedgeSpec.Get(), before.HedgeSpec.Get());
        // A modification taken for a new account would leave six rows instead of five.
        EXPECT_EQ(Numbers(window).size(), 5u);
    }
}

TEST_F(AccountsGridTest, JekUsersCreateMasterAndNonReportableAccounts) {
    // The counterpart of the "part" user's test: here the non-reportable item is visible and the
    // new master account can be executed.
    TAccountsGridForm& window = OpenAccounts("jek");
    EXPECT_TRUE(window.CreateNonReportableAccount->isVisible());
    ASSERT_TRUE(Enabled(window.NewMasterAccountAction));
    ExpectScreen(Mode::CreateNewMasterAccount);
    window.NewMasterAccountAction->Execute();
    ExpectScreen(Mode::NewNonReportableAccount);
    window.CreateNonReportableAccount->Execute();
    ASSERT_TRUE(Select(window, "NW-101"));
    // From the same client row a plain copy opens the mode for a new client account; this action
    // opens the master mode instead.
    ExpectScreen(Mode::CreateNewMasterAccount);
    window.MasterAccountFromAccountAction->Execute();
}

TEST_F(AccountsGridTest, DeletionRefusesOpenPositionsAndSendsOneAdPerRowFromTheBottom) {
    // Goes from refusal to success: one account with open positions, the whole display containing
    // such accounts, then an account without any. The two refusals come before the count
    // confirmation, so no confirmation is queued for them.
    TAccountsGridForm& window = OpenAccounts("part");
    ASSERT_TRUE(Select(window, "NW-100"));
    ui.ExpectBox("Account Deletion", "Account cannot be deleted because it has open positions.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.DeleteAction->Execute();
    // The refusal for the whole display names one account, the first with open positions in
    // display order. NW-100 and HB-200 both have some, so the test works out which of them comes
    // first from the bottom instead of relying on a fixed order.
    const std::vector<std::string> numbers = Numbers(window);
    std::string first;
    for (const std::string& number : numbers)
        if (number == "NW-100" || number == "HB-200") {
            first = number;
            break;
        }
    ui.ExpectBox(
        "Multiple Account Deletion",
        "Operation cannot be performed because the account number (" + first + ") has open positions.",
        BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.DeleteAllDisplayedAction->Execute();
    // Both refusals must stop before the server is involved. The second matters most: accounts
    // without positions stand among the rows and must not be deleted on the way to the one
    // refused.
    EXPECT_TRUE(Received("AD").empty());

    ASSERT_TRUE(Select(window, "NW-101"));
    // Taken before the deletion, because Stored returns null for the account afterwards.
    const std::string id = Stored("NW-101")->AccountId.ToPaddedString();
    Confirm("Single Record Deletion", "1");
    window.DeleteAction->Execute();
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Received("AD").size(), 1u);
    // The first 24 characters of the message are left out of the comparison. What follows is the
    // account number in a field of 16 characters, then the padded account id.
    EXPECT_EQ(Received("AD")[0].substr(24), Field("NW-101", 16) + id);
    Refresh();
    EXPECT_FALSE(Select(window, "NW-101"));
}

TEST_F(AccountsGridTest, DeleteAllDisplayedActsOnTheRowsConfirmedWhileARefreshRemovesOne) {
    TAccountsGridForm& window = OpenAccounts("jsup");
    // With positions in the store the whole operation would be refused, as the previous test
    // shows, and no confirmation would open.
    session->Positions.Records.clear();
    const std::vector<std::string> numbers = Numbers(window);
    ASSERT_EQ(numbers.size(), 5u);
    // While the confirmation is up an account leaves the store and the window: a box names it.
    Confirm("All Displayed Record Deletion", "5", [&] {
        // The account removed is the second in sending order, so there are rows to send both
        // before and after the gap. The count typed stays 5, the number of rows when the question
        // was asked, although four are left by then.
        const KR_Account* gone = Stored(numbers[1]);
        session->Accounts.Remove(gone->GetKey(), false);
        Refresh();
    });
    ui.ExpectBox("All Displayed Record Deletion", Gone("Delete - " + numbers[1]), BoxIcon::Error,
                 BoxButtons::Ok, mrOk);
    window.DeleteAllDisplayedAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> sent = Received("AD");
    ASSERT_EQ(sent.size(), 4u);
    // Two indexes, since the removed account has no message: numbers[0] matches sent[0],
    // numbers[2] matches sent[1], and so on up to numbers[4] and sent[3]. A stop at the missing
    // account or a shift by one row would fail here.
    for (std::size_t i = 0, j = 0; i < numbers.size(); ++i) {
        if (i == 1) continue;
        EXPECT_EQ(sent[j++].substr(24, 16), Field(numbers[i], 16));
    }
}

TEST_F(AccountsGridTest, DeleteAllDisplayedOnAFilteredGridSendsTheShownRowsOnly) {
    TAccountsGridForm& window = OpenAccounts("jsup");
    session->Positions.Records.clear();
    const std::vector<std::string> all = Numbers(window);
    ASSERT_EQ(all.size(), 5u);
    // Worked out from the unfiltered list before the filter is set, so the expectation does not
    // depend on the filter being tested.
    std::vector<std::string> shown;
    for (const std::string& number : all)
        if (number.starts_with("NW")) shown.push_back(number);
    // Guards the test's own data: at least two rows must be shown, so that their order counts, and
    // at least one hidden, so that deleting too much can be noticed.
    ASSERT_GE(shown.size(), 2u);
    ASSERT_LT(shown.size(), all.size());
    ColumnFilter having;
    having.ColumnName = "AccountNumber";
    having.Condition = 6;
    having.Value = "NW";
    // Adding to the view's filter list is not enough by itself; ApplyFilters brings the displayed
    // rows in line. The comparison after it makes sure the grid shows exactly the NW rows before
    // anything is deleted.
    window.View()->GetFilter().push_back(having);
    window.ApplyFilters();
    ASSERT_EQ(Numbers(window), shown);
    Confirm("All Displayed Record Deletion", std::to_string(shown.size()));
    window.DeleteAllDisplayedAction->Execute();
    ASSERT_TRUE(AllAnswered());
    std::vector<std::string> sent;
    for (const std::string& message : Received("AD")) sent.push_back(message.substr(24, 16));
    std::vector<std::string> expected;
    for (const std::string& number : shown) expected.push_back(Field(number, 16));
    // Comparing whole lists checks three things at once: no hidden account was sent, no shown one
    // was left out, and the order is that of the display.
    EXPECT_EQ(sent, expected);
}

TEST_F(AccountsGridTest, LinkThroughTheMasterChooser) {
    TAccountsGridForm& window = OpenAccounts("jek");
    ASSERT_TRUE(Select(window, "NW-101"));
    ASSERT_TRUE(Enabled(window.LinkToMasterAccountAction));
    EXPECT_FALSE(Enabled(window.UnlinkFromMasterAccountAction));
    // Both counts are taken before the chooser opens. They are the measure for the end of its
    // life: the area must return to the same number of windows, and the folder to the same number
    // of files.
    const std::size_t before = windows.size();
    const auto filesBefore =
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
    window.LinkToMasterAccountAction->Execute();
    ASSERT_EQ(area.subWindowList().size(), static_cast<qsizetype>(before + 1));
    // The area lists its windows in order of creation, so the one just opened is the last. The
    // cast gives null for a window of another type, which the next check catches.
    auto* chooser = dynamic_cast<TAccountsGridForm*>(area.subWindowList().back()->widget());
    ASSERT_NE(chooser, nullptr);
    // The grid opened this window, not the test, so it is added to the fixture's windows by hand.
    windows.push_back(chooser);
    Refresh();
    std::vector<std::string> masters = Numbers(*chooser);
    // Sorted because the subject is which accounts are listed, not their order in the grid.
    std::sort(masters.begin(), masters.end());
    EXPECT_EQ(masters, (std::vector<std::string>{"HB-M1", "NW-M1"}));
    EXPECT_TRUE(chooser->LinkWithThisAccountItem()->isVisible());
    for (Action* action : {chooser->NewRowAction, chooser->CopyAction, chooser->DeleteAction,
                           chooser->ImportAction, chooser->EditRowAction, chooser->MonitorAccountAction}) {
        // Hidden and disabled are checked separately, as an action that is merely hidden could
        // still be executed.
        EXPECT_FALSE(action->isVisible());
        EXPECT_FALSE(Enabled(action));
    }
    EXPECT_EQ(chooser->SettingsFilePath(), "");
    ASSERT_TRUE(Select(*chooser, "NW-M1"));
    const std::string master = Stored("NW-M1")->AccountId.ToString();
    const std::string account = Stored("NW-101")->AccountId.ToString();
    const std::string text = "You are about to link the account id(s) : \n" + account +
                             "\n to the following master account id: \n" + master +
                             "\n\nPress OK button to proceed with the link";
    // The first answer is Cancel. The chooser must stay open and keep its list of one account, so
    // that the same question can be asked again; the second answer, OK, sends the link and empties
    // the list.
    ui.ExpectBox(chooser->Caption(), text, BoxIcon::Information, BoxButtons::OkCancel, mrCancel);
    chooser->LinkWithThisAccountItem()->trigger();
    EXPECT_EQ(chooser->LinkList().size(), 1u);
    ui.ExpectBox(chooser->Caption(), text, BoxIcon::Information, BoxButtons::OkCancel, mrOk);
    // Taken before the trigger, while the chooser still has its frame. A QPointer turns null when
    // its object is deleted, which lets the test watch the deletion without holding a dangling
    // pointer.
    const QPointer<QMdiSubWindow> chooserFrame = chooser->SubWindow();
    chooser->LinkWithThisAccountItem()->trigger();
    // The chooser can still be read here: its frame has left the area, but the deletion waits for
    // the deferred delete event sent below. After that event the chooser pointer must not be used.
    EXPECT_TRUE(chooser->LinkList().empty());
    // The chooser's window, frame and all, has left the area (and the Window menu's list).
    EXPECT_FALSE(area.subWindowList().contains(chooserFrame));
    EXPECT_EQ(area.subWindowList().size(), static_cast<qsizetype>(before));
    // Deferred deletions wait for the event loop, which the test does not return to. Sending the
    // events by hand carries them out now, so the next check can see the frame gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooserFrame.isNull());
    // The chooser has no settings file of its own: closing it wrote none.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
        filesBefore);
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Received("AL").size(), 1u);
    // After the first 24 characters come the master id in 16 characters, "A0001" and the account
    // id in 16. The letter is A for a link and D for an unlink; the four digits count the accounts
    // that follow, so two accounts give "A0002".
    EXPECT_EQ(Received("AL")[0].substr(24), Field(master, 16) + "A0001" + Field(account, 16));
    Refresh();
    EXPECT_EQ(Stored("NW-101")->MasterAccountId.ToString(), master);

    // The linked account unlinks.
    ASSERT_TRUE(Select(window, "NW-101"));
    // The opposite of the check at the start of the test: the same row now carries a master id,
    // and that makes the unlink available.
    ASSERT_TRUE(Enabled(window.UnlinkFromMasterAccountAction));
    ui.ExpectBox("Account(s) Unlink",
                 "You are about to unlink the selected record \n\nAre you sure you want to continue ?",
                 BoxIcon::Question, BoxButtons::YesNo, mrYes);
    window.UnlinkFromMasterAccountAction->Execute();
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Received("AL").size(), 2u);
    EXPECT_EQ(Received("AL")[1].substr(24), Field(master, 16) + "D0001" + Field(account, 16));
    Refresh();
    // The unlink must reach the stored account as well as the server: the master id set by the
    // link is blank again.
    EXPECT_TRUE(Stored("NW-101")->MasterAccountId.IsBlank());
}

TEST_F(AccountsGridTest, ReportingDialogForOneAccount) {
    TAccountsGridForm& window = OpenAccounts("jek");
    ASSERT_TRUE(Select(window, "NW-M1"));
    // Reporting does not apply to a master account, so the item is disabled on that row. Selecting
    // a client account enables it.
    EXPECT_FALSE(Enabled(window.MonitorAccountAction));
    EXPECT_FALSE(Enabled(window.AllDisplayedMonitorAccount));
    ASSERT_TRUE(Select(window, "NW-101"));
    ASSERT_TRUE(Enabled(window.MonitorAccountAction));
    // Read before the dialog changes anything. The expected letter in the message and the final
    // state of the flag are both its opposite, so the test holds whichever state the account
    // starts in.
    const bool active = Stored("NW-101")->Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting);
    ui.ExpectModal<TMonitorAccountForm>([active](TMonitorAccountForm& f) {
        auto* box = f.Control<CheckBox>("MonitoringCheckBox");
        auto* ok = f.Control<QPushButton>("OKButton");
        EXPECT_EQ(box->Checked(), active);
        EXPECT_FALSE(ok->isEnabled());
        // OK is enabled just while the box differs from the stored flag. One click makes a
        // difference and enables it, a second takes it back and disables it; the third click,
        // further down, leaves the change that is sent.
        box->click();
        EXPECT_TRUE(ok->isEnabled());
        box->click();
        EXPECT_FALSE(ok->isEnabled());
        f.close();  // the close box does nothing
        EXPECT_TRUE(f.isVisible());
        box->click();
        ok->click();
    });
    window.MonitorAccountAction->Execute();
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Received("MC").size(), 1u);
    EXPECT_EQ(Received("MC")[0].size(), 93u);
    // The character at index 61 carries the new state, not the old one: an account that was active
    // sends N, an inactive one Y.
    EXPECT_EQ(Received("MC")[0][61], active ? 'N' : 'Y');
    Refresh();
    EXPECT_EQ(Stored("NW-101")->Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting), !active);

    // Cancel sends nothing.
    ui.ExpectModal<TMonitorAccountForm>(
        [](TMonitorAccountForm& f) { f.Control<QPushButton>("CancelButton")->click(); });
    window.MonitorAccountAction->Execute();
    // Still the one message from the first round; the cancelled dialog added none.
    EXPECT_EQ(Received("MC").size(), 1u);
}

TEST_F(AccountsGridTest, LinkAllDisplayedCountsTheLinkableRowsAndNeedsAMasterAccount) {
    TAccountsGridForm& window = OpenAccounts("jek");
    ASSERT_TRUE(Enabled(window.LinkAllDisplayedToMasterAccountAction));
    // Five rows are displayed and two are master accounts, which cannot be linked to another, so
    // the count to confirm is 3.
    Confirm("Linking on All Displayed Accounts", "3");
    window.LinkAllDisplayedToMasterAccountAction->Execute();
    auto* chooser = dynamic_cast<TAccountsGridForm*>(area.subWindowList().back()->widget());
    ASSERT_NE(chooser, nullptr);
    windows.push_back(chooser);
    // The chooser receives the list of accounts to link, and the window that opened it holds the
    // same three.
    EXPECT_EQ(chooser->LinkList().size(), 3u);
    EXPECT_EQ(window.LinkList().size(), 3u);
    // Deleting the frame deletes the chooser inside it, so the second half starts without an open
    // chooser.
    delete chooser->SubWindow();

    // Without a master account in the store no chooser opens.
    std::vector<BaseKey> masters;
    // The keys are collected first and removed in a second loop, because removing a record from
    // the container being walked would invalidate the loop's position.
    for (const auto& [key, account] : session->Accounts.Records)
        if (AccountGridRules::IsMaster(account)) masters.push_back(key);
    for (const BaseKey& key : masters) session->Accounts.Remove(key, false);
    Refresh();
    const auto open = area.subWindowList().size();
    // The order matters: the count is confirmed first, and the missing master account is reported
    // after it. The number to type is the same 3 as before, as the client accounts are unchanged.
    Confirm("Linking on All Displayed Accounts", "3");
    ui.ExpectBox("Link to Master Account Validation", "There is no master account configured.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.LinkAllDisplayedToMasterAccountAction->Execute();
    EXPECT_EQ(area.subWindowList().size(), open);
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST_F(AccountsGridTest, ReportingOnAllDisplayedSendsOneMcPerRowFromTheBottom) {
    TAccountsGridForm& window = OpenAccounts("jek");
    EXPECT_FALSE(Enabled(window.AllDisplayedMonitorAccount));  // masters are displayed
    std::vector<BaseKey> masters;
    for (const auto& [key, account] : session->Accounts.Records)
        if (AccountGridRules::IsMaster(account)) masters.push_back(key);
    for (const BaseKey& key : masters) session->Accounts.Remove(key, false);
    Refresh();
    ASSERT_TRUE(Enabled(window.AllDisplayedMonitorAccount));
    const std::vector<std::string> numbers = Numbers(window);
    ASSERT_EQ(numbers.size(), 3u);
    // Unlike the dialog for one account, this one starts unticked with OK already enabled, since
    // there is no single stored flag to differ from. Pressing OK straight away therefore means
    // switching reporting off, and the messages carry N.
    ui.ExpectModal<TMonitorAccountForm>([](TMonitorAccountForm& f) {
        EXPECT_FALSE(f.Control<CheckBox>("MonitoringCheckBox")->Checked());
        EXPECT_TRUE(f.Control<QPushButton>("OKButton")->isEnabled());
        f.Control<QPushButton>("OKButton")->click();
    });
    // The dialog for the new state comes first, then the count confirmation. The expectations are
    // queued in that order.
    Confirm("Modify Reporting on All Displayed Accounts", "3");
    window.AllDisplayedMonitorAccount->Execute();
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> sent = Received("MC");
    ASSERT_EQ(sent.size(), 3u);
    // numbers runs from the bottom row up, so equal indexes show that the messages were sent in
    // that order too.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].substr(24, 16), Field(numbers[i], 16));
        EXPECT_EQ(sent[i][61], 'N');
    }
}

TEST_F(AccountsGridTest, UnlinkAllDisplayedGoesByMasterIdForTheAccountsStillStored) {
    TAccountsGridForm& window = OpenAccounts("jek");
    // Nothing linked: nothing happens and nothing is said.
    window.UnLinkAllDisplayedToMasterAccountExecute();
    EXPECT_TRUE(Received("AL").empty());

    // NW-100 and NW-101 linked to NW-M1, HB-200 to HB-M1, through the server.
    const std::string nwMaster = Stored("NW-M1")->AccountId.ToString();
    const std::string hbMaster = Stored("HB-M1")->AccountId.ToString();
    // The ids are kept as text, because NW-101 is removed from the store later and its id is still
    // needed for the box that names it.
    std::map<std::string, std::string> ids;
    for (const char* number : {"NW-100", "NW-101", "HB-200"})
        ids[number] = Stored(number)->AccountId.ToString();
    Link("NW-M1", {"NW-100", "NW-101"});
    Link("HB-M1", {"HB-200"});
    ASSERT_EQ(Stored("NW-101")->MasterAccountId.ToString(), nwMaster);
    ASSERT_EQ(Stored("HB-200")->MasterAccountId.ToString(), hbMaster);
    // Setting up the links has already sent AL messages. The checks below count from here, so they
    // do not depend on how many the setup took.
    const std::size_t links = Received("AL").size();

    // Every client account is linked: linking all displayed has nothing to do and says nothing.
    window.LinkAllDisplayedToMasterAccountExecute();
    EXPECT_EQ(Received("AL").size(), links);

    // While the confirmation is up NW-101 leaves the store and the window: it is not unlinked, and
    // a box names it.
    ASSERT_TRUE(Enabled(window.UnlinkAllDisplayedFromMasterAccountAction));
    ui.ExpectModal<TConfirmationForm>([&](TConfirmationForm& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Unlinking on All Displayed Accounts");
        // The counts are those at the moment of asking: NW-100 and NW-101 under NW-M1 and HB-200
        // under HB-M1 make 3 accounts on 2 masters. The removal that follows changes neither the
        // text nor the number to be typed.
        EXPECT_EQ(f.Control<QLabel>("MessageLabel")->text().toStdString(),
                  "Accounts: All Displayed\n\nYou are about to unlink 3 accounts on 2 different master "
                  "accounts.\n\nEnter total number of records and press OK button to proceed with change."
                  "\n\nTotal number of records : 3");
        session->Accounts.Remove(Stored("NW-101")->GetKey(), false);
        Refresh();
        QTest::keyClicks(f.Control<Edit>("ConfirmationEdit"), "3");
        f.Control<QPushButton>("OKButton")->click();
    });
    ui.ExpectBox("Unlinking on All Displayed Accounts",
                 Gone("DeleteLink - " + nwMaster + " - " + ids["NW-101"]), BoxIcon::Error, BoxButtons::Ok,
                 mrOk);
    window.UnlinkAllDisplayedFromMasterAccountAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> all = Received("AL");
    // Two more messages, one for each master. The message for NW-M1 still goes out with its
    // remaining account, and its count is 0001 instead of 0002.
    ASSERT_EQ(all.size(), links + 2);
    // One AL per master id, in the byte order of the 16-character ids.
    std::vector<std::string> expected = {Field(nwMaster, 16) + "D0001" + Field(ids["NW-100"], 16),
                                         Field(hbMaster, 16) + "D0001" + Field(ids["HB-200"], 16)};
    // Which of the two master ids is smaller is left to the data. Comparing the first 16
    // characters compares the master field alone, the key by which the messages are ordered.
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return a.substr(0, 16) < b.substr(0, 16); });
    EXPECT_EQ(all[links].substr(24), expected[0]);
    EXPECT_EQ(all[links + 1].substr(24), expected[1]);
    // The last entry in key order is the latest command. An unlink is recorded as an update of an
    // account, and its description starts with "DeleteLink": searching backwards from position 0
    // can match at the very start and nowhere else.
    const CommandHistory& last = session->CommandHistories.Records.rbegin()->second;
    EXPECT_EQ(last.CommandAction.ToEnum(), EnumActionType::Update);
    EXPECT_EQ(last.BusinessItem.ToEnum(), EnumBusinessItemType::Account);
    EXPECT_EQ(last.Description.ToString().rfind("DeleteLink", 0), 0u);
    // The acknowledgments clear the links at the next refresh.
    Refresh();
    EXPECT_TRUE(Stored("NW-100")->MasterAccountId.IsBlank());
    EXPECT_TRUE(Stored("HB-200")->MasterAccountId.IsBlank());
}

// Timers keep running inside the box: a refresh may move the rows before the user answers.
TEST_F(AccountsGridTest, UnlinkingOneAccountActsOnTheAccountSelectedWhenAsked) {
    TAccountsGridForm& window = OpenAccounts("jek");
    Link("NW-M1", {"NW-100", "NW-101"});
    const std::string master = Stored("NW-M1")->AccountId.ToString();
    const std::string id = Stored("NW-101")->AccountId.ToString();
    const std::vector<std::string> numbers = Numbers(window);  // bottom row first
    // The last entry is the top row. If NW-101 were there, the second part would have no rows
    // above it to remove and would prove nothing.
    ASSERT_NE(numbers.back(), "NW-101");
    const std::size_t links = Received("AL").size();
    // Unlike the fixture's ui, this one has a hook, inBox, that receives the text of a box while
    // the box is up. That is where the test changes the store between question and answer.
    HookedUi hooked;
    const std::string question =
        "You are about to unlink the selected record \n\nAre you sure you want to continue ?";

    // The account itself leaves the store: a box names it, and nothing is sent.
    ASSERT_TRUE(Select(window, "NW-101"));
    // A full copy, because the account is removed and then stored back for the second part. A
    // pointer from Stored would not survive the removal.
    const KR_Account kept = *Stored("NW-101");
    hooked.inBox = [&](const std::string& text) {
        // The hook also runs for the second box, the one that names the lost account. The test for
        // the question's text keeps it from removing the account again.
        if (text != question) return;
        session->Accounts.Remove(kept.GetKey(), false);
        Refresh();
    };
    hooked.ExpectBox("Account(s) Unlink", question, BoxIcon::Question, BoxButtons::YesNo, mrYes)
        .ExpectBox("Account(s) Unlink", Gone("DeleteLink - " + master + " - " + id), BoxIcon::Error,
                   BoxButtons::Ok, mrOk);
    window.UnlinkFromMasterAccountAction->Execute();
    EXPECT_EQ(hooked.Pending(), 0u);
    EXPECT_EQ(Received("AL").size(), links);
    session->Accounts.Store(kept, false);
    Refresh();

    // The rows above it leave: the unlink still names the account asked about.
    ASSERT_TRUE(Select(window, "NW-101"));
    hooked.inBox = [&](const std::string&) {
        // numbers runs from the bottom up, so the entries after NW-101 are the rows above it. With
        // them gone NW-101 has moved up, and the row number it had when asked may belong to
        // another account or to none. An action that read the row again after the answer would
        // miss it.
        for (auto at = std::find(numbers.begin(), numbers.end(), "NW-101") + 1; at != numbers.end(); ++at)
            session->Accounts.Remove(Stored(*at)->GetKey(), false);
        Refresh();
    };
    hooked.ExpectBox("Account(s) Unlink", question, BoxIcon::Question, BoxButtons::YesNo, mrYes);
    window.UnlinkFromMasterAccountAction->Execute();
    EXPECT_EQ(hooked.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Received("AL").size(), links + 1);
    // The master id comes from the string taken at the start, as NW-M1 itself may be among the
    // rows removed.
    EXPECT_EQ(Received("AL").back().substr(24), Field(master, 16) + "D0001" + Field(id, 16));
}

TEST_F(AccountsGridTest, TheMasterChooserListsMasterAccountsOnlyAsChangesArrive) {
    TAccountsGridForm& window = OpenAccounts("jek");
    ASSERT_TRUE(Select(window, "NW-101"));
    window.LinkToMasterAccountAction->Execute();
    auto* chooser = dynamic_cast<TAccountsGridForm*>(area.subWindowList().back()->widget());
    ASSERT_NE(chooser, nullptr);
    windows.push_back(chooser);
    Refresh();
    // A client account and a master account change in the store.
    for (const char* number : {"NW-101", "NW-M1"}) {
        // The change is made on a copy and stored under the same key, the way an update replaces a
        // record. The client account is the telling case: taken in without the chooser's own
        // selection, it would appear among the masters.
        KR_Account changed = *Stored(number);
        changed.Name.SetText("Changed");
        session->Accounts.Store(changed, false);
    }
    Refresh();
    std::vector<std::string> masters = Numbers(*chooser);
    std::sort(masters.begin(), masters.end());
    EXPECT_EQ(masters, (std::vector<std::string>{"HB-M1", "NW-M1"}));
    // The ordinary window has no such restriction, and the two updates neither add nor drop a row
    // there.
    EXPECT_EQ(Numbers(window).size(), 5u);
}

TEST_F(AccountsGridTest, LinkAllDisplayedLinksTheAccountsConfirmedThatAreStillStored) {
    TAccountsGridForm& window = OpenAccounts("jek");
    std::vector<std::string> linkable;  // bottom row first, as the list is taken
    // The ids of the client accounts in display order. The same list serves for the text of the
    // box, which names all three, and for the message, which leaves one out.
    for (const std::string& number : Numbers(window))
        if (number.find("-M") == std::string::npos) linkable.push_back(Stored(number)->AccountId.ToString());
    ASSERT_EQ(linkable.size(), 3u);
    // A copy, since both the key for the removal and the id for the box are needed when the record
    // has left the store.
    const KR_Account gone = *Stored("NW-100");
    // While the confirmation is up NW-100 leaves the store and the window.
    Confirm("Linking on All Displayed Accounts", "3", [&] {
        session->Accounts.Remove(gone.GetKey(), false);
        Refresh();
    });
    window.LinkAllDisplayedToMasterAccountAction->Execute();
    auto* chooser = dynamic_cast<TAccountsGridForm*>(area.subWindowList().back()->widget());
    ASSERT_NE(chooser, nullptr);
    windows.push_back(chooser);
    Refresh();
    ASSERT_TRUE(Select(*chooser, "NW-M1"));
    const std::string master = Stored("NW-M1")->AccountId.ToString();
    // The box names what the user confirmed; the link leaves out the account gone meanwhile, which
    // a box names.
    ui.ExpectBox(chooser->Caption(),
                 "You are about to link the account id(s) : \n" + linkable[0] + ", " + linkable[1] + ", " +
                     linkable[2] + "\n to the following master account id: \n" + master +
                     "\n\nPress OK button to proceed with the link",
                 BoxIcon::Information, BoxButtons::OkCancel, mrOk)
        .ExpectBox(chooser->Caption(), Gone("AddLink - " + master + " - " + gone.AccountId.ToString()),
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    chooser->LinkWithThisAccountItem()->trigger();
    ASSERT_TRUE(AllAnswered());
    // The count in the message is that of the accounts really sent: "A0002" for the two that
    // remain, followed by their ids in the order in which they were confirmed.
    std::string expected = Field(master, 16) + "A0002";
    for (const std::string& id : linkable)
        if (id != gone.AccountId.ToString()) expected += Field(id, 16);
    ASSERT_EQ(Received("AL").size(), 1u);
    EXPECT_EQ(Received("AL")[0].substr(24), expected);
}

// An account still shown but gone from the store before the window's refresh is left out of the
// count and the list; it is not one "already linked". When only such accounts are linkable,
// nothing is asked.
TEST_F(AccountsGridTest, LinkAllDisplayedLeavesOutAnAccountGoneBeforeTheRefresh) {
    TAccountsGridForm& window = OpenAccounts("jek");
    ASSERT_EQ(Numbers(window).size(), 5u);
    // Removed without a refresh, so the window still shows five rows while the store holds four
    // accounts. The operation has to look each displayed account up in the store.
    session->Accounts.Remove(Stored("NW-100")->GetKey(), false);
    ui.ExpectModal<TConfirmationForm>([](TConfirmationForm& f) {
        EXPECT_EQ(f.Control<QLabel>("MessageLabel")->text().toStdString(),
                  AccountLinking::LinkAllDisplayedText(2, 2, 0));
        f.Control<QPushButton>("CancelButton")->click();
    });
    window.LinkAllDisplayedToMasterAccountAction->Execute();
    // Two accounts remain in the list although the confirmation was cancelled. This gives the last
    // check something to work on: the next call has to empty the list and not just leave it alone.
    EXPECT_EQ(window.LinkList().size(), 2u);

    session->Accounts.Remove(Stored("NW-101")->GetKey(), false);
    session->Accounts.Remove(Stored("HB-200")->GetKey(), false);
    // Confirms the situation the call is made in: five rows are still shown, but the three client
    // accounts among them are no longer stored.
    ASSERT_EQ(Numbers(window).size(), 5u);
    window.LinkAllDisplayedToMasterAccountExecute();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(window.LinkList().empty());
}

TEST_F(AccountsGridTest, ReportingOnAllDisplayedSkipsAnAccountThatLeftWhileTheConfirmationWasUp) {
    TAccountsGridForm& window = OpenAccounts("jek");
    // The master accounts have to go first, as the action is disabled while one is displayed.
    std::vector<BaseKey> masters;
    for (const auto& [key, account] : session->Accounts.Records)
        if (AccountGridRules::IsMaster(account)) masters.push_back(key);
    for (const BaseKey& key : masters) session->Accounts.Remove(key, false);
    Refresh();
    const std::vector<std::string> numbers = Numbers(window);
    ASSERT_EQ(numbers.size(), 3u);
    // The new state is chosen before the count is asked for, so the account leaves the store when
    // the user's choice has already been made.
    ui.ExpectModal<TMonitorAccountForm>(
        [](TMonitorAccountForm& f) { f.Control<QPushButton>("OKButton")->click(); });
    Confirm("Modify Reporting on All Displayed Accounts", "3", [&] {
        session->Accounts.Remove(Stored(numbers[1])->GetKey(), false);
        Refresh();
    });
    ui.ExpectBox("Modify Reporting on All Displayed Accounts",
                 Gone("Modify Account Reporting - " + numbers[1]), BoxIcon::Error, BoxButtons::Ok, mrOk);
    window.AllDisplayedMonitorAccount->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(AllAnswered());
    const std::vector<std::string> sent = Received("MC");
    ASSERT_EQ(sent.size(), 2u);
    // The middle account dropped out, so the second message belongs to numbers[2]. The rows after
    // the gap must still be sent.
    EXPECT_EQ(sent[0].substr(24, 16), Field(numbers[0], 16));
    EXPECT_EQ(sent[1].substr(24, 16), Field(numbers[2], 16));
}

// Every grid action a user confirms, over a session that is not ready: lost while the user is
// asked, the confirmed action ends in one box that refuses it and offers the login (declined
// here); lost before the action, the refusal comes first and nothing is asked. Nothing is sent
// either way.
TEST_F(AccountsGridTest, EveryConfirmedActionOfASessionNotReadyEndsInOneRefusal) {
    // How the user is asked: the count confirmation, the reporting dialog (then the count), a box.
    enum class Ask { Count, Monitor, MonitorThenCount, Box };
    // Declared outside the table because the functions in the cases capture them by reference.
    // Each run opens new windows and assigns them here, so the same table works on the windows of
    // the current run.
    TAccountsGridForm* accounts = nullptr;
    TPositionsGridForm* positions = nullptr;
    TAccountsGridForm* chooser = nullptr;
    KB_Position top;
    const auto masterId = [&] { return Stored("NW-M1")->AccountId.ToString(); };
    const auto accountId = [&](const char* number) { return Stored(number)->AccountId.ToString(); };
    // The question of an action that asks with a box. Caption and text are functions, not strings,
    // because the ids in them can be read only after the login of the run. The defaults fit the
    // unlink and the position deletion; the link names its own icon, buttons and answer.
    struct Box {
        std::function<std::string()> caption;
        std::function<std::string()> text;
        BoxIcon icon = BoxIcon::Question;
        BoxButtons buttons = BoxButtons::YesNo;
        int yes = mrYes;
    };
    // One confirmed action and how to drive it: prepare brings about the selection or links it
    // needs, run starts it, and ask tells which dialogs to expect. what gives the words that the
    // refusal must name the action by, which for a single record include the record.
    struct Case {
        const char* name;
        const char* user;
        std::function<void()> prepare;  // once the windows show the session's data
        std::function<void()> run;
        Ask ask;
        std::string count;  // typed into the count confirmation
        Box box;            // Ask::Box
        std::function<std::string()> what;
        const char* type;  // the message that must not go
        bool lostBefore;   // run as well with the session lost before the action
    };
    // Wraps a constant text as a function, so that it fits the members which for other cases have
    // to read ids from the session.
    const auto fixed = [](const char* text) { return [text] { return std::string(text); }; };
    const Box unlink{
        fixed("Account(s) Unlink"),
        fixed("You are about to unlink the selected record \n\nAre you sure you want to continue ?")};
    // run calls the window's methods directly, so a disabled action does not get in the way.
    // lostBefore is true for the actions on one record or on the chooser's selection, and false
    // for those on all displayed rows, whose refusal names the operation instead of a record.
    const std::vector<Case> cases = {
        {"delete",
         "jek",
         [&] { Select(*accounts, "NW-101"); },
         [&] { accounts->DeleteRecord(0); },
         Ask::Count,
         "1",
         {},
         fixed("Delete - NW-101"),
         "AD",
         true},
        // A master account is named by the number the user picked, not by its owner id.
        {"delete a master account",
         "jek",
         [&] { Select(*accounts, "NW-M1"); },
         [&] { accounts->DeleteRecord(0); },
         Ask::Count,
         "1",
         {},
         fixed("Delete - NW-M1"),
         "AD",
         true},
        {"delete all displayed",
         "jsup",
         [&] { session->Positions.Records.clear(); },
         [&] { accounts->DeleteAllDisplayed(); },
         Ask::Count,
         "5",
         {},
         fixed("All Displayed Record Deletion"),
         "AD",
         false},
        {"link through the chooser",
         "jek",
         [&] {
             // Opening the chooser belongs to the preparation, made while the session is still
             // ready. What is then run and refused is the link alone.
             Select(*accounts, "NW-101");
             accounts->LinkToMasterAccountExecute();
             chooser = dynamic_cast<TAccountsGridForm*>(area.subWindowList().back()->widget());
             windows.push_back(chooser);
             Refresh();
             Select(*chooser, "NW-M1");
         },
         [&] { chooser->LinkWithThisAccount(); },
         Ask::Box,
         "",
         {[&] { return chooser->Caption(); },
          [&] {
              return "You are about to link the account id(s) : \n" + accountId("NW-101") +
                     "\n to the following master account id: \n" + masterId() +
                     "\n\nPress OK button to proceed with the link";
          },
          BoxIcon::Information, BoxButtons::OkCancel, mrOk},
         [&] { return "AddLink - " + masterId(); },
         "AL",
         true},
        {"link all displayed",
         "jek",
         {},
         [&] { accounts->LinkAllDisplayedToMasterAccountExecute(); },
         Ask::Count,
         "3",
         {},
         fixed("Linking on All Displayed Accounts"),
         "AL",
         false},
        {"unlink", "jek",
         [&] {
             // This link sends an AL message of its own. The count of messages is therefore taken
             // after prepare, or it would look as if the refused unlink had been sent.
             Link("NW-M1", {"NW-101"});
             Select(*accounts, "NW-101");
         },
         [&] { accounts->UnLinkFromMasterAccountExecute(); }, Ask::Box, "", unlink,
         [&] { return "DeleteLink - " + masterId() + " - " + accountId("NW-101"); }, "AL", true},
        {"unlink all displayed",
         "jek",
         [&] {
             // Two accounts are linked here and HB-200 is not, so the count to confirm is 2 and
             // not 3.
             Link("NW-M1", {"NW-100", "NW-101"});
         },
         [&] { accounts->UnLinkAllDisplayedToMasterAccountExecute(); },
         Ask::Count,
         "2",
         {},
         fixed("Unlinking on All Displayed Accounts"),
         "AL",
         false},
        {"reporting flag",
         "jek",
         [&] { Select(*accounts, "NW-101"); },
         [&] { accounts->MonitorActionExecute(); },
         Ask::Monitor,
         "",
         {},
         fixed("Modify Account Reporting - NW-101"),
         "MC",
         true},
        {"reporting flag of all displayed",
         "jek",
         {},
         [&] { accounts->AllDisplayedMonitorActionExecute(); },
         Ask::MonitorThenCount,
         "5",
         {},
         fixed("Modify Reporting on All Displayed Accounts"),
         "MC",
         false},
        {"position delete",
         "part",
         {},
         [&] { positions->DeleteRecord(0); },
         Ask::Box,
         "",
         {fixed("Position Deletion"),
          fixed("You are about to delete the selected record\n\nAre you sure you want to continue ?")},
         [&] {
             // A position has no single number to go by, so the refusal names it by report date,
             // instrument and account number, joined with dashes.
             return "Delete - " + top.ReportDate.ToString() + " - " + top.Instrument.ToString() + " - " +
                    top.AccountNumber.ToString();
         },
         "PD",
         true},
        {"position delete all displayed",
         "part",
         {},
         [&] { positions->DeleteAllDisplayed(); },
         Ask::Count,
         "2",
         {},
         fixed("All Displayed Record Deletion"),
         "PD",
         false},
    };
    // Counts logins over the whole table. The offer is declined in each run, so a single count
    // would mean that a login started without consent.
    int logins = 0;
    for (const Case& c : cases) {
        // Each case is run with the connection lost while the user is asked; those marked
        // lostBefore are run a second time with it lost beforehand.
        std::vector<bool> runs{false};
        if (c.lostBefore) runs.push_back(true);
        for (const bool lostBefore : runs) {
            SCOPED_TRACE(std::string(c.name) + (lostBefore ? ", lost before" : ", lost while asked"));
            // A new login for each run, as the run before ended with a lost connection and may
            // have had another user.
            ASSERT_TRUE(LogInNow(c.user));
            // Replaces the session's way of opening the login with a counter, so no login dialog
            // appears in the middle of a run.
            session->LoginOver = [&logins](QWidget*) { ++logins; };
            accounts = &Track(new TAccountsGridForm(&area, ChildType::Accounts, Config("Accounts"), &titles,
                                                    session.get(), new AccountView));
            positions = &Track(new TPositionsGridForm(&area, Config("Positions"), &titles, session.get(),
                                                      new TInterfaceView<KB_Position>));
            Refresh();
            // A copy of the position in the first data row, used to build the name in the refusal.
            // As a copy it does not depend on the row still being there.
            top = *static_cast<TInterfaceView<KB_Position>*>(positions->View())->GetRowData(0, false);
            if (c.prepare) c.prepare();
            // The base for the check after the run, taken when prepare has finished, since
            // preparing may itself send messages of this type.
            const std::size_t sent = Received(c.type).size();
            HookedUi hooked;
            if (lostBefore) {
                // Lost, and not noticed yet: the windows still show their rows.
                DropConnection();
                // One box with just an OK button, and no question queued before it: a confirmation
                // opening here would be unexpected. It says that the user is not logged in,
                // whereas the box in the other branch offers the login.
                hooked.ExpectBox("Server Connection",
                                 "Not sent: " + c.what() + "\n\n" + KVNEventManager::kNotLoggedIn,
                                 BoxIcon::Error, BoxButtons::Ok, mrOk);
            } else {
                const auto count = [&](TConfirmationForm& f) {
                    // The connection goes before the count is typed, so the OK below is a valid
                    // answer given to a session that is no longer ready.
                    LoseConnection();
                    QTest::keyClicks(f.Control<Edit>("ConfirmationEdit"), QString::fromStdString(c.count));
                    f.Control<QPushButton>("OKButton")->click();
                    // The refusal box opens and closes inside the click on OK. The form must still
                    // be visible afterwards, and because it stays, the handler has to cancel it or
                    // the action would not return.
                    EXPECT_TRUE(f.isVisible());  // refused, it stays for another OK
                    f.Control<QPushButton>("CancelButton")->click();
                };
                // The dialog is answered while the session is still ready; the loss follows in the
                // count confirmation, the last step before sending.
                if (c.ask == Ask::MonitorThenCount)
                    hooked.ExpectModal<TMonitorAccountForm>(
                        [](TMonitorAccountForm& f) { f.Control<QPushButton>("OKButton")->click(); });
                if (c.ask == Ask::Count || c.ask == Ask::MonitorThenCount)
                    hooked.ExpectModal<TConfirmationForm>(count);
                if (c.ask == Ask::Monitor)
                    hooked.ExpectModal<TMonitorAccountForm>([&](TMonitorAccountForm& f) {
                        LoseConnection();
                        // OK is disabled until the box differs from the stored flag, so the box
                        // has to be clicked first or the click on OK would do nothing.
                        f.Control<CheckBox>("MonitoringCheckBox")->click();
                        f.Control<QPushButton>("OKButton")->click();
                        EXPECT_TRUE(f.isVisible());
                        f.Control<QPushButton>("CancelButton")->click();
                    });
                if (c.ask == Ask::Box) {
                    const std::string question = c.box.text();
                    // question is captured by value because it is local to this block, while the
                    // hook runs later, inside run. Comparing the text limits the loss to the
                    // question itself; the refusal box passes through the same hook.
                    hooked.inBox = [&, question](const std::string& text) {
                        if (text == question) LoseConnection();
                    };
                    hooked.ExpectBox(c.box.caption(), question, c.box.icon, c.box.buttons, c.box.yes);
                }
                // Queued last, as the refusal follows whatever the user was asked. The answer No
                // declines the login, and the session stays lost until the end of the run.
                hooked.ExpectBox("Server Connection",
                                 "Not sent: " + c.what() + "\n\n" + KVNEventManager::kLogInNow,
                                 BoxIcon::Error, BoxButtons::YesNo, mrNo);
            }
            c.run();
            EXPECT_EQ(hooked.Pending(), 0u);
            EXPECT_TRUE(NothingUnsent());
            // Compared with the count taken before the run, so messages from the preparation do
            // not matter. Together with the check for unsent messages it covers both ways out:
            // sent to the server, or kept back to go later.
            EXPECT_EQ(Received(c.type).size(), sent);
            EXPECT_EQ(logins, 0);
            // Puts an end to the lost connection so that the next run can log in again.
            session->EndLostConnection();
            // The windows belong to this run. Deleting a frame takes its grid along, and the null
            // check skips a window that has already gone, such as a chooser that closed itself.
            for (const QPointer<TKVNGrid>& window : windows)
                if (window) delete window->SubWindow();
            windows.clear();
            // Its window was deleted above. accounts and positions get new windows in the next
            // run, but chooser is set by one case alone and would otherwise be left dangling.
            chooser = nullptr;
        }
    }
}
