// The main window's session actions against the loopback test server: login from the window,
// both ways out of a logout, password reset, the no-position declaration and the grid tools over
// a ready session; and the demo path of the run command, from F9 on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "MainFormFixture.h"
#include "client/TCommandHistoryGridForm.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TKVNGrid.h"
#include "client/TMainForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TBaseGridForm.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TCommStatusForm.h"
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "grid/TitleManager.h"
#include "guisupport/AutomationTestClient.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "store/CommandHistory.h"
#include "store/TInterfaceView.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/AutomationChannel.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/MdiForm.h"
#include "toolkit/MonthCalendar.h"
#include "toolkit/QtText.h"

using namespace std::chrono_literals;

namespace {

// A data window that refuses its close and counts its close handling.
class RefusingWindow : public TKVNGrid {
public:
    using TKVNGrid::TKVNGrid;
    bool CanCloseWindow() override {
        ++queries;
        return false;
    }
    void FormClose() override {
        ++closes;
        TKVNGrid::FormClose();
    }
    int queries = 0;
    int closes = 0;
};

struct SessionActions : LoggedInForm {
    template <class W = TKVNGrid>
    W& OpenWindow(int rows = 2) {
        auto* view = new TInterfaceView<CommandHistory>;
        for (int i = 1; i <= rows; ++i) {
            CommandHistory entry;
            entry.SequenceNumber.SetValue(i);
            view->UpdateRow(&entry);
        }
        BaseGridConfig config;
        config.SettingsFileName = environment.File("Windows.ini");
        config.WorkingDirectory = environment.File("");
        config.WindowSection = "Window" + std::to_string(++opened);
        config.TitlesSection = "Titles";
        config.TemplateSection = "Template";
        config.WindowTitle = config.WindowSection;
        auto* window =
            new W(form->MdiArea(), ChildType::CommandHistory, config, &titles, &form->Session(), view);
        window->Show();
        QApplication::processEvents();
        return *window;
    }
    // The login dialog answered with a demo user.
    static std::function<void(TLoginForm&)> TypeLogin(const std::string& user) {
        return [user](TLoginForm& f) {
            EXPECT_EQ(f.Control<Edit>("UserNameEdit")->maxLength(), 8);
            f.Control<Edit>("UserNameEdit")->SetText(user);
            f.Control<Edit>("PasswordEdit")->SetText("secret");
            f.Control<QPushButton>("OKButton")->click();
        };
    }

    // The login dialog typed into as a user does, through the platform's key path: the user name,
    // Tab, the password, Return.
    static std::function<void(TLoginForm&)> TypeLoginKeys(const std::string& user) {
        return [user](TLoginForm& f) {
            QWindow* window = f.windowHandle();
            ASSERT_NE(window, nullptr);
            PlatformType(window, QString::fromStdString(user));
            PlatformKey(window, Qt::Key_Tab);
            PlatformType(window, "secret");
            EXPECT_EQ(f.Control<Edit>("UserNameEdit")->Text(), user);
            PlatformKey(window, Qt::Key_Return);
        };
    }
    // The main window shown and active, to take keys.
    QWindow* ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        return form->windowHandle();
    }
    // How many lines of the communication log hold the text.
    std::size_t LogLines(const std::string& text) {
        form->Session().CollectErrors();
        std::size_t count = 0;
        for (const auto& line : form->Session().GetErrorDetails())
            count += std::string(line.GetText()).find(text) != std::string::npos;
        return count;
    }

    // A click on the action's menu item, its update run first as the idle pass would.
    void Run(Action* action) {
        form->Actions().UpdateActions();
        action->trigger();
    }
    // The first message of that type the server received.
    std::string Received(const std::string& type) const {
        for (const testserver::Arrival& arrival : server->GetReceived())
            if (arrival.bytes.rfind(type, 0) == 0) return arrival.bytes;
        return {};
    }

    TitleManager titles{{"SequenceNumber", "ExecutionTime", "CommandAction", "BusinessItem", "CommandStatus",
                         "ErrorMessage", "Description"},
                        "Titles"};
    int opened = 0;
};

// Which actions take a key typed at a window: the shortcut events that the key path sends for it,
// eaten so that nothing runs. A key that two live actions hold reaches one of them marked
// ambiguous, and runs neither.
class KeyTakers : public QObject {
public:
    KeyTakers() { qApp->installEventFilter(this); }
    ~KeyTakers() override { qApp->removeEventFilter(this); }
    // The takers of the key, "?" before one that got it as ambiguous.
    std::vector<std::string> Of(QWindow* window, const QKeySequence& keys) {
        taken_.clear();
        PlatformKey(window, keys[0].key(), keys[0].keyboardModifiers());
        return taken_;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        const bool ambiguous = static_cast<QShortcutEvent*>(event)->isAmbiguous();
        taken_.push_back((ambiguous ? "?" : "") + FromQt(receiver->objectName()));
        return true;
    }

private:
    std::vector<std::string> taken_;
};

}  // namespace

