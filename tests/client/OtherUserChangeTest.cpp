// Another user of the firm changes the records that this user has open on a screen, or is about
// to delete: the other user's commands go to the loopback test server on a connection of their
// own, and the server's acknowledgments reach this user's session as they reach every session.
// This user works at the keyboard, through the real modal loops of the main window; the other
// user's change comes while the question or confirmation is up, in whose loop the session takes
// the server's messages in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "TopWindow.h"
#include "client/TAccountScreenForm.h"
#include "client/TAccountsGridForm.h"
#include "client/TPositionScreenForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TConfirmationForm.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "store/TInterfaceView.h"
#include "support/RawBraeClient.h"
#include "testserver/ServerMessages.h"

namespace {

// The text padded with blanks, or cut, to width.
std::string OtherUserField(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// A command's header as a client sends it: the type, 14 blanks and the 8-digit sequence number.
std::string OtherUserHeader(const std::string& type, int sequence) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08d", sequence);
    return type + std::string(14, ' ') + digits;
}

const KR_Account* AccountInStore(const KVNEventManager& session, const std::string& number) {
    for (const auto& [key, account] : session.Accounts.Records)
        if (account.AccountNumber.ToString() == number) return &account;
    return nullptr;
}

const KB_Position* PositionInStore(const KVNEventManager& session, const std::string& number) {
    for (const auto& [key, position] : session.Positions.Records)
        if (position.AccountNumber.ToString() == number) return &position;
    return nullptr;
}

// The account or position of a window's current row, empty without one.
std::string CurrentAccountOf(TKVNGrid& window) {
    if (!window.HasData()) return {};
    if (auto* accounts = dynamic_cast<TAccountsGridForm*>(&window)) {
        const AccountDisplayData* account = accounts->SelectedAccount();
        return account ? account->AccountNumber.ToString() : std::string();
    }
    const KB_Position* position =
        static_cast<TInterfaceView<KB_Position>*>(window.View())->GetRowData(window.Grid()->Row() - 1, false);
    return position ? position->AccountNumber.ToString() : std::string();
}

// Down, then Up, key by key, until the current row holds the account's record.
void SelectAccountRow(TKVNGrid& window, const std::string& number) {
    for (const int key : {Qt::Key_Down, Qt::Key_Up})
        for (int i = 0; i <= window.Grid()->RowCount() && CurrentAccountOf(window) != number; ++i) Key(key);
}

// The other user: a connection of its own, logged in as "part", whose commands the server applies
// and answers on it; each answer then goes to every session, this user's among them.
class OtherUser {
public:
    explicit OtherUser(testserver::TestServer& server)
        : server_(server), client_(server.GetPort(), [] { return TestWaitsLeft(); }) {}
    bool LogIn() { return client_.IsConnected() && client_.LogIn(); }
    // Sends the command and hands the server's answer to it to every session (the other user's
    // own connection reads them too: what it read of them is passed over); whether it was the
    // acknowledgment of that type.
    bool Apply(const std::string& command, const std::string& acknowledgment) {
        if (!client_.Send(testserver::FrameMessage(command))) return false;
        const std::string sequence = command.substr(16, 8);
        for (std::string answer = client_.ReadMessage(); !answer.empty(); answer = client_.ReadMessage()) {
            if (answer.size() < 16 || answer.compare(8, 8, sequence) != 0) continue;
            if (answer.compare(0, 2, acknowledgment) != 0) {
                ADD_FAILURE() << "the other user's " << command.substr(0, 2) << " was answered: " << answer;
                return false;
            }
            server_.SendRaw(answer);
            return true;
        }
        ADD_FAILURE() << "the other user's " << command.substr(0, 2) << " was not answered";
        return false;
    }

private:
    testserver::TestServer& server_;
    RawBraeClient client_;
};

// A main window logged in with one data window of a kind open, and the other user logged in.
struct OtherUserChange : LoggedInForm {
    void Open(ChildType kind, const std::string& user) {
        const std::string workspace = environment.File("desk.wrk");
        TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=" +
                                          std::to_string(static_cast<int>(kind)) + "\n");
        Start("DefaultWorkspace=" + workspace + "\n");
        ASSERT_TRUE(LogInAndWait(user));
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
        std::vector<TKVNGrid*> windows = OpenDataWindows(*form);
        ASSERT_EQ(windows.size(), 1u);
        window = windows[0];
        form->MdiArea()->setActiveSubWindow(window->SubWindow());
        window->Grid()->setFocus();
        ASSERT_TRUE(RunUntil([&] { return Active(); }));
        other = std::make_unique<OtherUser>(*server);
        ASSERT_TRUE(other->LogIn());
        QObject::connect(&windowSystem, &QTimer::timeout, [this] { ActivateTopWindow(form.get()); });
        windowSystem.start(10);
    }
    void TearDown() override {
        windowSystem.stop();
        other.reset();
        LoggedInForm::TearDown();
    }
    // The data window, once it has the keyboard and shows its rows.
    TKVNGrid* Active() {
        if (!TopWindowHasTheKeyboard(form.get())) return nullptr;
        QMdiSubWindow* child = form->MdiArea()->activeSubWindow();
        if (!child || child->widget() != window || !window->Grid()->hasFocus()) return nullptr;
        return window->HasData() ? window : nullptr;
    }
    KVNEventManager& Session() { return form->Session(); }
    // How many commands of the type this user's session sent (the first connection's).
    std::size_t SentByThisUser(const std::string& type) {
        std::size_t count = 0;
        const std::vector<std::vector<std::string>> sessions = server->GetReceivedBySession();
        if (!sessions.empty())
            for (const std::string& message : sessions.front()) count += message.rfind(type, 0) == 0;
        return count;
    }

