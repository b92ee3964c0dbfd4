// A command refused because no session is logged in, taken from the form that holds it to the
// sent command as a user at the keyboard goes: the connection lost while the form is up, OK, the
// refusal's Yes, the login dialog typed into, OK while the new session still logs in, then the
// same OK once it is loaded. Real modal loops, keys through the platform's key path, the loopback
// test server; the default workspace's windows stay as they are while the form runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <chrono>
#include <functional>
#include <string>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "client/TAccountScreenForm.h"
#include "client/TPositionScreenForm.h"
#include "client/TWaitProgressForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TConfirmationForm.h"
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "store/KR_Account.h"
#include "store/TInterfaceView.h"
#include "toolkit/ActionList.h"
#include "toolkit/DialogInput.h"

using namespace std::chrono_literals;

namespace {

// One form that refuses: the window it is opened from and how, what the user types into it, what
// the refusal names, the question asked once the command can go (none for a confirmation that is
// the question itself), the message the server must then receive once, and what follows.
struct RefusalCase {
    const char* name;
    ChildType window;
    std::function<void(TKVNGrid&)> open;  // selects the row, presses the key
    std::function<QWidget*()> form;       // the running form, or null
    std::function<void()> type;
    std::function<std::string(KVNEventManager&)> refused;  // what was not sent
    std::string question;
    std::string message;                                    // the server message's type
    std::function<std::string(KVNEventManager&)> expected;  // its bytes from offset 24
    bool pendingOperations;
    std::string after;             // a box answered once the form has closed
    std::function<void()> retype;  // typed again while no session is logged in
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

struct RefusalLogin : LoggedInForm, ::testing::WithParamInterface<RefusalCase> {
    void SetUp() override {
        const std::string workspace = environment.File("daily.wrk");
        TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n1=1\n");
        Start("DefaultWorkspace=" + workspace + "\n");
    }
    TKVNGrid* Window(ChildType kind) {
        for (TKVNGrid* window : OpenDataWindows(*form))
            if (window->GetKind() == kind) return window;
        return nullptr;
    }
    std::size_t Count(const std::string& type) const { return CountArrived(*server, type); }
};

// Selects the row of the account number in the accounts window.
void SelectAccount(TKVNGrid& window, const std::string& number) {
    auto* view = static_cast<TInterfaceView<KR_Account>*>(window.View());
    for (int i = 0; i + 1 < view->GetDisplayedRowCount(); ++i)
        if (view->GetRowData(i, false)->AccountNumber.ToString() == number) window.Grid()->SetRow(i + 1);
}

const KR_Account* StoredAccountOf(KVNEventManager& session, const std::string& number) {
    for (const auto& [key, account] : session.Accounts.Records)
        if (account.AccountNumber.ToString() == number) return &account;
    return nullptr;
}

const char kNotLoggedInLogInNow[] = "\n\nYou are not logged in to the server. Log in now?";
const char kStillLoading[] =
    "\n\nThe data are still loading from the server. Please try again once the load is over.";

// The first position of the demo data, as the positions window shows it at first.
KB_Position FirstPosition(KVNEventManager& session) {
    return session.Positions.Records.begin()->second;
}

const RefusalCase kRefusalCases[] = {
    {"AccountScreen",
     ChildType::Accounts,
     [](TKVNGrid& window) {
         SelectAccount(window, "NW-101");
         ActionList::UpdateAll();              // the idle pass before the user's key
         Key(Qt::Key_C, Qt::ControlModifier);  // a copy of the row
     },
     [] { return static_cast<QWidget*>(RunningForm<TAccountScreenForm>()); },
     [] {
         Key(Qt::Key_U, Qt::AltModifier);  // "N&umber"
         Type("NEW-7");
     },
     [](KVNEventManager&) { return std::string("CreateNewAccount - NEW-7"); },
     "You are about to create a new record\n\nPress OK button to proceed with the creation.",
     "AN",
     [](KVNEventManager& session) {
         const KR_Account& copied = *StoredAccountOf(session, "NW-101");
         return " " + copied.AffiliatedCie.ToPaddedString() + Field("NEW-7", 16);
     },
     false,
     "",
     {}},
    {"PositionScreen",
     ChildType::Positions,
     [](TKVNGrid& window) {
         window.Grid()->SetRow(1);
         ActionList::UpdateAll();                                // the idle pass before the user's key
         Key(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);  // Edit Row
     },
     [] { return static_cast<QWidget*>(RunningForm<TPositionScreenForm>()); },
     [] {
         Key(Qt::Key_L, Qt::AltModifier);  // "&Long"
         Type("9");
     },
     [](KVNEventManager& session) {
         const KB_Position shown = FirstPosition(session);
         return "Modify a position - " + shown.ReportDate.ToString() + " - " + shown.Instrument.ToString() +
                " - " + shown.AccountNumber.ToString();
     },
     "You are about to : Modify a position\n\nPress OK button to proceed with this action ",
     "PN",
     [](KVNEventManager& session) {
         const KB_Position shown = FirstPosition(session);
         return shown.ReportDate.ToString() + " " + shown.AccountNumber.ToPaddedString() +
                shown.Group.ToPaddedString() + shown.Instrument.ToPaddedString() + "00000009";
     },
     true,
     "",
     {}},
    // A new position (a copy of a row) whose symbol is typed again without a session: no
    // instrument is found then, and OK finds it in the new session's load.
    {"NewPosition", ChildType::Positions,
     [](TKVNGrid& window) {
         window.Grid()->SetRow(1);
         ActionList::UpdateAll();              // the idle pass before the user's key
         Key(Qt::Key_C, Qt::ControlModifier);  // a copy of the row
     },
     [] { return static_cast<QWidget*>(RunningForm<TPositionScreenForm>()); },
     [] {
         Key(Qt::Key_A, Qt::AltModifier);  // "&Account Number"
         Type("NW-101");
     },
     [](KVNEventManager& session) {
         return "Create a position - " + FirstPosition(session).ReportDate.ToString() + " -  - NW-101";
     },
     "You are about to : Create a position\n\nPress OK button to proceed with this action ", "PN",
     [](KVNEventManager& session) {
         return FirstPosition(session).ReportDate.ToString() + " " + Field("NW-101", 16) + "OPABP1";
     },
     true, "",
     [] {
         Key(Qt::Key_E, Qt::AltModifier);  // "&External Symbol"
         Type("ABC 20301220 P 110.00");
     }},
    {"AccountDeletion",
     ChildType::Accounts,
     [](TKVNGrid& window) {
         SelectAccount(window, "NW-101");
         ActionList::UpdateAll();  // the idle pass before the user's key
         Key(Qt::Key_Delete, Qt::ControlModifier);
     },
     [] { return static_cast<QWidget*>(RunningForm<TConfirmationForm>()); },
     [] { Type("1"); },
     [](KVNEventManager&) { return std::string("Delete - NW-101"); },
     "",
     "AD",
     [](KVNEventManager& session) {
         return Field("NW-101", 16) + StoredAccountOf(session, "NW-101")->AccountId.ToPaddedString();
     },
     false,
     "",
     {}},
    {"PasswordDialog",
     ChildType::Accounts,
     [](TKVNGrid&) {
         Key(Qt::Key_F, Qt::AltModifier);      // the File menu
         Key(Qt::Key_P, Qt::NoModifier, "p");  // "Reset &Password"
     },
     [] { return static_cast<QWidget*>(RunningForm<TModifyPasswordForm>()); },
     [] { TypePasswords("secret", "newpass1"); },
     [](KVNEventManager&) { return std::string("Password Reset"); },
     "You are about to modify your password.\n\nPress OK button to proceed with the modification.",
     "TR",
     [](KVNEventManager&) { return std::string("    part"); },
     false,
     "Password was successfully changed.",
     {}},
};

}  // namespace

TEST_P(RefusalLogin, TheSameOkSendsOnceTheLoginFromTheRefusalHasLoaded) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(LogInAndWait("part"));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    const QPointer<TKVNGrid> window = Window(c.window);
    ASSERT_TRUE(window);
    ASSERT_TRUE(RunUntil([&] { return window->Grid()->RowCount() > 2; }));
    form->MdiArea()->setActiveSubWindow(window->SubWindow());
    window->Grid()->setFocus();
    KVNEventManager& session = form->Session();
    const std::string refused = "Not sent: " + c.refused(session);
    const std::string expected = c.expected(session);
    const std::size_t before = Count(c.message);
    QPointer<QWidget> shown;
    bool kept = false;
    bool waited = false;

