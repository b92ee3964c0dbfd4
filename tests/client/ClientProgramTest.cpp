#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "ClientTestSupport.h"
#include "ProgramRun.h"
#include "client/ClientProgram.h"
#include "client/TMainForm.h"
#include "core/BaseIniFile.h"
#include "core/ProcessClock.h"
#include "grid/TAboutBox.h"
#include "grid/TAboutLogoForm.h"
#include "support/ChildProcess.h"
#include "support/LogRecorder.h"
#include "support/ProcessStateGuard.h"
#include "support/TestTempDir.h"

using namespace std::chrono_literals;

// The program's run fills the far-future time limits for good: its own process.
TEST(ClientProgramFreshProcess, LogsItsStartAndEndAndReturnsZeroAfterTheMainWindowClosed) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    int exitCode = -1;
    std::string host;
    TMainForm* shown = nullptr;
    {
        ClientProgram program;
        host = program.HostName();
        EXPECT_TRUE(log.Has(6, "Logging enabled in KELP, Korvane on Host " + host));
        EXPECT_EQ(GetMaxDateCount(), GetMaxDateTimeCount() - 5LL * 3600 * 1'000'000'000);
        exitCode = RunProgramAtItsWindow(program, 100ms, [&](TMainForm& form) {
            shown = &form;
            EXPECT_EQ(QApplication::applicationName().toStdString(), "Korvane");
            // The desktop entry korvane.desktop, which the task bar and Wayland's app id name.
            EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "korvane");
            form.close();
        });
        EXPECT_FALSE(log.Has(6, "Logging disabled in"));
    }
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(log.Has(6, "Logging disabled in KELP, Korvane on Host " + host));
}

TEST(ClientProgramFreshProcess, HostWithoutANameStartsWithAnEmptyHost) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    {
        ClientProgram program("");
        EXPECT_EQ(RunProgramAtItsWindow(program, 50ms, [](TMainForm& form) { form.close(); }), 0);
    }
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.messages) texts.push_back(message.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Logging enabled in KELP, Korvane on Host "),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Logging disabled in KELP, Korvane on Host "),
              texts.end());
}

// The program's own icon, set once for the application: the main window, a data window and a
// dialog show it.
TEST(ClientProgramFreshProcess, EveryWindowShowsTheProgramsIcon) {
    ProcessStateGuard state;
    ClientEnvironment environment;
    const QImage icon = QIcon(QStringLiteral(":/korvane/korvane.svg"))
                            .pixmap(QSize(64, 64))
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(icon.isNull());
    const auto shows = [&](const QWidget& window) {
        const QImage shown = window.windowIcon()
                                 .pixmap(QSize(64, 64))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return shown == icon;
    };
    int looked = 0;
    {
        ClientProgram program("");
        RunProgramAtItsWindow(program, 50ms, [&](TMainForm& form) {
            EXPECT_TRUE(shows(form));
            form.OpenDataWindow(environment.File("windows.ini"), "Window1", false, ChildType::CommandHistory);
            const QList<QMdiSubWindow*> children = form.MdiArea()->subWindowList();
            EXPECT_EQ(children.size(), 1);
            for (const QMdiSubWindow* child : children) EXPECT_TRUE(shows(*child));
            TAboutBox about(&form);
            EXPECT_TRUE(shows(about));
            ++looked;
            // Without the close query, which might ask about the workspace.
            QCoreApplication::exit(0);
        });
    }
    EXPECT_EQ(looked, 1);
}

namespace {

QImage ArtworkImage(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

}  // namespace

// A desk's limit on the size of a file (ulimit -f) is met as a full disk is: the write that would
// pass it fails, with the system's reason, and the program goes on, where the system's signal for
// it ended the program. In a child process, which the run's set-up leaves to itself.
TEST(ClientProgram, AFileSizeLimitFailsTheWriteAndTheProgramGoesOn) {
    TestTempDir dir;
    const std::string settings = dir.File("Korvane.ini");
    TestTempDir::Write(settings, "[Config]\nSupportContact=desk\n");
    const int status = WaitFor(Spawn([&settings] {
        const ClientProgram program("host");
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        BaseIniFile file(settings);
        file.WriteString("Config", "SupportContact", std::string(8192, 'x'));
        const bool written = file.Flush();
        file.DiscardChanges();
        return !written && file.FlushError() == std::strerror(EFBIG) ? 0 : 1;
    }));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TestTempDir::Read(settings), "[Config]\nSupportContact=desk\n");
}

// The icon is drawn from its artwork at the size and scale asked: at a scale of 2 an icon has twice
// the pixels a side, the same as the icon drawn at twice the size, not a blown-up smaller picture.
TEST(ClientProgramIcon, IsDrawnSharpAtAScaleOfTwo) {
    const QIcon icon = ClientProgram::Icon();
    for (const int size : {16, 32, 48, 64, 128}) {
        const QPixmap scaled = icon.pixmap(QSize(size, size), 2.0);
        EXPECT_EQ(scaled.size(), QSize(2 * size, 2 * size)) << size;
        EXPECT_EQ(scaled.devicePixelRatio(), 2.0) << size;
        EXPECT_EQ(ArtworkImage(scaled), ArtworkImage(icon.pixmap(QSize(2 * size, 2 * size), 1.0))) << size;
    }
}

// The about box's logo is the program's icon at the logo's size, at either scale.
TEST(ClientProgramIcon, IsTheAboutBoxsLogo) {
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap logo = TAboutLogoForm::Logo(scale);
        ASSERT_FALSE(logo.isNull()) << scale;
        EXPECT_EQ(logo.deviceIndependentSize(), QSizeF(96, 96)) << scale;
        EXPECT_EQ(ArtworkImage(logo), ArtworkImage(ClientProgram::Icon().pixmap(QSize(96, 96), scale)))
            << scale;
    }
}
