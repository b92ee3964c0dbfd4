// A password change that the server requires at the login, its dialog typed into when the
// connection goes: OK gives the refusal, whose Yes logs in again from the dialog that stays open.
// Logged in as the same user, that one dialog then makes the change the new login requires, and
// its Cancel leaves that change pending on a watched connection. Logged in as another user, it
// stays the first user's: its OK sends nothing and says so, its Cancel changes nothing of the new
// session, and a change the other user's login requires is made in that user's own dialog once it
// closes. No two dialogs are up at once, and no login goes out on a connection the server holds
// logged in. Real modal loops, keys through the platform's key path, the loopback test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <chrono>
#include <map>
#include <string>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "toolkit/Action.h"
#include "toolkit/DialogInput.h"
#include "toolkit/Edit.h"

using namespace std::chrono_literals;

namespace {

const char kRequiredChangeQuestion[] =
    "You are about to modify your password.\n\nPress OK button to proceed with the modification.";
const char kRequiredChangeDone[] = "Password was successfully changed.";
const char kOtherUser[] =
    "Not sent: Password Reset\n\nThis dialog was opened for the user chg, who is not logged in to the "
    "server.";

struct RequiredPasswordChange : LoggedInForm {
    void SetUp() override {
        Start("");
        // A supervisor whose password the server wants changed.
        server->AddUser("chg", testserver::ServerUser{"secret", "0123456789abcdef", 'S', 30, true});
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    }

    // Actions as the idle pass leaves them.
    bool Enabled(Action* action) {
        form->Actions().UpdateActions();
        return action->Enabled();
    }

    // OK in the dialog kept open while another user is logged in; the box that names the dialog's
    // user, answered.
    static void OkRefusedForTheOtherUser(KeyScript& script) {
        script.Add(
            "OK in the other user's session", [] { return RunningForm<TModifyPasswordForm>(); },
            [] { Key(Qt::Key_K, Qt::AltModifier); });
        script.Add(
            "the box naming the dialog's user", [] { return BoxWith(kOtherUser); },
            [] { Key(Qt::Key_Return); });
    }
    // F9 and the login of "chg"; the dialog the load ends with typed into and the connection lost;
    // the lost connection's box; OK, refused; Yes and the login of user. Ends once the new session
    // has loaded with the dialog up (which is kept in `shown`; `second` tells whether another
    // dialog runs then).
    void LoseTheConnectionAndLogInAgain(KeyScript& script, const std::string& user) {
        KVNEventManager& session = form->Session();
        script.Add(
            "the main window", [&] { return NothingModal() && QApplication::activeWindow() == form.get(); },
            [] { Key(Qt::Key_F9); });
        script.Add(
            "the login dialog", [] { return RunningForm<TLoginForm>(); }, [] { TypeLogin("chg"); });
        script.Add(
            "the required change's dialog",
            [&] { return (shown = RunningForm<TModifyPasswordForm>()) && !session.IsLoginUnderWay(); },
            [&] {
                TypePasswords("secret", "newpass1");
                DropConnection();
            });
        script.Add(
            "the lost connection's box", [] { return BoxWith(kLostConnection); },
            [] { Key(Qt::Key_Return); });
        script.Add(
            "OK without a session",
            [&] { return RunningForm<TModifyPasswordForm>() && !session.PasswordChangeRequired; },
            [] { Key(Qt::Key_K, Qt::AltModifier); });
        script.Add(
            "the refusal", [] { return BoxWith(kNotSent); },
            [&] {
                server->RefuseConnections(false);  // the server is back
                Key(Qt::Key_Y, Qt::NoModifier, "y");
            });
        script.Add(
            "the login dialog again", [] { return RunningForm<TLoginForm>(); }, [user] { TypeLogin(user); });
        script.Add(
            "the new session loaded",
            [&] {
                return RunningForm<TModifyPasswordForm>() && !session.IsLoginUnderWay() &&
                       (session.LoggedIn || session.PasswordChangeRequired);
            },
            [&] { second = RunningForm<TModifyPasswordForm>() != shown; });
    }

    // Escape in the password dialog. The main window then has the keyboard again, as a window
    // manager gives it back to the owner of a dialog that closes (the test platform has none).
    void CancelTheDialog() {
        Key(Qt::Key_Escape);
        if (!DialogInput::ModalDialog()) form->activateWindow();
    }

    // Waits for the script; the windows a failed step left up are closed by it.
    void Run(KeyScript& script) {
        ASSERT_TRUE(RunUntil([&] { return script.Done() && NothingModal(); })) << script.Failed();
        EXPECT_EQ(script.Failed(), "") << "left waiting";
        EXPECT_FALSE(second) << "a second password dialog opened";
        EXPECT_FALSE(shown);  // closed and freed
    }