// Without a key: the box, the key dialog, then the login dialog and the session's login; the
// server receives the connection with its length and sequence number.
TEST_F(SessionActions, LoginAsksForTheMissingKeyThenLogsIn) {
    Start("", 200ms, "");
    ScriptedUi ui;
    ui.ExpectBox("Missing Encryption Key",
                 "Contact QZK to get your\xA0"
                 "encryption key.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
            f.Control<Edit>("EncryptionKeyEdit")->SetText("0123456789abcdef");
            f.Control<QPushButton>("OkButton")->click();
        })
        .ExpectModal<TLoginForm>(TypeLogin("part"));
    Run(form->LoginAction);
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(WaitReady());
    const std::string connection = Received("TC");
    ASSERT_GE(connection.size(), 40u);
    EXPECT_NE(connection.find("    part"), std::string::npos);
    form->Actions().UpdateActions();
    EXPECT_FALSE(form->LoginAction->Enabled());
    EXPECT_TRUE(form->LogoutAction->Enabled());
    EXPECT_TRUE(form->mpNoPositionsAction->isVisible());
}

// A login the server refuses is reported by the session and leaves Login enabled; a cancelled
// login dialog sends nothing.
TEST_F(SessionActions, ACancelledOrRefusedLoginLeavesLoginEnabled) {
    Start("");
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { f.Control<QPushButton>("CancelButton")->click(); });
    Run(form->LoginAction);
    RunFor(200ms);
    EXPECT_EQ(server->GetReceived().size(), 0u);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
          f.Control<Edit>("UserNameEdit")->SetText("nobody");
          f.Control<Edit>("PasswordEdit")->SetText("secret");
          f.Control<QPushButton>("OKButton")->click();
      })
        .ExpectBox("Connection Status", "Login refused: unknown user or wrong password", BoxIcon::Error,
                   BoxButtons::Ok, mrOk);
    Run(form->LoginAction);
    ASSERT_TRUE(RunUntil([&] { return ui.Pending() == 0; }));
    RunFor(200ms);
    EXPECT_FALSE(form->Session().LoggedIn);
    form->Actions().UpdateActions();
    EXPECT_TRUE(form->LoginAction->Enabled());
}

// F9 and the credentials typed at once, as a display delivers them, through the program's own
// modal loop: the first keys still come for the main window before the login dialog is active
// (with F9 again and the Log Client Activity key among them), and reach the user name all the
// same; no action of the main window runs meanwhile; the automation channel answers while the
// dialog is up; Return logs in as the user typed.
TEST_F(SessionActions, CredentialsTypedAtOnceAfterF9AllReachTheLoginDialog) {
    Start("");
    OpenWindow(2);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    bool counting = false;
    int ran = 0;
    for (QAction* each : form->findChildren<QAction*>()) {
        auto* action = dynamic_cast<Action*>(each);
        if (!action) continue;
        action->onExecute = [&counting, &ran, run = action->onExecute](Action& a) {
            if (counting) {
                ++ran;
                return;
            }
            if (run) run(a);
        };
    }
    AutomationTestClient client(form->Automation().Path());
    ASSERT_TRUE(client.connected);
    QWindow* main = form->windowHandle();
    bool activeAtFirst = true;
    std::string userName, password, reply;
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
            auto* login = dynamic_cast<TLoginForm*>(form->findChild<QWidget*>("LoginForm"));
            if (!login) return;
            activeAtFirst = login->isActiveWindow();
            counting = true;
            PlatformType(main, "p");
            PlatformKey(main, Qt::Key_F9);
            PlatformKey(main, Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, "*");
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == login; }));
            client.Ask(0x804C, AutomationTestClient::Cell(1, 2), "Window1");
            reply = client.Receive(12);
            PlatformType(login->windowHandle(), "art");
            PlatformKey(login->windowHandle(), Qt::Key_Tab);
            PlatformType(login->windowHandle(), "secret");
            userName = login->Control<Edit>("UserNameEdit")->Text();
            password = login->Control<Edit>("PasswordEdit")->Text();
            counting = false;
            // Only what the user meant is sent: a refusal would wait in a real box.
            if (userName == "part" && password == "secret")
                PlatformKey(login->windowHandle(), Qt::Key_Return);
            if (login->isVisible()) login->reject();
        },
        Qt::QueuedConnection);
    PlatformKey(main, Qt::Key_F9);
    EXPECT_FALSE(activeAtFirst);
    ASSERT_EQ(userName, "part");
    EXPECT_EQ(password, "secret");
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(reply, std::string("\x01\0\0\0\x04\0\0\0"
                                 "2\0\0\0",
                                 12));
    ASSERT_TRUE(WaitReady());
    EXPECT_NE(Received("TC").find("    part"), std::string::npos);
}

