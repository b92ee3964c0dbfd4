// A firm's desk as its users meet it: the administrator's settings file beneath each user's, the
// Server Connection dialog at a login without a server and in the File menu, the addresses in force
// at each login, and the main window reopening where it was left.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "LoginKeys.h"
#include "MainFormFixture.h"
#include "client/MainWindowPlace.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TMainForm.h"
#include "client/TServerConnectionForm.h"
#include "core/BaseIniFile.h"
#include "grid/TLoginForm.h"
#include "guisupport/Keyboard.h"
#include "guisupport/OffscreenScreens.h"
#include "guisupport/ScriptedUi.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Edit.h"

namespace {

const char kDemoKey[] = "0123456789abcdef";

std::unique_ptr<testserver::TestServer> StartDemoServer() {
    auto server = std::make_unique<testserver::TestServer>(testserver::TestServer::Options{});
    server->AddDemoUsers();
    EXPECT_TRUE(server->Start());
    return server;
}

// The main window shown and active, as the program shows it.
std::unique_ptr<TMainForm> ShownForm() {
    auto form = std::make_unique<TMainForm>();
    form->Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
    form->Session().SetConnectionSpacing(kTestConnectionSpacing);
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    return form;
}

// The login dialog answered with the demo user's name and password, through the keys.
void TypeTheLogin(ScriptedUi& ui) {
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { TypeLogin(f); });
}

// F9 at the main window and the dialogs of its script answered; the login then goes at once, on
// its way when the last of them closes (a login not sent fails here, not at the end of the wait);
// then the wait until the session is logged in and loaded.
bool PressF9AndWaitReady(TMainForm& form, const ScriptedUi& ui) {
    ActionList::UpdateAll();
    PlatformKey(form.windowHandle(), Qt::Key_F9);
    if (!RunUntil([&] { return ui.Pending() == 0; })) return false;
    if (form.Session().CanLogin()) {
        ADD_FAILURE() << "the login is not on its way once its dialogs are answered";
        return false;
    }
    return RunUntil([&] { return form.Session().IsReady(); });
}

// The main window's place as the user's settings keep it: its frame's corner and its area's size.
void KeepPlace(const ClientEnvironment& environment, int left, int top, int width, int height) {
    const std::string path = environment.UserSettingsPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TestTempDir::Write(path, "[MainWindow]\nLeft=" + std::to_string(left) + "\nTop=" + std::to_string(top) +
                                 "\nWidth=" + std::to_string(width) + "\nHeight=" + std::to_string(height) +
                                 "\nMaximized=0\n");
}

std::string Setting(const std::string& file, const std::string& key) {
    return BaseIniFile(file).ReadString("Config", key, "(none)");
}

}  // namespace

// The administrator's file names the server and the key: a new user's F9 asks for the name and
// the password alone and logs in; nothing is written, the administrator's file least of all.
TEST(Rollout, AnAdministratorsFileLogsInWithTheNameAndPasswordAlone) {
    ClientEnvironment environment;
    const auto server = StartDemoServer();
    const std::string admin = "; the desk's settings\n[Config]\nHostNameList=127.0.0.1\nPortList=" +
                              std::to_string(server->GetPort()) + "\nEncryptionKey=" + kDemoKey + "\n";
    environment.WriteAdminSettings(admin);
    auto form = ShownForm();
    EXPECT_EQ(form->EncryptionKey(), kDemoKey);
    ScriptedUi ui;  // the login dialog, and no box
    TypeTheLogin(ui);
    EXPECT_TRUE(PressF9AndWaitReady(*form, ui));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(CountArrived(*server, "TC"), 1u);
    EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);
    EXPECT_FALSE(std::filesystem::exists(environment.UserSettingsPath()));
    form.reset();
    server->Stop();
}