    // The other user's entry of a position of the account on the instrument (group and instrument,
    // 6 characters) and report date, 5 long.
    bool EnterPosition(int sequence, const std::string& number, const std::string& instrument,
                       const std::string& date) {
        return other->Apply(OtherUserHeader("PN", sequence) + date + " " + OtherUserField(number, 16) +
                                instrument + "00000005" + "00000000",
                            "KB");
    }
    // The other user's deletion of the account's position on the instrument and report date.
    bool DeletePosition(int sequence, const std::string& number, const std::string& instrument,
                        const std::string& date) {
        return other->Apply(OtherUserHeader("PD", sequence) + OtherUserField(number, 16) + instrument + date,
                            "KF");
    }

    // One race as the user meets it at the keyboard: at the window, the keys that open a screen or
    // confirmation on the row's record; at it, the keys that ask the question (none where the
    // confirmation asks itself); the other user's change while the question is up, awaited in
    // this user's store; the keys that answer the question. Then the refusal: a box (answered with
    // Return, after which a screen that stays is left with Escape) or the screen's red label (read,
    // then Escape); or else the command of the type sent, on which the race ends at once.
    struct Race {
        std::string row{};
        std::function<void()> open{};
        std::function<bool()> up{};
        std::function<void()> ask{};
        std::function<bool()> asked{};
        std::function<bool()> change{};
        std::function<bool()> changed{};
        std::function<void()> answer{};
        std::string box{};
        std::function<std::string()> label{};
        bool stays = true;
        std::string type{};
    };
    struct RaceEnd {
        bool refused = false;
        bool stayedOpen = false;
        std::string label;
    };
    RaceEnd Run(const Race& race) {
        RaceEnd end;
        const auto refusal = [&] {
            return race.box.empty() ? race.up() && !race.label().empty() : BoxWith(race.box) != nullptr;
        };
        KeyScript script;
        script.Add(
            "the data window", [&] { return Active(); },
            [&] {
                SelectAccountRow(*window, race.row);
                race.open();
            });
        script.Add("the screen or confirmation", race.up, [&] {
            if (race.ask) race.ask();
        });
        script.Add("the question", race.asked, [&] { EXPECT_TRUE(race.change()); });
        script.Add(
            "the other user's change in this user's store, the question still up",
            [&] { return race.asked() && race.changed(); }, race.answer);
        script.Add(
            "the refusal, or the command sent", [&] { return refusal() || SentByThisUser(race.type) > 0; },
            [&] {
                end.refused = refusal();
                if (!end.refused) return;
                if (!race.box.empty()) {
                    Key(Qt::Key_Return);
                    return;
                }
                end.label = race.label();
                end.stayedOpen = true;
                Key(Qt::Key_Escape);
            });
        if (!race.box.empty() && race.stays)
            script.Add(
                "the screen, or its end", [&] { return race.up() || !end.refused; },
                [&] {
                    end.stayedOpen = race.up();
                    if (end.stayedOpen) Key(Qt::Key_Escape);
                });
        EXPECT_TRUE(RunUntil([&] { return script.Done() && NothingModal(); })) << script.Failed();
        EXPECT_EQ(script.Failed(), "");
        return end;
    }