// Login is off from the moment the login dialog's OK is accepted, before its user connection went
// out: F9 pressed at once opens no second dialog. One user connection reaches the server, and one
// initial load follows.
TEST_F(SessionActions, F9RightAfterTheLoginDialogsOkOpensNoSecondDialog) {
    Start("");
    QWindow* main = ShowActive();
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>(TypeLoginKeys("part"));
    PlatformKey(main, Qt::Key_F9);
    EXPECT_EQ(ui.Pending(), 0u);
    const KVNEventManager& session = form->Session();
    ASSERT_EQ(session.MessageQueue.GetCount() - session.MessageQueue.GetNextToSend(), 1u);
    PlatformKey(main, Qt::Key_F9);
    ASSERT_TRUE(WaitReady());
    RunFor(300ms);
    EXPECT_EQ(CountArrived(*server, "TC"), 1u);
    EXPECT_EQ(CountArrived(*server, "TF"), 1u);
}

// A login dialog left open while another login is answered and its session loaded (as the session
// logs in again by itself, or as a login went out while the dialog opened): the dialog's OK sends
// nothing and logs one line, and the session logged in stays as it is.
TEST_F(SessionActions, ALoginDialogOpenAcrossAnotherLoginsAcknowledgmentSendsNothing) {
    Start("");
    QWindow* main = ShowActive();
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>([&](TLoginForm& login) {
        ASSERT_TRUE(LogInAndWait("part"));
        TypeLoginKeys("psup")(login);
    });
    PlatformKey(main, Qt::Key_F9);
    EXPECT_EQ(ui.Pending(), 0u);
    RunFor(300ms);
    EXPECT_EQ(CountArrived(*server, "TC"), 1u);
    EXPECT_EQ(CountArrived(*server, "TF"), 1u);
    EXPECT_TRUE(form->Session().IsReady());
    EXPECT_EQ(form->Session().UserName, "part");
    EXPECT_EQ(LogLines("A session is logged in: the new login is not sent"), 1u);
    form->Actions().UpdateActions();
    EXPECT_FALSE(form->LoginAction->Enabled());
}

// The automation channel opens with the main window, in the runtime directory: an outside client
// reads a logged-in data window by its title; the socket goes when the window closes.
TEST_F(SessionActions, AnAutomationClientReadsADataWindowThroughTheMainWindowsChannel) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    OpenWindow(3);
    const std::string path = environment.RuntimeDir() + "/korvane-automation";
    ASSERT_EQ(form->Automation().Path(), path);
    AutomationTestClient client(path);
    ASSERT_TRUE(client.connected);
    client.Ask(0x804C, AutomationTestClient::Cell(1, 2), "Window1");
    EXPECT_EQ(client.Receive(12), std::string("\x01\0\0\0\x04\0\0\0"
                                              "2\0\0\0",
                                              12));
    client.Ask(0x804B, 0, "Window1");
    const std::string names =
        "SequenceNumber;ExecutionTime;CommandAction;BusinessItem;CommandStatus;ErrorCode;"
        "ErrorMessage;Description;";
    const std::string reply = client.Receive(8 + 2 * (names.size() + 1));
    ASSERT_EQ(reply.size(), 8 + 2 * (names.size() + 1));
    EXPECT_EQ(reply.substr(8, 6), std::string("S\0e\0q\0", 6));
    form->close();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Logout without a named workspace: the TD goes out; every data window goes through its own
// close, a window with an open find dialog included, and one that keeps refusing is freed after
// its close handling; no grid client is left; the next login starts the workspace again.
TEST_F(SessionActions, LogoutClosesEveryDataWindowThroughItsOwnClose) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    const TitleManager* const firstTitles = form->Workspace().GetTitleManager(ChildType::Accounts);
    form->show();
    TKVNGrid& searched = OpenWindow();
    searched.SearchAction->trigger();
    ASSERT_TRUE(searched.GetFindDialog()->isVisible());
    const QPointer<TKVNGrid> searchedAlive(&searched);
    RefusingWindow& refusing = OpenWindow<RefusingWindow>();
    int closes = 0;
    int queries = 0;
    const uint32_t refusingHandle = refusing.Handle();
    refusing.onClose = [&, &w = refusing] {
        closes = ++w.closes;
        queries = w.queries;
    };
    OpenWindow();
    ASSERT_EQ(form->Session().GridClients.size(), 3u);
    const std::size_t sent = server->GetReceived().size();

    Run(form->LogoutAction);
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(searchedAlive);
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(form->Session().GridClients.empty());
    EXPECT_EQ(form->Session().GridClients.count(refusingHandle), 0u);
    EXPECT_FALSE(form->Session().Loading);
    EXPECT_TRUE(form->ReloadWorkspace());
    ASSERT_TRUE(RunUntil([&] { return CountArrived(*server, "TD") == 1; }));
    // The logout is the first message after the windows closed; heartbeat answers may come between.
    std::string first;
    const auto received = server->GetReceived();
    for (std::size_t i = sent; i < received.size() && first.empty(); ++i)
        if (received[i].bytes.substr(0, 2) != "TI") first = received[i].bytes.substr(0, 2);
    EXPECT_EQ(first, "TD");

    ASSERT_TRUE(RunUntil([&] { return !form->Session().IsConnected(); }));
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>(TypeLogin("part"));
    Run(form->LoginAction);
    ASSERT_TRUE(WaitReady());
    // The managers were built anew; the first session's went with the windows that used them.
    EXPECT_NE(form->Workspace().GetTitleManager(ChildType::Accounts), firstTitles);
    EXPECT_EQ(form->Workspace().RetiredTitleManagers(), 0u);
}

