/*
 * Builds the client's main window and checks what it sets up from the settings file, what its two
 * timers do on each tick, how it reacts to workspace messages and what closing leaves behind. A
 * test sets up its environment and settings before it makes the window, because the session's
 * values are checked as soon as the window exists. Most tests stop the timers and call the tick
 * methods by hand, so that the order of turns is fixed. Results are read back from the session and
 * its log lines, the status panels, the timers' enabled state and the settings on disk.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusTipEvent>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ClientTestSupport.h"
#include "client/TMainForm.h"
#include "core/BaseIniFile.h"
#include "guisupport/ScriptedUi.h"
#include "support/ScopedLocale.h"
#include "support/ScopedTimeZone.h"  // kSecond
#include "support/TestTempDir.h"
#include "testserver/TestServer.h"
#include "toolkit/MdiForm.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/StatusPanels.h"

using namespace std::chrono_literals;

namespace {

// Pending log lines are moved into the session's details before the search, so a line logged just
// before the call is found too. The level must match exactly, while the text needs only to contain
// the part.
bool LogHolds(KVNEventManager& session, int level, const std::string& part) {
    session.CollectErrors();
    for (const GUIErrorDetails& line : session.GetErrorDetails())
        if (line.GetLevel() == level && std::string(line.GetText()).find(part) != std::string::npos)
            return true;
    return false;
}

// A main window whose timers are stopped, so that a test runs its ticks itself.
std::unique_ptr<TMainForm> QuietForm() {
    // The constructor leaves both timers enabled, so they are turned off here, before the caller
    // can run an event loop in which a tick would fire.
    auto form = std::make_unique<TMainForm>();
    form->ProcessTimer().SetEnabled(false);
    form->ProcessMessagesTimer().SetEnabled(false);
    return form;
}

// A grid window stand-in that counts its paints and close queries.
class CountingChild : public MdiForm {
public:
    explicit CountingChild(QMdiArea* area) : MdiForm(area) {
        setMinimumSize(120, 80);
        onCloseQuery = [this] {
            ++closeQueries;
            return true;
        };
    }
    int paints = 0;
    int closeQueries = 0;

protected:
    // Draws nothing. How many paint events a show or a resize brings is up to Qt, so tests compare
    // the count before and after a step and do not expect a fixed number.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

TEST(MainFormTest, MissingSettingsFileGivesTheDefaultsAndIsLogged) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    KVNEventManager& session = form->Session();
    // A first start: the user's own file is new, not missing.
    EXPECT_TRUE(LogHolds(session, 6, "Settings file " + environment.UserSettingsPath() + " is new"));
    EXPECT_FALSE(LogHolds(session, 3, "Unable to get the path of application IniFile Korvane.ini"));
    EXPECT_TRUE(LogHolds(session, 6,
                         "The valid list of host names (HostNameList) and/or a list of its comm ports "
                         "(PortList) are not provided"));
    EXPECT_EQ(session.HeartbeatTimeout, 300u);
    EXPECT_EQ(form->EncryptionKey(), "");
    // The form keeps the key as it was read, here empty, while the session's copy is filled with
    // blanks to 16 characters.
    EXPECT_EQ(session.EncryptionKey, std::string(16, ' '));
    // With neither a host nor a port list there is nothing to connect to, and no socket object is
    // made.
    EXPECT_EQ(session.ClientSocketEvent, nullptr);
    ASSERT_NE(form->SettingsFile(), nullptr);
    EXPECT_EQ(form->SettingsFilePath(), environment.UserSettingsPath());  // where it was looked for
}

TEST(MainFormTest, SessionIsBuiltWithoutAConnection) {
    ClientEnvironment environment;
    testserver::TestServer server;
    ASSERT_TRUE(server.Start());
    environment.WriteSettings(
        "[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server.GetPort()) + "\n");
    const auto form = QuietForm();
    EXPECT_EQ(form->SettingsFilePath(), environment.SettingsPath());
    ASSERT_NE(form->Session().ClientSocketEvent, nullptr);
    EXPECT_EQ(form->Session().ClientSocketEvent->GetActivity(), 0);
    // Gives the event loop time in which an unwanted connection attempt would show, both in the
    // session's state and in the server's count.
    RunFor(50ms);
    EXPECT_FALSE(form->Session().IsConnected());
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_EQ(form->Session().OpenHistoricalWindows, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST(MainFormTest, EncryptionKeyAndInactivityIntervalFromTheSettings) {
    // The session's key is cut or blank-filled to 16 characters: "short" gets 11 blanks. The
    // timeout is five times the interval: 7 gives 35. 858993459 gives exactly 4294967295, the
    // largest value that fits, and 1000000000 would give 5000000000, so it ends at that same
    // limit.
    const struct {
        const char* settings;
        std::string sessionKey;
        uint32_t timeout;
    } cases[] = {
        {"EncryptionKey=0123456789abcdef\nInactivityInterval=60\n", "0123456789abcdef", 300},
        {"EncryptionKey=short\nInactivityInterval=7\n", "short           ", 35},
        {"EncryptionKey=0123456789abcdefXYZ\nInactivityInterval=0\n", "0123456789abcdef", 0},
        // The product is clamped to the unsigned 32-bit range.
        {"InactivityInterval=1000000000\n", std::string(16, ' '), 4294967295u},
        {"InactivityInterval=858993459\n", std::string(16, ' '), 4294967295u},
    };
    for (const auto& c : cases) {
        ClientEnvironment environment;
        environment.WriteSettings(std::string("[Config]\n") + c.settings);
        const auto form = QuietForm();
        EXPECT_EQ(form->Session().EncryptionKey, c.sessionKey) << c.settings;
        EXPECT_EQ(form->Session().HeartbeatTimeout, c.timeout) << c.settings;
    }
    // The form's own key is not cut: all 19 characters remain, although the session uses only the
    // first 16.
    ClientEnvironment environment;
    environment.WriteSettings("[Config]\nEncryptionKey=0123456789abcdefXYZ\n");
    EXPECT_EQ(QuietForm()->EncryptionKey(), "0123456789abcdefXYZ");
}

TEST(MainFormTest, CaptionAndStatusPanelsAtStart) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvane - Workspace: Not defined");
    ASSERT_EQ(form->StatusBar()->PanelCount(), 2);
    EXPECT_EQ(form->StatusBar()->PanelText(1), "");
    EXPECT_NE(form->MdiArea(), nullptr);
    EXPECT_EQ(form->ProcessTimer().Interval(), 25);
    EXPECT_EQ(form->ProcessMessagesTimer().Interval(), 25);
    EXPECT_TRUE(form->ReloadWorkspace());
    EXPECT_TRUE(form->PumpNext());
    EXPECT_FALSE(form->IsClosing());
    EXPECT_EQ(MessageRouter::MainWindow(), form->Handle());
}

TEST(MainFormTest, TimersAreEnabledFromConstruction) {
    ClientEnvironment environment;
    // Made directly and not through QuietForm, which would turn off the timers this test is about.
    TMainForm form;
    EXPECT_TRUE(form.ProcessTimer().Enabled());
    EXPECT_TRUE(form.ProcessMessagesTimer().Enabled());
    // The real loop runs the ticks: pump and refresh alternate.
    form.Session().DaysToPasswordExpiry = "0012";
    ASSERT_TRUE(
        RunUntil([&] { return form.StatusBar()->PanelText(1) == "12 days before password expiration."; }));
}

TEST(MainFormTest, DecimalSeparatorIsAPointUnderACommaLocale) {
    ScopedLocale numeric(LC_NUMERIC);
    TestTempDir locales;
    ScopedEnvironment environmentOfLocales;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // Compiled for this test when none is installed.
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + locales.File("de_DE.UTF-8") + " 2>/dev/null";
        // glibc looks in LOCPATH for compiled locales, so the variable is set only once localedef
        // has succeeded. The setlocale call is then tried again, and the test is skipped if it
        // still fails.
        if (std::system(command.c_str()) == 0) environmentOfLocales.Set("LOCPATH", locales.Path().c_str());
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    // Proves that the comma is in force before the form is built. Without this the last check
    // could pass with the form doing nothing.
    ASSERT_STREQ(text, "1,5");
    ClientEnvironment environment;
    const auto form = QuietForm();
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

TEST(MainFormTest, PasswordExpiryText) {
    const struct {
        const char* days;
        const char* text;
    } cases[] = {
        {"0000", ""},
        {"0001", "1 day before password expiration."},
        {"0030", "30 days before password expiration."},
        {"0012", "12 days before password expiration."},
        {"0100", "100 days before password expiration."},
        {"1000", "1000 days before password expiration."},
    };
    ClientEnvironment environment;
    const auto form = QuietForm();
    // Each text is checked twice, from the function itself and in panel 1 after a tick. One tick
    // per case has to be enough, whichever turn that tick is.
    for (const auto& c : cases) {
        EXPECT_EQ(TMainForm::PasswordExpiryText(c.days), c.text) << c.days;
        form->Session().DaysToPasswordExpiry = c.days;
        form->ProcessTimerTimer();
        EXPECT_EQ(form->StatusBar()->PanelText(1), c.text) << c.days;
    }
}

TEST(MainFormTest, SilenceCountsOnlyAfterAFirstHeartbeatAndMustExceedTheTimeout) {
    const int64_t last = 1'765'000'000 * kSecond;
    // The difference is taken in whole seconds and must be greater than the timeout: one unit
    // short of 301 seconds counts as 300, which does not exceed 300. A negative difference must
    // not wrap to a huge one. In the last case 5000000000 seconds cut to 32 bits would be
    // 705032704, below the timeout, so the comparison needs the wider type.
    const struct {
        int64_t lastHeartbeat;
        int64_t now;
        uint32_t timeout;
        bool silent;
    } cases[] = {
        {0, last + 100000 * kSecond, 300, false},  // no heartbeat question yet
        {last, last + 300 * kSecond, 300, false},
        {last, last + 301 * kSecond - 1, 300, false},  // 300 whole seconds
        {last, last + 301 * kSecond, 300, true},
        {last, last, 0, false},
        {last, last + kSecond - 1, 0, false},
        {last, last + kSecond, 0, true},
        {last, last - 10 * kSecond, 0, false},  // clock set back
        {last, last + 5000000000LL * kSecond, 4294967295u, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMainForm::IsSilent(c.lastHeartbeat, c.now, c.timeout), c.silent)
            << c.lastHeartbeat << " " << c.now << " " << c.timeout;
}

TEST(MainFormTest, PumpAndRefreshAlternateAndARefreshTurnIsSpentWhenNotReady) {
    ClientEnvironment environment;
    environment.WriteSettings("[Config]\nHostNameList=127.0.0.1\nPortList=1\n");
    const auto form = QuietForm();
    KVNEventManager& session = form->Session();
    session.CollectErrors();
    // A pump turn takes the logged lines into the communication log; a refresh turn does not.
    auto pumped = [&] {
        // The logged line stays pending until something collects it, so the details grow during
        // the tick only if the tick itself collected.
        const std::size_t before = session.GetErrorDetails().size();
        MLOG(LOG_INFO, "tick");
        form->ProcessTimerTimer();
        const bool taken = session.GetErrorDetails().size() > before;
        // Collects what a refresh turn left behind, after the measurement, so that the line does
        // not count towards the next call.
        session.CollectErrors();
        return taken;
    };
    EXPECT_TRUE(pumped());
    EXPECT_FALSE(form->PumpNext());
    EXPECT_FALSE(pumped());  // the refresh turn, spent: the session is not ready
    EXPECT_TRUE(form->PumpNext());
    EXPECT_TRUE(pumped());
    EXPECT_FALSE(pumped());
    EXPECT_TRUE(form->ProcessTimer().Enabled());  // enabled again after each tick
}

TEST(MainFormTest, ClosingFlagStopsBothTimersWork) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    // Once closing has begun, a tick returns without using its turn, so PumpNext stays true. It
    // also leaves its timer off, where a normal tick would enable it again.
    form->FormClose();
    form->ProcessTimerTimer();
    EXPECT_TRUE(form->PumpNext());
    EXPECT_FALSE(form->ProcessTimer().Enabled());
    form->ProcessMessages();
    EXPECT_FALSE(form->ProcessMessagesTimer().Enabled());
}

TEST(MainFormTest, ProcessMessagesDisablesItsTimerWhileItRuns) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    form->ProcessMessagesTimer().SetEnabled(true);
    // Starts as true so that the test fails if the callback never runs. The zero timer fires only
    // when events are processed, which here happens inside ProcessMessages.
    bool enabledInside = true;
    QTimer::singleShot(0, [&] { enabledInside = form->ProcessMessagesTimer().Enabled(); });
    form->ProcessMessages();
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(form->ProcessMessagesTimer().Enabled());
}

// Both messages mark an open workspace modified (nothing while none is open); 0x8006 also repaints
// every child.
TEST(MainFormTest, WorkspaceMessages) {
    ClientEnvironment environment;
    const std::string workspace = environment.File("daily.wrk");
    TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n");
    environment.WriteSettings("[Config]\nDefaultWorkspace=" + workspace + "\n");
    const auto form = QuietForm();
    KVNWorkspaceManager& manager = form->Workspace();
    MessageRouter::SendMessage(form->Handle(), TMainForm::kWorkspaceChanged, 0, 0);
    EXPECT_FALSE(manager.IsModified());
    manager.StartSession();
    ASSERT_EQ(manager.GetFileName(), workspace);
    form->show();
    auto* first = new CountingChild(form->MdiArea());
    auto* second = new CountingChild(form->MdiArea());
    first->Show();
    second->Show();
    // Tiled so that neither child hides the other, since a covered window might get no paint
    // event.
    form->MdiArea()->tileSubWindows();
    // Lets the first paints finish before the counts are taken, or a late one would pass for a
    // repaint caused by a message.
    RunFor(20ms);
    const int firstPaints = first->paints, secondPaints = second->paints;
    EXPECT_EQ(MessageRouter::SendMessage(form->Handle(), TMainForm::kWorkspaceChanged, 0, 0), 0);
    EXPECT_TRUE(manager.IsModified());
    EXPECT_EQ(first->paints, firstPaints);
    // Clears the modified mark, so that the next message has to set it again.
    manager.Reload();
    ASSERT_FALSE(manager.IsModified());
    MessageRouter::SendMessage(form->Handle(), TMainForm::kRepaintAllGrids, 0, 0);
    EXPECT_TRUE(manager.IsModified());
    // No event loop runs between the message and this check, so the children must be painted
    // before SendMessage returns; a repaint merely queued would not be counted yet.
    EXPECT_GT(first->paints, firstPaints);
    EXPECT_GT(second->paints, secondPaints);
    manager.Reload();
    MessageRouter::SendMessage(form->Handle(), 0x8001, 0, 0);
    EXPECT_FALSE(manager.IsModified());
}

TEST(MainFormTest, StatusPanelsShareTheBarAndPanelZeroShowsTheHint) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    form->show();
    // Two of the widths are odd because the half is an integer division that rounds down: a bar
    // 807 wide gives panel 0 a width of 403.
    for (const int width : {807, 600, 1001}) {
        form->resize(width, 400);
        RunFor(10ms);
        EXPECT_EQ(form->StatusBar()->PanelWidth(0), form->StatusBar()->width() / 2) << width;
    }
    QStatusTipEvent tip(QStringLiteral("Log in to the reporting server"));
    QCoreApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->StatusBar()->PanelText(0), "Log in to the reporting server");
}

TEST(MainFormTest, ClosingFreesTheChildrenWithoutAskingAndOnlyOnce) {
    ClientEnvironment environment;
    const auto form = QuietForm();
    form->show();
    // A QPointer becomes null when its object is destroyed, which is how the test sees that
    // closing freed the child.
    QPointer<CountingChild> first = new CountingChild(form->MdiArea());
    QPointer<CountingChild> second = new CountingChild(form->MdiArea());
    first->Show();
    second->Show();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->IsClosing());
    EXPECT_TRUE(form->Session().IsClosing());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // The settings object is gone after closing, so the second FormClose below has to manage
    // without it.
    EXPECT_EQ(form->SettingsFile(), nullptr);
    // A second close request during closing does nothing.
    form->show();
    EXPECT_FALSE(form->close());
    form->FormClose();
    EXPECT_TRUE(form->IsClosing());
}

TEST(MainFormTest, SettingsFileIsWrittenBackOnlyWhenModified) {
    ClientEnvironment environment;
    // The blanks around the equals sign, the CRLF line ends and the comment line are details a
    // rewrite could change, so an equal text shows that the file was left alone.
    const std::string original = "[Config]\r\nEncryptionKey = 0123456789abcdef\r\n; kept as it is\r\n";
    environment.WriteSettings(original);
    {
        const auto form = QuietForm();
        form->FormClose();
    }
    EXPECT_EQ(environment.ReadSettings(), original);
    {
        const auto form = QuietForm();
        form->SettingsFile()->WriteString("Config", "LoggingDir", "/tmp/logs");
        form->FormClose();
        // Read through a new object, so the value comes from the disk and not from the form's
        // memory.
        EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "LoggingDir", ""),
                  "/tmp/logs");
    }
    {
        ClientEnvironment bare;  // no file at all: none is made
        QuietForm()->FormClose();
        EXPECT_FALSE(std::filesystem::exists(bare.SettingsPath()));
        EXPECT_FALSE(std::filesystem::exists(bare.UserSettingsPath()));
    }
}

// The main window keeps its settings object open for its whole life; its write-back keeps what
// another object wrote meanwhile.
TEST(MainFormTest, WriteBackKeepsAKeyAnotherSettingsObjectWrote) {
    ClientEnvironment environment;
    environment.WriteSettings("[Config]\nEncryptionKey=0123456789abcdef\n");
    const auto form = QuietForm();
    {
        BaseIniFile other(environment.SettingsPath());
        other.WriteString("Config", "DefaultWorkspace", "/home/user/daily.wrk");
    }
    // A different key from the one the other object wrote, after the form had already loaded the
    // file. Both survive only if the write-back merges this change into the file's present content
    // and does not replace it with what the form read at the start.
    form->SettingsFile()->WriteString("Config", "EncryptionKey", "fedcba9876543210");
    form->FormClose();
    const BaseIniFile settings(environment.SettingsPath());
    EXPECT_EQ(settings.ReadString("Config", "DefaultWorkspace", ""), "/home/user/daily.wrk");
    EXPECT_EQ(settings.ReadString("Config", "EncryptionKey", ""), "fedcba9876543210");
}