// With no settings at all: the key, the login, then the Server Connection dialog, whose mistake is
// said as the command line says it and leaves what was typed; the servers given log in at once and
// are kept in the user's own file.
TEST(Rollout, TheServerTypedIntoTheDialogLogsInAtOnceAndIsKept) {
    ClientEnvironment environment;
    const auto server = StartDemoServer();
    const std::string port = std::to_string(server->GetPort());
    auto form = ShownForm();
    ScriptedUi ui;
    ui.ExpectBox("Missing Encryption Key",
                 "Contact QZK to get your\xA0"
                 "encryption key.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        PlatformType(f.windowHandle(), kDemoKey);
        PlatformKey(f.windowHandle(), Qt::Key_Return);
    });
    TypeTheLogin(ui);
    ui.ExpectModal<TServerConnectionForm>([&](TServerConnectionForm& f) {
          Edit* edit = f.Control<Edit>("ServersEdit");
          EXPECT_EQ(f.focusWidget(), edit);
          // The field is named by its label, for a screen reader as for the eye.
          QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
          ASSERT_NE(field, nullptr);
          EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Servers"));
          PlatformType(f.windowHandle(), "127.0.0.1");
          EXPECT_TRUE(f.Control<QPushButton>("OkButton")->isEnabled());
          PlatformKey(f.windowHandle(), Qt::Key_Return);
          EXPECT_TRUE(f.isVisible());
          EXPECT_EQ(edit->Text(), "127.0.0.1");
          EXPECT_EQ(f.focusWidget(), edit);
          PlatformType(f.windowHandle(), QString::fromStdString(":" + port));
          PlatformKey(f.windowHandle(), Qt::Key_Return);
      })
        .ExpectBox("Server Connection",
                   "'127.0.0.1' is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)",
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_TRUE(PressF9AndWaitReady(*form, ui));
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(CountArrived(*server, "TC"), 1u);
    const std::string user = environment.UserSettingsPath();
    EXPECT_EQ(Setting(user, "HostNameList"), "127.0.0.1");
    EXPECT_EQ(Setting(user, "PortList"), port);
    EXPECT_EQ(Setting(user, "EncryptionKey"), kDemoKey);
    form.reset();
    server->Stop();
}