// New data windows opened from the menu: each one title bar down and right of the one before, all
// of them whole inside the area.
TEST_F(SessionActions, NewDataWindowsFromTheMenuAreStaggeredInsideTheArea) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    form->show();
    QWidget* viewport = form->MdiArea()->viewport();
    form->resize(form->size() + QSize(1590, 900) - viewport->size());
    QApplication::processEvents();
    ASSERT_EQ(viewport->size(), QSize(1590, 900));
    for (int i = 0; i < 6; ++i) Run(i % 2 ? form->mPositionsAction : form->mAccountsAction);
    const QList<QMdiSubWindow*> children = form->MdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 6);
    const int step = MdiForm::TitleBarHeight(*children[0]);
    ASSERT_GT(step, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(viewport->rect().contains(children[i]->geometry()));
        EXPECT_EQ(children[i]->pos(), QPoint(i * step, i * step));
    }
}

// Logout with a named workspace: a settled one closes with its windows, each asked through its own
// close, and is unnamed; the next login loads the default workspace again. A modified one whose
// prompt is cancelled (Ctrl+F9 at the keyboard) stays logged in with its windows and its unsaved
// changes; answered No, it logs out as a settled one does, and the file is left as it was.
TEST_F(SessionActions, LogoutWithANamedWorkspace) {
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n");
    Start("DefaultWorkspace=" + daily + "\n");
    ASSERT_TRUE(LogInAndWait());
    form->show();
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    int queries = 0;
    const auto watch = [&] {
        for (QMdiSubWindow* child : form->MdiArea()->subWindowList()) {
            auto* window = static_cast<TKVNGrid*>(child->widget());
            window->onCloseQuery = [&queries, query = window->onCloseQuery] {
                ++queries;
                return query();
            };
        }
    };
    watch();

    Run(form->LogoutAction);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(RunUntil([&] { return form->MdiArea()->subWindowList().isEmpty(); }));
    EXPECT_TRUE(form->Workspace().IsUnnamed());
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvane - Workspace: Not defined");
    EXPECT_TRUE(form->Session().GridClients.empty());
    ASSERT_TRUE(RunUntil([&] { return !form->Session().IsConnected(); }));
    ScriptedUi ui;
    ui.ExpectModal<TLoginForm>(TypeLogin("part"));
    Run(form->LoginAction);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(form->Workspace().GetFileName(), daily);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);

    Run(form->CommandHistoryAction);
    ASSERT_TRUE(form->Workspace().IsModified());
    const auto expectPrompt = [&ui](int answer) {
        ui.ExpectBox(
            "Saving Workspace Data",
            "The configuration of currently open workspace has been changed.\nDo you want to save it?",
            BoxIcon::Question, BoxButtons::YesNoCancel, answer);
    };
    expectPrompt(mrCancel);
    QApplication::setActiveWindow(form.get());
    form->Actions().UpdateActions();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(ui.Pending(), 0u);
    RunFor(300ms);  // time for a logout to reach the server
    EXPECT_TRUE(form->Session().IsReady());
    EXPECT_EQ(CountArrived(*server, "TD"), 1u);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_FALSE(form->Session().GridClients.empty());
    EXPECT_TRUE(form->Workspace().IsModified());
    EXPECT_EQ(form->Workspace().GetFileName(), daily);
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvane - Workspace: daily");
    EXPECT_FALSE(form->ReloadWorkspace());

    expectPrompt(mrNo);
    Run(form->LogoutAction);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(RunUntil([&] { return form->MdiArea()->subWindowList().isEmpty(); }));
    EXPECT_TRUE(form->Workspace().IsUnnamed());
    EXPECT_TRUE(form->ReloadWorkspace());
    EXPECT_TRUE(RunUntil([&] { return CountArrived(*server, "TD") == 2; }));
    EXPECT_EQ(TestTempDir::Read(daily), "[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n");
}

// Logout answered Yes whose save fails keeps the session, as Cancel does: it stays ready with its
// windows and the unsaved changes, and no user disconnection reaches the server.
TEST_F(SessionActions, LogoutWhoseSaveFailsKeepsTheSession) {
    const std::string daily = environment.File("daily.wrk");
    TestTempDir::Write(daily, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=2\n");
    Start("DefaultWorkspace=" + daily + "\n");
    ASSERT_TRUE(LogInAndWait());
    form->show();
    Run(form->CommandHistoryAction);
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 2);
    ASSERT_TRUE(form->Workspace().IsModified());
    std::filesystem::remove(daily);
    std::filesystem::create_directory(daily);  // nothing can replace it, not even for root
    ScriptedUi ui;
    ui.ExpectBox("Saving Workspace Data",
                 "The configuration of currently open workspace has been changed.\nDo you want to save it?",
                 BoxIcon::Question, BoxButtons::YesNoCancel, mrYes)
        .ExpectBox("Error - Saving Workspace", "Unable to overwrite the workspace file!\n", BoxIcon::Error,
                   BoxButtons::Ok, mrOk);
    Run(form->LogoutAction);
    EXPECT_EQ(ui.Pending(), 0u);
    RunFor(300ms);  // time for a logout to reach the server
    EXPECT_TRUE(form->Session().IsReady());
    EXPECT_EQ(CountArrived(*server, "TD"), 0u);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_FALSE(form->Session().GridClients.empty());
    EXPECT_TRUE(form->Workspace().IsModified());
    EXPECT_EQ(form->Workspace().GetFileName(), daily);
    EXPECT_FALSE(form->ReloadWorkspace());
}

