// The main window's kept place on a desktop whose compositor places the windows itself (Wayland):
// it tells the program no window's place (each reads at 0,0 once shown) and takes none from it.
// The place kept in the settings stays as kept, for a session of another desktop to open the
// window there again, while the size and the maximised state go on being kept. The program's side
// runs on the wayland platform at a compositor of its own (weston, headless): the test starts the
// compositor and this test program again on it, for the case at a compositor alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "client/TMainForm.h"
#include "core/BaseIniFile.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

namespace {

constexpr const char* kAtACompositor = "KORVANE_TEST_AT_A_COMPOSITOR";

// The place kept in the settings: "Left,Top WidthxHeight", and " maximised" when so.
std::string Kept(const std::string& settings) {
    const BaseIniFile file(settings);
    const auto value = [&](const char* key) {
        return std::to_string(file.ReadInteger("MainWindow", key, -1));
    };
    return value("Left") + "," + value("Top") + " " + value("Width") + "x" + value("Height") +
           (file.ReadBool("MainWindow", "Maximized", false) ? " maximised" : "");
}

// The main window shown, and the compositor's news of it taken: the window read at 0,0.
std::unique_ptr<TMainForm> ShownAtTheCompositor() {
    auto form = std::make_unique<TMainForm>();
    form->show();
    const auto taken = [&] {
        return form->windowHandle()->isExposed() && form->geometry().topLeft() == QPoint();
    };
    EXPECT_TRUE(RunUntil(taken));
    return form;
}

TEST(MainWindowAtACompositor, KeepsThePlaceItWasGivenAndTheSizeTheUserLeft) {
    if (!qEnvironmentVariableIsSet(kAtACompositor))
        GTEST_SKIP() << "run at a compositor of its own by MainWindowAtACompositorFreshProcess";
    ASSERT_TRUE(QGuiApplication::platformName().startsWith("wayland"));
    ClientEnvironment environment;
    const std::string settings = environment.UserSettingsPath();
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    TestTempDir::Write(settings, "[MainWindow]\nLeft=600\nTop=300\nWidth=640\nHeight=480\nMaximized=0\n");
    {
        auto form = ShownAtTheCompositor();
        EXPECT_EQ(form->size(), QSize(640, 480));
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(Kept(settings), "600,300 640x480");
    // Maximised, and closed so: the place it returns to stays.
    {
        auto form = ShownAtTheCompositor();
        form->showMaximized();
        EXPECT_TRUE(RunUntil([&] { return form->width() > 640; }));
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(Kept(settings), "600,300 640x480 maximised");
}

// Starts a compositor of its own (weston, headless, in the test's runtime folder) and the case
// above in this test program again, on the wayland platform at that compositor.
TEST(MainWindowAtACompositorFreshProcess, KeepsThePlaceItWasGiven) {
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty()) GTEST_SKIP() << "needs weston";
    ClientEnvironment environment;
    const QString socket = QStringLiteral("korvane-%1").arg(QCoreApplication::applicationPid());
    const std::filesystem::path socketPath =
        std::filesystem::path(environment.RuntimeDir()) / socket.toStdString();
    QProcess compositor;
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(weston, {"--backend=headless-backend.so", "--no-config", "--idle-time=0",
                              "--socket=" + socket, "--width=1920", "--height=1080"});
    const bool listening =
        RunUntil([&] {
            return std::filesystem::exists(socketPath) || compositor.state() == QProcess::NotRunning;
        }) &&
        std::filesystem::exists(socketPath);

    QProcess again;
    if (listening) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program again has a runtime folder of its own: the compositor is named by its path.
        environment.insert("WAYLAND_DISPLAY", QString::fromStdString(socketPath.string()));
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.insert(kAtACompositor, "1");
        // The wayland client library's own allocations outlive the program's end.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        again.setProcessEnvironment(environment);
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=MainWindowAtACompositor.KeepsThePlaceItWasGivenAndTheSizeTheUserLeft"});
    }
    const bool ended = listening && again.waitForFinished(int(TestWaitsLeft().count()));
    const std::string output = again.readAll().toStdString();
    if (listening && !ended) again.kill();
    compositor.terminate();
    if (!compositor.waitForFinished(int(TestWaitsLeft().count()))) compositor.kill();
    ASSERT_TRUE(listening) << compositor.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(again.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