// Each login takes the addresses in force at that moment: the settings file edited while the
// program runs, until a value is stored from the Server Connection dialog (File, Server
// Connection..., reached by its keys while no one is logged in), which stands for the run.
TEST(Rollout, ALoginUsesTheAddressesInForceAtThatMoment) {
    ClientEnvironment environment;
    const auto first = StartDemoServer();
    const auto second = StartDemoServer();
    const auto settings = [&](const testserver::TestServer& server) {
        return "[Config]\nEncryptionKey=" + std::string(kDemoKey) +
               "\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server.GetPort()) + "\n";
    };
    environment.WriteSettings(settings(*first));
    auto form = ShownForm();
    KVNEventManager& session = form->Session();
    session.ProcessTimer = &form->ProcessTimer();
    const auto logInAndOut = [&] {
        session.Login("part", "secret");
        EXPECT_TRUE(RunUntil([&] { return session.IsReady(); }));
        ActionList::UpdateAll();
        EXPECT_FALSE(form->ServerConnectionAction->Enabled());
        session.Logout();
        EXPECT_TRUE(RunUntil([&] { return !session.IsLoggingOut() && !session.IsConnected(); }));
        ActionList::UpdateAll();
    };
    logInAndOut();
    EXPECT_EQ(CountArrived(*first, "TC"), 1u);
    environment.WriteSettings(settings(*second));
    logInAndOut();
    EXPECT_EQ(CountArrived(*first, "TC"), 1u);
    EXPECT_EQ(CountArrived(*second, "TC"), 1u);

    // The dialog shows the addresses in force, and stores those typed over them.
    ScriptedUi ui;
    ui.ExpectModal<TServerConnectionForm>([&](TServerConnectionForm& f) {
        Edit* edit = f.Control<Edit>("ServersEdit");
        EXPECT_EQ(edit->Text(), "127.0.0.1:" + std::to_string(second->GetPort()));
        edit->selectAll();
        PlatformType(f.windowHandle(),
                     QString::fromStdString("127.0.0.1:" + std::to_string(first->GetPort())));
        PlatformKey(f.windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(form->ServerConnectionAction->Enabled());
    QApplication::setActiveWindow(form.get());
    PlatformKey(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(form->FileMenu->isVisible());
    PlatformKey(form->windowHandle(), Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(Setting(environment.SettingsPath(), "PortList"), std::to_string(first->GetPort()));
    // An edit of the file after it does not override the value stored for the run.
    environment.WriteSettings(settings(*second));
    logInAndOut();
    EXPECT_EQ(CountArrived(*first, "TC"), 2u);
    EXPECT_EQ(CountArrived(*second, "TC"), 1u);
    form.reset();
    first->Stop();
    second->Stop();
}

// The main window opens again where and as the user left it; a place off every screen is brought
// onto the primary one.
TEST(Rollout, TheMainWindowReopensWhereAndAsItWasLeft) {
    ClientEnvironment environment;
    {
        auto form = ShownForm();
        form->resize(640, 480);
        form->move(40, 30);
        EXPECT_TRUE(form->close());
    }
    {
        auto form = ShownForm();
        EXPECT_EQ(form->size(), QSize(640, 480));
        EXPECT_EQ(form->pos(), QPoint(40, 30));
        EXPECT_FALSE(form->isMaximized());
        form->showMaximized();
        EXPECT_TRUE(form->close());
    }
    {
        auto form = ShownForm();
        EXPECT_TRUE(form->isMaximized());
        EXPECT_EQ(form->normalGeometry().size(), QSize(640, 480));
        form->showNormal();
        EXPECT_TRUE(form->close());
    }
    BaseIniFile settings(environment.UserSettingsPath());
    settings.WriteInteger("MainWindow", "Left", -30000);
    settings.WriteBool("MainWindow", "Maximized", false);
    ASSERT_TRUE(settings.Flush());
    auto form = ShownForm();
    EXPECT_EQ(form->size(), QSize(640, 480));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(screen.left(), 30));
}

// A place kept from a larger monitor (1800x1100 at 1000,400, left on a 1920x1200 one) opens on a
// 1600x1000 screen within it, its whole frame inside.
TEST(Rollout, AMainWindowKeptLargerThanTheScreenOpensWithinIt) {
    ClientEnvironment environment;
    const OffscreenScreens screens({QRect(0, 0, 1600, 1000)});
    ASSERT_TRUE(screens.Set());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 1600, 1000));
    KeepPlace(environment, 1000, 400, 1800, 1100);
    auto form = ShownForm();
    EXPECT_EQ(form->frameGeometry(), area);
    EXPECT_FALSE(form->isMaximized());
}

// Without a kept place, at a first start, the main window opens at its default size centred, and
// on a screen too small for that size (an 800x600 one, a laptop's 1366x768 at 150%, 911x512 of
// the pixels the windows are measured in) within the screen's available area, its whole frame
// inside.
TEST(Rollout, AFirstStartOnASmallOrScaledScreenOpensTheMainWindowWithinIt) {
    const struct Desk {
        const char* name;
        QRect screen;
        int logicalDpi;
    } desks[] = {
        {"1600x1000", {0, 0, 1600, 1000}, 96},
        {"800x600", {0, 0, 800, 600}, 96},
        {"1366x768 at 150%", {0, 0, 1366, 768}, 144},
    };
    for (const Desk& desk : desks) {
        SCOPED_TRACE(desk.name);
        ClientEnvironment environment;
        const OffscreenScreens screens({desk.screen}, desk.logicalDpi);
        ASSERT_TRUE(screens.Set());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        auto form = ShownForm();
        EXPECT_TRUE(area.contains(form->frameGeometry()))
            << form->frameGeometry().width() << "x" << form->frameGeometry().height();
        if (desk.screen.width() >= 1600) {
            EXPECT_EQ(form->size().width(), 807);
            // Centred, give or take its frame's width.
            const QPoint offset = form->geometry().center() - area.center();
            const int frame = form->geometry().left() - form->frameGeometry().left();
            EXPECT_LE(std::abs(offset.x()), frame + 1);
            EXPECT_LE(std::abs(offset.y()), frame + 1);
        }
        EXPECT_FALSE(form->isMaximized());
    }
}

// A maximise and a restore bring the main window back to the same place, within the run and
// across a close while maximised.
TEST(Rollout, AMaximiseCycleReturnsTheMainWindowToItsPlace) {
    ClientEnvironment environment;
    const OffscreenScreens screens({QRect(0, 0, 1600, 1000)});
    ASSERT_TRUE(screens.Set());
    // The window system's news of a state's geometry taken, as the next pass of the loop takes it.
    const auto show = [](TMainForm& form, bool maximized) {
        if (maximized)
            form.showMaximized();
        else
            form.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.isMaximized(), maximized);
    };
    // Off to the right: moved in, at its size.
    KeepPlace(environment, 1400, 300, 640, 480);
    QRect placed;
    {
        auto form = ShownForm();
        placed = form->frameGeometry();
        EXPECT_EQ(form->size(), QSize(640, 480));
        EXPECT_EQ(placed.right(), 1599);
        EXPECT_EQ(placed.top(), 300);
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            show(*form, true);
            EXPECT_EQ(form->frameGeometry(), QRect(0, 0, 1600, 1000));
            show(*form, false);
            EXPECT_EQ(form->frameGeometry(), placed);
        }
        show(*form, true);
        EXPECT_TRUE(form->close());
    }
    auto form = ShownForm();
    EXPECT_TRUE(form->isMaximized());
    show(*form, false);
    EXPECT_EQ(form->frameGeometry(), placed);
}