// Reset Password sends the TR through the session's dialog.
TEST_F(SessionActions, ResetPasswordSendsTheReset) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    ScriptedUi ui;
    ui.ExpectModal<TModifyPasswordForm>([](TModifyPasswordForm& f) {
          f.Control<Edit>("OldPasswordEdit")->SetText("secret");
          f.Control<Edit>("NewPasswordEdit")->SetText("n3w!Pass");
          f.Control<Edit>("ConfirmPasswordEdit")->SetText("n3w!Pass");
          f.Control<QPushButton>("OKButton")->click();
      })
        .ExpectBox(
            TModifyPasswordForm::kCaption,
            "You are about to modify your password.\n\nPress OK button to proceed with the modification.",
            BoxIcon::Information, BoxButtons::OkCancel, mrOk)
        .ExpectBox("Password Change", "Password was successfully changed.", BoxIcon::Information,
                   BoxButtons::Ok, mrOk);
    Run(form->ResetPasswordAction);
    ASSERT_TRUE(RunUntil([&] { return ui.Pending() == 0; }));
    const std::string reset = Received("TR");
    ASSERT_EQ(reset.size(), 80u);
    // The reset is the last message the session numbered (its acknowledgment has cleared the
    // pending reset's own record).
    EXPECT_EQ(form->Session().PasswordResetSequence, 0u);
    char number[9];
    std::snprintf(number, sizeof number, "%08u", form->Session().SequenceCounter);
    EXPECT_EQ(reset.substr(16, 8), number);
}

// No Position to report: the chooser offers the first reportable date to the end of the last
// one's month, only the reportable dates selectable; OK sends the 34-byte PU; Cancel nothing.
TEST_F(SessionActions, NoPositionToReportSendsTheDelimiterForTheChosenDate) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    form->Session().ReportableDates = {MDateYYYYMMDD(), MDateYYYYMMDD()};
    form->Session().ReportableDates[0].SetText("20240102", 8);
    form->Session().ReportableDates[1].SetText("20240315", 8);
    ScriptedUi ui;
    ui.ExpectModal<TBoldDateInputForm>([](TBoldDateInputForm& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "End of positions");
        auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
        EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 2));
        EXPECT_EQ(calendar->maximumDate(), QDate(2024, 3, 31));
        f.Control<QPushButton>("CancelButton")->click();
    });
    Run(form->mpNoPositionsAction);
    ui.ExpectModal<TBoldDateInputForm>([](TBoldDateInputForm& f) {
        auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
        calendar->SetDate(QDate(2024, 3, 14));
        emit calendar->clicked(QDate(2024, 3, 14));
        EXPECT_FALSE(f.Control<QPushButton>("OKButton")->isEnabled());
        calendar->SetDate(QDate(2024, 3, 15));
        emit calendar->clicked(QDate(2024, 3, 15));
        f.Control<QPushButton>("OKButton")->click();
    });
    const uint32_t sequence = form->Session().SequenceCounter + 1;
    Run(form->mpNoPositionsAction);
    ASSERT_TRUE(RunUntil([&] { return !Received("PU").empty(); }));
    const std::string pu = Received("PU");
    char number[9];
    std::snprintf(number, sizeof number, "%08u", sequence);
    EXPECT_EQ(pu, "PU" + std::string(14, ' ') + number + "EP" + "20240315");
    EXPECT_EQ(pu.size(), 34u);
    const CommandHistory* entry = form->Session().CommandHistories.Find(BaseKey(0, sequence));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Description.ToString(), "EndOfPositionDeclaration - 20240315");
}

// Against the demo server's dates as the load brings them (yesterday and today): the chooser's
// range starts at yesterday, both days are bold and either can be chosen; yesterday is sent.
TEST_F(SessionActions, EitherOfTheDemoReportableDatesCanBeChosen) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    ScriptedUi ui;
    ui.ExpectModal<TBoldDateInputForm>([&](TBoldDateInputForm& f) {
        auto* calendar = f.Control<MonthCalendar>("BoldMonthCalendar");
        EXPECT_EQ(calendar->minimumDate(), yesterday);
        EXPECT_EQ(calendar->maximumDate(), QDate(today.year(), today.month(), today.daysInMonth()));
        for (const QDate& day : {today, yesterday}) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            calendar->SetDate(day);
            EXPECT_EQ(calendar->Date(), day);
            EXPECT_EQ(calendar->dateTextFormat(day).fontWeight(), QFont::Bold);
            emit calendar->clicked(day);
            EXPECT_TRUE(f.Control<QPushButton>("OKButton")->isEnabled());
        }
        f.Control<QPushButton>("OKButton")->click();
    });
    Run(form->mpNoPositionsAction);
    EXPECT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(RunUntil([&] { return !Received("PU").empty(); }));
    EXPECT_EQ(Received("PU").substr(24), "EP" + yesterday.toString("yyyyMMdd").toStdString());
}

// Without reportable dates "No Position to report..." from the Business Item menu offers no
// chooser: the configuration error box comes and nothing is sent.
TEST_F(SessionActions, NoPositionToReportWithoutReportableDatesShowsTheConfigurationError) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    form->Session().ReportableDates.clear();
    form->Actions().UpdateActions();
    ASSERT_EQ(form->NoPositionsItem->text().toStdString(), "N&o Position to report...");
    ASSERT_TRUE(form->NoPositionsItem->isEnabled());
    ASSERT_TRUE(form->NoPositionsItem->isVisible());
    ScriptedUi ui;
    ui.ExpectBox("Configuration Error",
                 "  No reportable dates were configured\nContact QZK to get this issue resolved.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->NoPositionsItem->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    RunFor(200ms);
    EXPECT_EQ(CountArrived(*server, "PU"), 0u);
    EXPECT_TRUE(form->Session().IsReady());
}

// The grid tools over a ready session: disabled without a data window; Edit Window Title and Grid
// Options enabled with one; the others follow the active window's own rule and run its action.
TEST_F(SessionActions, GridToolsFollowAndRunTheActiveWindowsActions) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    form->show();
    form->Actions().UpdateActions();
    EXPECT_FALSE(form->SortAction->Enabled());
    EXPECT_FALSE(form->GridOptionsAction->Enabled());

    TKVNGrid& window = OpenWindow();
    struct Tool {
        Action* mine;
        Action* theirs;
        bool always;
    };
    const Tool tools[] = {
        {form->SortAction, window.SortAction, false},
        {form->FilterAction, window.FilterAction, false},
        {form->HideColumnsAction, window.HideColumnsAction, false},
        {form->EditColumnPropertiesAction, window.EditColumnPropertiesAction, false},
        {form->EditWindowTitleAction, window.EditWindowTitleAction, true},
        {form->SearchAction, window.SearchAction, false},
        {form->SetQuickFilterAction, window.SetQuickFilterAction, false},
        {form->RemoveColumnFilterAction, window.RemoveColumnFilterAction, false},
        {form->SetQuickSortAscAction, window.SetQuickSortAscAction, false},
        {form->SetQuickSortDescAction, window.SetQuickSortDescAction, false},
        {form->RemoveColumnSortAction, window.RemoveColumnSortAction, false},
        {form->HideOneColumnAction, window.HideOneColumnAction, false},
        {form->ExportAction, window.ExportAction, false},
        {form->PrintAction, window.PrintAction, false},
        {form->GridOptionsAction, window.GridOptionsAction, true},
    };
    // The real action first: Search from the main window opens the active window's find dialog.
    Run(form->SearchAction);
    EXPECT_TRUE(window.GetFindDialog()->isVisible());
    window.GetFindDialog()->CloseDialog();

    // Then recording actions: each follows its window's rule and runs the window's action.
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.mine->objectName().toStdString());
        bool allowed = false;
        int runs = 0;
        tool.theirs->onUpdate = [&](Action& a) { a.SetEnabled(allowed); };
        tool.theirs->onExecute = [&](Action&) { ++runs; };
        form->Actions().UpdateActions();
        EXPECT_EQ(tool.mine->Enabled(), tool.always);
        allowed = true;
        form->Actions().UpdateActions();
        EXPECT_TRUE(tool.mine->Enabled());
        tool.mine->trigger();
        EXPECT_EQ(runs, 1);
        // Not ready: every tool disabled.
        form->Session().Loading = true;
        form->Actions().UpdateActions();
        EXPECT_FALSE(tool.mine->Enabled());
        form->Session().Loading = false;
    }
}