    TKVNGrid* window = nullptr;
    std::unique_ptr<OtherUser> other;
    QTimer windowSystem;
};

// The screens and the confirmation up, as the user sees them.
bool AccountScreenUp() {
    return RunningForm<TAccountScreenForm>() != nullptr;
}
bool PositionScreenUp() {
    return RunningForm<TPositionScreenForm>() != nullptr;
}
bool ConfirmationUp() {
    return RunningForm<TConfirmationForm>() != nullptr;
}
// The refusal in the screen up, empty without one.
std::string AccountScreenRefusal() {
    const TAccountScreenForm* screen = RunningForm<TAccountScreenForm>();
    return screen ? screen->GetErrorText() : std::string();
}
std::string PositionScreenRefusal() {
    const TPositionScreenForm* screen = RunningForm<TPositionScreenForm>();
    return screen ? FromQt(screen->mpErrorMessageLabel->text()) : std::string();
}
// A box with that text up.
std::function<bool()> BoxUp(const std::string& text) {
    return [text] { return BoxWith(text) != nullptr; };
}
void EditRowKey() {
    Key(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
}
void OkKey() {
    Key(Qt::Key_K, Qt::AltModifier);
}
void ReturnKey() {
    Key(Qt::Key_Return);
}

}  // namespace

// A new account (a copy of a row under a new number) that another user enters under that number
// while the question is up is refused as one that exists, as the screen refuses it at OK: sent, it
// would overwrite the other user's account. The screen stays open with what was typed.
TEST_F(OtherUserChange, AnAccountEnteredByAnotherUserWhileTheCreationIsAskedIsRefusedAsExisting) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Accounts, "part"));
    // The other user's client account NW-300.
    const std::string entry =
        OtherUserHeader("AN", 90000004) + " " + OtherUserField("", 24) + OtherUserField("NW-300", 16) + "2K" +
        OtherUserField("OTHER-OWNER", 24) + OtherUserField("", 24) + "H" +
        OtherUserField("Other Users Client", 25) + OtherUserField("1 Other Road", 48) +
        OtherUserField("Springfield", 24) + OtherUserField("IL", 24) + OtherUserField("62701", 12) +
        OtherUserField("", 24) + OtherUserField("", 24) + OtherUserField("", 48) + "US" + "NWT1";
    const RaceEnd end = Run({
        .row = "NW-101",
        .open = [] { Key(Qt::Key_C, Qt::ControlModifier); },
        .up = AccountScreenUp,
        .ask =
            [] {
                Key(Qt::Key_U, Qt::AltModifier);
                Key(Qt::Key_A, Qt::ControlModifier);
                Type("NW-300");
                OkKey();
            },
        .asked =
            BoxUp("You are about to create a new record\n\nPress OK button to proceed with the creation."),
        .change = [&] { return other->Apply(entry, "KR"); },
        .changed = [&] { return AccountInStore(Session(), "NW-300") != nullptr; },
        .answer = ReturnKey,
        .label = AccountScreenRefusal,
        .type = "AN",
    });
    EXPECT_EQ(end.label, "The account number already exists");
    EXPECT_TRUE(end.stayedOpen);
    EXPECT_EQ(SentByThisUser("AN"), 0u);
    RunFor(std::chrono::milliseconds(300));
    const KR_Account* entered = AccountInStore(Session(), "NW-300");
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->Name.ToString(), "Other Users Client");
}

// An account modified on the screen that another user deletes while the question is up is not
// sent: an entry stores an account whatever the screen's mode, so that the deleted account would
// come back. The box names it, and the screen stays open with what was typed.
TEST_F(OtherUserChange, AnAccountDeletedWhileTheModificationIsAskedIsNotSentAndNotBroughtBack) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Accounts, "part"));
    const KR_Account* shown = AccountInStore(Session(), "NW-101");
    ASSERT_TRUE(shown);
    const std::string id = shown->AccountId.ToString();
    const RaceEnd end = Run({
        .row = "NW-101",
        .open = EditRowKey,
        .up = AccountScreenUp,
        .ask = OkKey,
        .asked =
            BoxUp("You are about to change the record\n\nPress OK button to proceed with the modification."),
        // The other user deletes the account, by its number and id.
        .change =
            [&] {
                return other->Apply(
                    OtherUserHeader("AD", 90000001) + OtherUserField("NW-101", 16) + OtherUserField(id, 16),
                    "KA");
            },
        .changed = [&] { return AccountInStore(Session(), "NW-101") == nullptr; },
        .answer = ReturnKey,
        .box = "Not sent: UpdateExistingAccount - NW-101\n\nThe record no longer exists.",
        .type = "AN",
    });
    EXPECT_TRUE(end.refused);
    EXPECT_TRUE(end.stayedOpen);
    EXPECT_EQ(SentByThisUser("AN"), 0u);
    // Nothing brought the account back.
    RunFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(AccountInStore(Session(), "NW-101"));
}

// A position modified on the screen that another user deletes while the question is up is not
// sent, which would enter it again; the box names it and the screen stays open.
TEST_F(OtherUserChange, APositionDeletedWhileTheModificationIsAskedIsNotSentAndNotEnteredAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Positions, "part"));
    const KB_Position* shown = PositionInStore(Session(), "NW-100");
    ASSERT_TRUE(shown);
    const std::string instrument =
        std::string(shown->Group.GetData(), 2) + shown->Instrument.ToPaddedString();
    const std::string date = shown->ReportDate.ToString();
    const RaceEnd end = Run({
        .row = "NW-100",
        .open = EditRowKey,
        .up = PositionScreenUp,
        .ask = OkKey,
        .asked =
            BoxUp("You are about to : Modify a position\n\nPress OK button to proceed with this action "),
        .change = [&] { return DeletePosition(90000002, "NW-100", instrument, date); },
        .changed = [&] { return PositionInStore(Session(), "NW-100") == nullptr; },
        .answer = ReturnKey,
        .box = "Not sent: Modify a position - " + date + " - " + shown->Instrument.ToString() +
               " - NW-100\n\nThe record no longer exists.",
        .type = "PN",
    });
    EXPECT_TRUE(end.refused);
    EXPECT_TRUE(end.stayedOpen);
    EXPECT_EQ(SentByThisUser("PN"), 0u);
    RunFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(PositionInStore(Session(), "NW-100"));
}

// A new position (a copy of a row for another account) that another user enters while the
// question is up is refused as one that exists, as the screen refuses it at OK: sent, it would
// overwrite the other user's quantities. The screen stays open with what was typed.
TEST_F(OtherUserChange, APositionEnteredByAnotherUserWhileTheCreationIsAskedIsRefusedAsExisting) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Positions, "part"));
    const KB_Position* shown = PositionInStore(Session(), "NW-100");
    ASSERT_TRUE(shown);
    ASSERT_FALSE(PositionInStore(Session(), "NW-101"));
    const std::string instrument =
        std::string(shown->Group.GetData(), 2) + shown->Instrument.ToPaddedString();
    const std::string date = shown->ReportDate.ToString();
    const RaceEnd end = Run({
        .row = "NW-100",
        .open = [] { Key(Qt::Key_C, Qt::ControlModifier); },
        .up = PositionScreenUp,
        .ask =
            [] {
                Key(Qt::Key_A, Qt::AltModifier);
                Key(Qt::Key_A, Qt::ControlModifier);
                Type("NW-101");
                OkKey();
            },
        .asked =
            BoxUp("You are about to : Create a position\n\nPress OK button to proceed with this action "),
        .change = [&] { return EnterPosition(90000003, "NW-101", instrument, date); },
        .changed = [&] { return PositionInStore(Session(), "NW-101") != nullptr; },
        .answer = ReturnKey,
        .label = PositionScreenRefusal,
        .type = "PN",
    });
    EXPECT_EQ(end.label, "The position already exists");
    EXPECT_EQ(SentByThisUser("PN"), 0u);
    RunFor(std::chrono::milliseconds(300));
    const KB_Position* entered = PositionInStore(Session(), "NW-101");
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->LongQuantity.GetValue(), 5);
}