// A window manager keeps a window to the least size the window asks of it, a restore from a
// maximise too: the main window maximised on a wide screen asks for no more than the size it is
// restored to, so that the restore brings back that size and the place kept at the next close.
TEST(Rollout, AMaximisedMainWindowAsksForNoMoreThanItsRestoredSize) {
    ClientEnvironment environment;
    const OffscreenScreens screens({QRect(0, 0, 1920, 1050)});
    ASSERT_TRUE(screens.Set());
    KeepPlace(environment, 556, 264, 807, 522);
    auto form = ShownForm();
    ASSERT_EQ(form->size(), QSize(807, 522));
    // The window system's news of a state's geometry taken, and the layout requests that its
    // resize posts, with those their handling posts in turn.
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    form->showMaximized();
    settle();
    ASSERT_TRUE(form->isMaximized());
    ASSERT_GT(form->width(), 807);
    const QSize asked = form->windowHandle()->minimumSize();
    EXPECT_LE(asked.width(), 807);
    EXPECT_LE(asked.height(), 522);
    form->showNormal();
    settle();
    ASSERT_FALSE(form->isMaximized());
    EXPECT_EQ(form->size(), QSize(807, 522));
}

// A place is read only whole and within its bounds.
TEST(MainWindowPlace, IsReadOnlyWholeAndWithinItsBounds) {
    TestTempDir dir;
    const std::string file = dir.File("Korvane.ini");
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"Left=10\nTop=20\nWidth=640\nHeight=480\nMaximized=1\n", true},
        {"Left=-32767\nTop=32767\nWidth=200\nHeight=100\n", true},
        {"Top=20\nWidth=640\nHeight=480\n", false},
        {"Left=10\nTop=20\nWidth=199\nHeight=480\n", false},
        {"Left=10\nTop=20\nWidth=640\nHeight=99\n", false},
        {"Left=10\nTop=20\nWidth=32768\nHeight=480\n", false},
        {"Left=-32768\nTop=20\nWidth=640\nHeight=480\n", false},
        {"Left=ten\nTop=20\nWidth=640\nHeight=480\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestTempDir::Write(file, std::string("[MainWindow]\n") + c.text);
        const MainWindowPlace place = MainWindowPlace::Read(BaseIniFile(file));
        EXPECT_EQ(place.Kept(), c.kept);
    }
    TestTempDir::Write(file, "");
    {
        BaseIniFile settings(file);
        MainWindowPlace({-5, 7, 300, 200}, true).Write(settings);
    }
    const MainWindowPlace read = MainWindowPlace::Read(BaseIniFile(file));
    ASSERT_TRUE(read.Kept());
    EXPECT_EQ(read.Place().Left, -5);
    EXPECT_EQ(read.Place().Top, 7);
    EXPECT_EQ(read.Place().Width, 300);
    EXPECT_EQ(read.Place().Height, 200);
    EXPECT_TRUE(read.Maximized());
}