// The record commands of the data windows stand in the Business Item menu too, their keys beside
// them: as the menu opens, each is enabled as the active window's own (none without a window, none
// in a window whose kind keeps no records of the user's), and chosen by its mnemonic it runs the
// active window's command.
// Communication Status and Command History by keys alone: their keys, F8 and F7, from the main
// window and from inside a data window, and their items in the Window menu by its mnemonic and
// theirs. No other action of the main window or of a data window of any kind takes either key.
TEST_F(SessionActions, CommunicationStatusAndCommandHistoryOpenByTheirKeysAndTheirMenuItems) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    QWindow* window = ShowActive();
    form->Actions().UpdateActions();
    const auto histories = [&] {
        int count = 0;
        for (QMdiSubWindow* child : form->MdiArea()->subWindowList())
            count += dynamic_cast<TCommandHistoryGridForm*>(child->widget()) != nullptr;
        return count;
    };
    // The Window menu opened by Alt+W, then an item by its letter.
    const auto fromTheMenu = [&](Qt::Key key, const QString& letter) {
        QApplication::setActiveWindow(form.get());
        PlatformKey(window, Qt::Key_W, Qt::AltModifier, "w");
        ASSERT_TRUE(RunUntil([&] { return form->WindowMenu->isVisible(); }));
        PlatformKey(form->WindowMenu->windowHandle(), key, Qt::NoModifier, letter);
        EXPECT_TRUE(RunUntil([&] { return !form->WindowMenu->isVisible(); }));
    };
    ScriptedUi ui;
    const auto expectStatus = [&ui] {
        ui.ExpectModal<TCommStatusForm>(
            [](TCommStatusForm& f) { PlatformKey(f.windowHandle(), Qt::Key_Escape); });
    };
    expectStatus();
    PlatformKey(window, Qt::Key_F8);
    EXPECT_EQ(ui.Pending(), 0u);
    expectStatus();
    fromTheMenu(Qt::Key_S, "s");  // "Communication &Status..."
    EXPECT_EQ(ui.Pending(), 0u);

    const int before = histories();  // those of the default workspace
    QApplication::setActiveWindow(form.get());
    PlatformKey(window, Qt::Key_F7);
    ASSERT_EQ(histories(), before + 1);
    fromTheMenu(Qt::Key_I, "i");  // "Command H&istory"
    ASSERT_EQ(histories(), before + 2);
    // From inside a data window, its grid having the keys.
    QApplication::setActiveWindow(form.get());
    ASSERT_NE(form->ActiveDataWindow(), nullptr);
    form->ActiveDataWindow()->Grid()->setFocus();
    expectStatus();
    PlatformKey(window, Qt::Key_F8);
    EXPECT_EQ(ui.Pending(), 0u);
    PlatformKey(window, Qt::Key_F7);
    EXPECT_EQ(histories(), before + 3);

    // Every key of the main window and of a data window of each kind open in it: F7 and F8 are
    // taken by their own items alone (a disabled action's stand-in and a menu item that only shows
    // a key take nothing of their own).
    Run(form->mAccountsAction);
    Run(form->mPositionsAction);
    std::map<std::string, std::set<std::string>> takers;
    for (const QAction* action : form->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || action->shortcutContext() == Qt::WidgetShortcut) continue;
        if (dynamic_cast<const Action*>(action->parent())) continue;  // a stand-in
        takers[FromQt(action->shortcut().toString(QKeySequence::PortableText))].insert(
            FromQt(action->objectName()));
    }
    EXPECT_EQ(takers["F7"], std::set<std::string>{"CommandHistoryItem"});
    EXPECT_EQ(takers["F8"], std::set<std::string>{"CommStatusItem"});
}

// Every key of the main window and of a data window of each kind, typed with the keyboard in the
// window's grid, reaches one action alone: no two live actions hold a key where it is typed, which
// would make the key run neither. The walk finds a second action given a window's key.
TEST_F(SessionActions, EveryKeyInEveryDataWindowHasOneTaker) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    QWindow* window = ShowActive();
    ScriptedUi ui;
    for (Action* open : {form->mAccountsAction, form->mPositionsAction, form->CommandHistoryAction,
                         form->HistoricalAccountAction, form->HistoricalPositionAction,
                         form->HistoricalSubmissionAction, form->HistoricalCommandAction})
        Run(open);
    ASSERT_EQ(ui.Pending(), 0u);
    // The keys the actions take (a key only shown beside an item is taken elsewhere, if at all).
    const auto keys = [&] {
        std::set<QKeySequence> all;
        for (const QAction* action : form->findChildren<QAction*>())
            if (!action->shortcut().isEmpty() && action->shortcutContext() != Qt::WidgetShortcut)
                all.insert(action->shortcut());
        return all;
    };
    KeyTakers takers;
    const auto ambiguous = [&](TBaseGridForm& grid) {
        std::vector<std::string> found;
        form->MdiArea()->setActiveSubWindow(grid.SubWindow());
        form->Actions().UpdateActions();
        ActionList::UpdateAll();
        for (const QKeySequence& key : keys()) {
            QApplication::setActiveWindow(form.get());
            grid.Grid()->setFocus();
            const std::vector<std::string> taken = takers.Of(window, key);
            if (taken.size() != 1 || taken[0].rfind('?', 0) == 0)
                for (const std::string& taker : taken)
                    found.push_back(FromQt(grid.windowTitle() + ": " + key.toString()) + ": " + taker);
        }
        return found;
    };
    const QList<QMdiSubWindow*> children = form->MdiArea()->subWindowList();
    ASSERT_GE(children.size(), 7);
    std::vector<std::string> found;
    for (QMdiSubWindow* child : children) {
        auto* grid = dynamic_cast<TBaseGridForm*>(child->widget());
        ASSERT_NE(grid, nullptr);
        const std::vector<std::string> more = ambiguous(*grid);
        found.insert(found.end(), more.begin(), more.end());
    }
    EXPECT_EQ(found, std::vector<std::string>{});

    // A second action on a window's key, live in the same window: the walk says so.
    auto* grid = dynamic_cast<TBaseGridForm*>(children.front()->widget());
    auto* second = new Action(grid, "Second");
    second->setObjectName("SecondAction");
    second->SetShortcut("Ctrl+Alt+S");
    second->SetScope(grid->SubWindow());
    EXPECT_FALSE(ambiguous(*grid).empty());
}