// An account that another user gives a position while its deletion is confirmed is not deleted: an
// account with open positions never is. The box says why, as it does before the confirmation.
TEST_F(OtherUserChange, AnAccountGivenAPositionWhileItsDeletionIsConfirmedIsNotDeleted) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Accounts, "part"));
    const KB_Position* held = PositionInStore(Session(), "NW-100");
    ASSERT_TRUE(held);
    const std::string instrument = std::string(held->Group.GetData(), 2) + held->Instrument.ToPaddedString();
    const std::string date = held->ReportDate.ToString();
    ASSERT_FALSE(PositionInStore(Session(), "NW-101"));
    const RaceEnd end = Run({
        .row = "NW-101",
        .open = [] { Key(Qt::Key_Delete, Qt::ControlModifier); },
        .up = ConfirmationUp,
        .asked = ConfirmationUp,
        .change = [&] { return EnterPosition(90000005, "NW-101", instrument, date); },
        .changed = [&] { return PositionInStore(Session(), "NW-101") != nullptr; },
        .answer =
            [] {
                Type("1");
                OkKey();
            },
        .box = "Account cannot be deleted because it has open positions.",
        .stays = false,
        .type = "AD",
    });
    EXPECT_TRUE(end.refused);
    EXPECT_EQ(SentByThisUser("AD"), 0u);
    RunFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(AccountInStore(Session(), "NW-101"));
}

// The same for the deletion of all displayed accounts: a position that another user enters for one
// of them while the count is confirmed stops the whole deletion before any message is sent.
TEST_F(OtherUserChange, APositionEnteredWhileAllDisplayedAreConfirmedStopsTheWholeDeletion) {
    ASSERT_NO_FATAL_FAILURE(Open(ChildType::Accounts, "part"));
    // The other user first deletes every position, so that every account may be deleted.
    std::vector<std::vector<std::string>> positions;
    for (const auto& [key, position] : Session().Positions.Records)
        positions.push_back({position.AccountNumber.ToString(),
                             std::string(position.Group.GetData(), 2) + position.Instrument.ToPaddedString(),
                             position.ReportDate.ToString()});
    ASSERT_FALSE(positions.empty());
    int sequence = 90000010;
    for (const std::vector<std::string>& position : positions)
        ASSERT_TRUE(DeletePosition(sequence++, position[0], position[1], position[2]));
    ASSERT_TRUE(RunUntil([&] { return Session().Positions.Records.empty(); }));
    const std::string count = std::to_string(Session().Accounts.Records.size());
    const std::vector<std::string>& entered = positions.front();
    const RaceEnd end = Run({
        .row = "NW-101",
        .open = [] { MenuKey(); },
        .up = [] { return Popup() != nullptr; },
        .ask = [] { ChoosePopupItem("Delete All Displa&yed..."); },
        .asked = ConfirmationUp,
        .change = [&] { return EnterPosition(sequence, "NW-101", entered[1], entered[2]); },
        .changed = [&] { return PositionInStore(Session(), "NW-101") != nullptr; },
        .answer =
            [&] {
                Type(QString::fromStdString(count));
                OkKey();
            },
        .box = "Operation cannot be performed because the account number (NW-101) has open positions.",
        .stays = false,
        .type = "AD",
    });
    EXPECT_TRUE(end.refused);
    EXPECT_EQ(SentByThisUser("AD"), 0u);
}