    // No login went out on a connection that had one already.
    void ExpectOneLoginPerConnection() {
        std::map<int, int> logins;
        for (const testserver::Arrival& arrival : server->GetReceived())
            if (arrival.bytes.rfind("TC", 0) == 0) {
                EXPECT_EQ(++logins[arrival.session], 1);
            }
        EXPECT_EQ(logins.size(), 2u);
    }

    // The user name a password dialog shows.
    static std::string ShownUser(TModifyPasswordForm* dialog) {
        return dialog ? dialog->Control<Edit>("UserNameEdit")->Text() : std::string();
    }

    QPointer<TModifyPasswordForm> shown;
    bool second = false;
};

// OK in the dialog kept open makes the change the new login requires: one reset, acknowledged, and
// the session is logged in. F9 then opens no login.
TEST_F(RequiredPasswordChange, TheDialogKeptOpenMakesTheChangeTheNewLoginRequires) {
    KVNEventManager& session = form->Session();
    KeyScript script;
    LoseTheConnectionAndLogInAgain(script, "chg");
    script.Add(
        "OK in the new session", [] { return RunningForm<TModifyPasswordForm>(); },
        [] { Key(Qt::Key_K, Qt::AltModifier); });
    script.Add(
        "the question", [] { return BoxWith(kRequiredChangeQuestion); }, [] { Key(Qt::Key_Return); });
    script.Add(
        "the change acknowledged", [] { return BoxWith(kRequiredChangeDone); }, [] { Key(Qt::Key_Return); });
    script.Add(
        "the session logged in", [&] { return NothingModal() && session.IsReady(); },
        [] { Key(Qt::Key_F9); });
    script.Add(
        "no login dialog", [] { return NothingModal(); }, [] {});
    Run(script);

    RunFor(300ms);
    EXPECT_EQ(CountArrived(*server, "TR"), 1u);
    EXPECT_TRUE(session.IsReady());
    EXPECT_FALSE(session.PasswordChangeRequired);
    EXPECT_TRUE(session.UserTypeS);
    EXPECT_EQ(session.Password, "newpass1");
    EXPECT_FALSE(Enabled(form->LoginAction));
    EXPECT_TRUE(Enabled(form->LogoutAction));
    ExpectOneLoginPerConnection();
}

// Cancel in the dialog kept open leaves the new session's change pending: connected, not logged in,
// Login and Logout off, Reset Password on. F9 opens no login. The connection stays watched: once the
// server goes, the lost connection's box, the socket stopped and Login on.
TEST_F(RequiredPasswordChange, CancelInTheDialogKeptOpenLeavesTheChangePendingOnAWatchedConnection) {
    KVNEventManager& session = form->Session();
    bool pending = false;
    bool loginOn = true;
    KeyScript script;
    LoseTheConnectionAndLogInAgain(script, "chg");
    script.Add(
        "Cancel in the new session", [] { return RunningForm<TModifyPasswordForm>(); },
        [&] { CancelTheDialog(); });
    script.Add(
        "the change pending", [] { return NothingModal(); },
        [&] {
            pending = session.IsConnected() && !session.LoggedIn && session.PasswordChangeRequired &&
                      !session.UserTypeS && !Enabled(form->LogoutAction) &&
                      Enabled(form->ResetPasswordAction);
            loginOn = Enabled(form->LoginAction);
            Key(Qt::Key_F9);
        });
    script.Add(
        "no login dialog", [] { return NothingModal(); }, [&] { DropConnection(); });
    script.Add(
        "the lost connection's box after the change", [] { return BoxWith(kLostConnection); },
        [] { Key(Qt::Key_Return); });
    script.Add(
        "the session ended", [] { return NothingModal(); }, [] {});
    Run(script);

    EXPECT_TRUE(pending);
    EXPECT_FALSE(loginOn);
    EXPECT_EQ(CountArrived(*server, "TR"), 0u);
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(session.ClientSocketEvent->GetActivity(), 0);
    EXPECT_TRUE(Enabled(form->LoginAction));
    ExpectOneLoginPerConnection();
}

// The login from the refusal is of a user whose change is not required: the dialog kept open is
// still the ended session's, and its Cancel leaves the new session logged in. F9 opens no login.
TEST_F(RequiredPasswordChange, CancelInTheDialogOfAnEndedSessionLeavesTheNextLoggedIn) {
    KVNEventManager& session = form->Session();
    KeyScript script;
    LoseTheConnectionAndLogInAgain(script, "part");
    script.Add(
        "Cancel in the new session", [] { return RunningForm<TModifyPasswordForm>(); },
        [&] { CancelTheDialog(); });
    script.Add(
        "the dialog closed", [] { return NothingModal(); }, [] { Key(Qt::Key_F9); });
    script.Add(
        "no login dialog", [] { return NothingModal(); }, [] {});
    Run(script);

    RunFor(300ms);
    EXPECT_TRUE(session.IsReady());
    EXPECT_EQ(session.UserName, "part");
    EXPECT_TRUE(session.UserTypeP);
    EXPECT_FALSE(Enabled(form->LoginAction));
    EXPECT_TRUE(Enabled(form->LogoutAction));
    EXPECT_EQ(CountArrived(*server, "TR"), 0u);
    ExpectOneLoginPerConnection();
}

// The login from the refusal is of another user with the same password: OK in the dialog kept open
// sends nothing, whatever was typed, and its box names the user the dialog was opened for; the
// dialog stays open, showing that user, for Cancel, which leaves the new session logged in.
TEST_F(RequiredPasswordChange, OkInTheDialogKeptOpenSendsNothingForAnotherUser) {
    KVNEventManager& session = form->Session();
    bool stillUp = false;
    std::string shownUser;
    KeyScript script;
    LoseTheConnectionAndLogInAgain(script, "part");
    OkRefusedForTheOtherUser(script);
    script.Add(
        "the dialog still up", [] { return RunningForm<TModifyPasswordForm>(); },
        [&] {
            stillUp = RunningForm<TModifyPasswordForm>() == shown;
            shownUser = ShownUser(shown);
            CancelTheDialog();
        });
    script.Add(
        "the dialog closed", [] { return NothingModal(); }, [] {});
    Run(script);

    RunFor(300ms);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(shownUser, "chg");
    EXPECT_EQ(CountArrived(*server, "TR"), 0u);
    EXPECT_EQ(server->GetUser("part").password, "secret");
    EXPECT_EQ(server->GetUser("chg").password, "secret");
    EXPECT_TRUE(session.IsReady());
    EXPECT_EQ(session.UserName, "part");
    EXPECT_EQ(session.Password, "secret");
    EXPECT_TRUE(session.UserTypeP);
    ExpectOneLoginPerConnection();
}

// The login from the refusal is of another supervisor whose change the server requires as well:
// the dialog kept open does not take that change (its OK sends nothing); once it is cancelled, the
// other user's own dialog opens and makes it, and the session is logged in with that user's rights.
TEST_F(RequiredPasswordChange, AnotherUsersRequiredChangeIsMadeInItsOwnDialogOnceTheOneUpCloses) {
    server->AddUser("chg2", testserver::ServerUser{"secret", "0123456789abcdef", 'S', 30, true});
    KVNEventManager& session = form->Session();
    std::string secondUser;
    KeyScript script;
    LoseTheConnectionAndLogInAgain(script, "chg2");
    OkRefusedForTheOtherUser(script);
    script.Add(
        "Cancel in the first user's dialog",
        [&] { return shown && RunningForm<TModifyPasswordForm>() == shown; }, [] { Key(Qt::Key_Escape); });
    script.Add(
        "the other user's dialog",
        [&] {
            TModifyPasswordForm* dialog = RunningForm<TModifyPasswordForm>();
            return dialog && dialog != shown;
        },
        [&] {
            secondUser = ShownUser(RunningForm<TModifyPasswordForm>());
            Type("secret");
            Key(Qt::Key_Tab);
            Type("newpass2");
            Key(Qt::Key_Tab);
            Type("newpass2");
            Key(Qt::Key_K, Qt::AltModifier);
        });
    script.Add(
        "the question", [] { return BoxWith(kRequiredChangeQuestion); }, [] { Key(Qt::Key_Return); });
    script.Add(
        "the change acknowledged", [] { return BoxWith(kRequiredChangeDone); }, [] { Key(Qt::Key_Return); });
    script.Add(
        "the session logged in", [&] { return NothingModal() && session.IsReady(); }, [] {});
    Run(script);

    RunFor(300ms);
    EXPECT_EQ(secondUser, "chg2");
    EXPECT_EQ(CountArrived(*server, "TR"), 1u);
    EXPECT_EQ(server->GetUser("chg2").password, "newpass2");
    EXPECT_EQ(server->GetUser("chg").password, "secret");
    EXPECT_TRUE(server->GetUser("chg").changeRequired);
    EXPECT_TRUE(session.IsReady());
    EXPECT_EQ(session.UserName, "chg2");
    EXPECT_EQ(session.Password, "newpass2");
    EXPECT_TRUE(session.UserTypeS);
    EXPECT_FALSE(Enabled(form->LoginAction));
    ExpectOneLoginPerConnection();
}

}  // namespace