TEST_F(SessionActions, TheBusinessItemMenuRunsTheActiveWindowsRecordCommands) {
    Start("");
    ASSERT_TRUE(LogInAndWait());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
    Action* const mine[] = {form->NewRowAction,
                            form->CopyAction,
                            form->EditRowAction,
                            form->DeleteAction,
                            form->DeleteAllDisplayedAction,
                            form->ImportAction};
    // The Business Item menu as the user opens it, Alt+B; the states its items show then.
    const auto shown = [&] {
        // The main window has the keyboard again once a menu has closed, as a window system gives
        // it back (the offscreen platform leaves the closed menu the active window).
        QApplication::setActiveWindow(form.get());
        PlatformKey(form->windowHandle(), Qt::Key_B, Qt::AltModifier, "b");
        EXPECT_TRUE(RunUntil([&] { return form->BusinessItemMenu->isVisible(); }));
        std::vector<bool> enabled;
        for (Action* item : mine) enabled.push_back(item->isEnabled());
        return enabled;
    };
    const auto close = [&] {
        PlatformKey(form->BusinessItemMenu->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(RunUntil([&] { return !form->BusinessItemMenu->isVisible(); }));
    };
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    close();

    // A positions window of a participant: its own rules, Import not offered by the base window.
    auto* view = new TInterfaceView<CommandHistory>;
    CommandHistory entry;
    entry.SequenceNumber.SetValue(1);
    view->UpdateRow(&entry);
    BaseGridConfig config;
    config.SettingsFileName = environment.File("Windows.ini");
    config.WorkingDirectory = environment.File("");
    config.WindowSection = "Positions";
    config.TitlesSection = "Titles";
    config.TemplateSection = "Template";
    config.WindowTitle = "Positions";
    auto* window =
        new TKVNGrid(form->MdiArea(), ChildType::Positions, config, &titles, &form->Session(), view);
    window->Show();
    QApplication::processEvents();
    Action* const theirs[] = {window->NewRowAction,
                              window->CopyAction,
                              window->EditRowAction,
                              window->DeleteAction,
                              window->DeleteAllDisplayedAction,
                              window->ImportAction};
    std::vector<bool> expected;
    for (Action* action : theirs) {
        action->Update();
        expected.push_back(action->Enabled());
    }
    EXPECT_EQ(expected, (std::vector<bool>{true, true, true, true, true, false}));
    EXPECT_EQ(shown(), expected);
    // New by its mnemonic runs the window's New.
    int news = 0;
    window->NewRowAction->onExecute = [&](Action&) { ++news; };
    PlatformKey(form->BusinessItemMenu->windowHandle(), Qt::Key_N, Qt::NoModifier, "n");
    EXPECT_TRUE(RunUntil([&] { return news == 1; }));
    EXPECT_FALSE(form->BusinessItemMenu->isVisible());

    // A command history window keeps no records of the user's: nothing is offered.
    TKVNGrid& history = OpenWindow();
    form->MdiArea()->setActiveSubWindow(history.SubWindow());
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    close();
}

// The run command's demo path as a newcomer tries it: the test server writes the settings, F9
// opens the login dialog, a demo user logs in and the session holds the demo data.
TEST(DemoPath, F9LogsInWithTheSettingsTheServerWrote) {
    ClientEnvironment environment;
    QProcess process;
    process.setProgram(QStringLiteral(KORVANE_TEST_SERVER));
    process.setArguments({"--client-settings", QString::fromStdString(environment.File("demo")),
                          "--config-home", QString::fromStdString(environment.ConfigHome())});
    process.start();
    ASSERT_TRUE(process.waitForStarted(int(TestWaitsLeft().count())));
    while (!process.canReadLine() && process.waitForReadyRead(int(TestWaitsLeft().count()))) {
    }
    {
        TMainForm form;
        form.Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
        form.Session().SetConnectionSpacing(kTestConnectionSpacing);
        form.show();
        QApplication::setActiveWindow(&form);
        ScriptedUi ui;
        ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
            f.Control<Edit>("UserNameEdit")->SetText("part");
            f.Control<Edit>("PasswordEdit")->SetText("secret");
            f.Control<QPushButton>("OKButton")->click();
        });
        form.MdiArea()->setFocus();
        QTest::keyClick(form.MdiArea(), Qt::Key_F9);
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_TRUE(RunUntil([&] { return form.Session().IsReady() && !form.ReloadWorkspace(); }));
        EXPECT_EQ(form.Session().Accounts.Records.size(), 5u);
        EXPECT_EQ(form.Session().Positions.Records.size(), 2u);
    }
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
}