// The administrator's values stand beneath the user's for every setting the window reads: the
// user's own wins where it has one. An administrator's default workspace that cannot be found is
// left to the administrator: the user's file is not written for it.
TEST(Rollout, TheAdministratorsValuesStandBeneathTheUsers) {
    ClientEnvironment environment;
    const std::string desk = environment.File("desk.wrk");
    TestTempDir::Write(desk, "[Application]\nName=Korvane.exe\n");
    const std::string work = environment.File("work/");
    std::filesystem::create_directories(work);
    const std::string admin = "[Config]\nEncryptionKey=" + std::string(kDemoKey) +
                              "\nInactivityInterval=30\nLoadTimeout=120\nWorkingDir=" + work +
                              "\nDefaultWorkspace=" + desk + "\n";
    environment.WriteAdminSettings(admin);
    environment.WriteSettings("[Config]\nLoadTimeout=60\n");
    {
        const auto form = std::make_unique<TMainForm>();
        EXPECT_EQ(form->EncryptionKey(), kDemoKey);
        EXPECT_EQ(form->Session().HeartbeatTimeout, 150u);
        EXPECT_EQ(form->Session().LoadTimeout, 60u);
        EXPECT_EQ(form->WorkingDirectory(), work);
        form->Workspace().StartSession();
        EXPECT_EQ(form->Workspace().GetFileName(), desk);
    }
    std::filesystem::remove(desk);
    {
        const auto form = std::make_unique<TMainForm>();
        form->Workspace().StartSession();
        EXPECT_EQ(form->Workspace().GetFileName(), "");
    }
    EXPECT_EQ(environment.ReadSettings(), "[Config]\nLoadTimeout=60\n");
    EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);
}

// A user's own default workspace whose file is gone is forgotten (left empty in the user's file),
// and the one the administrator names for every user stands again: at that login and at the next
// ones.
TEST(Rollout, AUsersMissingDefaultWorkspaceGivesWayToTheAdministrators) {
    ClientEnvironment environment;
    const std::string desk = environment.File("desk.wrk");
    TestTempDir::Write(desk, "[Application]\nName=Korvane.exe\n");
    const std::string admin =
        "[Config]\nEncryptionKey=" + std::string(kDemoKey) + "\nDefaultWorkspace=" + desk + "\n";
    environment.WriteAdminSettings(admin);
    environment.WriteSettings("[Config]\nDefaultWorkspace=" + environment.File("mine.wrk") + "\n");
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        const auto form = std::make_unique<TMainForm>();
        form->Workspace().StartSession();
        EXPECT_EQ(form->Workspace().GetFileName(), desk);
    }
    EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "DefaultWorkspace", "none"), "");
    EXPECT_EQ(TestTempDir::Read(environment.AdminSettingsPath()), admin);
}
