// Main of every GUI test binary: the offscreen platform unless another is asked for, one
// QApplication for all tests, and Qt's own settings (the file dialog's history) kept in a folder
// of the run's own, removed at its end, and not in whichever configuration folder a test named.
#include <gmock/gmock.h>

#include <QApplication>
#include <QSettings>

#include "support/TestTempDir.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestTempDir qtSettings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(qtSettings.Path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(qtSettings.Path()));
    QApplication app(argc, argv);
    Application::Init();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