    KeyScript script;
    script.Add(
        "the form", [&] { return (shown = c.form()) != nullptr; },
        [&] {
            c.type();
            DropConnection();
        });
    script.Add(
        "the lost connection's box", [&] { return BoxWith("Lost connection. You will be logged out."); },
        [&] { Key(Qt::Key_Return); });
    script.Add(
        "OK without a session", [&] { return c.form() && !session.LoggedIn; },
        [&] {
            if (c.retype) c.retype();
            Key(Qt::Key_K, Qt::AltModifier);
        });
    script.Add(
        "the refusal", [&] { return BoxWith(refused + kNotLoggedInLogInNow); },
        [&] {
            server->RefuseConnections(false);  // the server is back
            server->AnswerLate("TC", 1500ms);  // time for an OK while the login is under way
            Key(Qt::Key_Y, Qt::NoModifier, "y");
        });
    script.Add(
        "the login dialog", [&] { return RunningForm<TLoginForm>(); },
        [&] {
            Type("part");
            Key(Qt::Key_Tab);
            Type("secret");
            Key(Qt::Key_Return);
        });
    script.Add(
        "OK while the login is under way",
        [&] { return c.form() && session.IsLoginUnderWay() && !RunningForm<TLoginForm>(); },
        [&] { Key(Qt::Key_K, Qt::AltModifier); });
    script.Add(
        "the box of the load", [&] { return BoxWith(refused + kStillLoading); },
        [&] { Key(Qt::Key_Return); });
    script.Add(
        "the new session loaded", [&] { return c.form() && session.IsReady(); },
        [&] {
            // The workspace's reload waits for the form, which the load left as it was.
            kept = form->ReloadWorkspace() && window && shown && shown->isVisible();
            Key(Qt::Key_K, Qt::AltModifier);
        });
    if (!c.question.empty())
        script.Add(
            "the question", [&] { return BoxWith(c.question); }, [&] { Key(Qt::Key_Return); });
    if (c.pendingOperations)
        script.Add(
            "the pending operations",
            [&] {
                auto* wait = RunningForm<TWaitProgressForm>();
                return wait && wait->IsFinished();
            },
            [&] {
                waited = true;
                Key(Qt::Key_Return);
            });
    if (!c.after.empty())
        script.Add(
            "the box after the form", [&] { return BoxWith(c.after); }, [&] { Key(Qt::Key_Return); });
    c.open(*window);
    ASSERT_TRUE(RunUntil([&] { return script.Done() && !DialogInput::ModalDialog(); })) << script.Failed();
    ASSERT_EQ(script.Failed(), "") << "left waiting";

    EXPECT_TRUE(kept);
    EXPECT_EQ(waited, c.pendingOperations);
    EXPECT_FALSE(shown);  // closed and freed
    ASSERT_TRUE(RunUntil([&] { return Count(c.message) > before; }));
    RunFor(300ms);
    EXPECT_EQ(Count(c.message), before + 1);
    std::string sent;
    for (const testserver::Arrival& arrival : server->GetReceived())
        if (arrival.bytes.rfind(c.message, 0) == 0) sent = arrival.bytes;
    EXPECT_EQ(sent.substr(24, expected.size()), expected);
    // Once the form is gone, the login's workspace reload runs, and the window stays.
    EXPECT_TRUE(RunUntil([&] { return !form->ReloadWorkspace(); }));
    EXPECT_TRUE(window);
}

INSTANTIATE_TEST_SUITE_P(Forms, RefusalLogin, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });
