// Main of every GUI test binary: folders of the program's own in place of the machine's and the
// user's (PrivateFolders, as TestMain.cpp), the offscreen platform unless another is asked for,
// one QApplication for all tests, Qt's own settings (the file dialog's history) kept in a folder of
// the run's own, and not in whichever configuration folder a test named, and no line sent to the
// machine's system log (a test that looks at those lines gives the program a sink of its own).
// Given --each-test-alone, it runs each test in a process of its own (EachTestAlone.h).
#include <gmock/gmock.h>

#include <QApplication>
#include <QSettings>
#include <optional>
#include <string>

#include "core/SystemLog.h"
#include "support/EachTestAlone.h"
#include "support/PrivateFolders.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = EachTestAlone::Run(argc, argv)) return *status;
    std::optional<PrivateFolders> folders;
    if (!PrivateFolders::IsDeathTestChild(argc, argv)) folders.emplace();
    SystemLog::SetDefaultSink([](int, const std::string&) {});
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // In the program's home, named now: a test that names another home later changes nothing here.
    const QString qtSettings = qEnvironmentVariable("HOME") + "/qt-settings";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings);
    QApplication app(argc, argv);
    Application::Init();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
