// Main of every GUI test binary: folders of the program's own in place of the machine's and the
// user's (PrivateFolders, as TestMain.cpp), the offscreen platform unless another is asked for,
// one QApplication for all tests, Qt's own settings (the file dialog's history) kept in a folder of
// the run's own, and not in whichever configuration folder a test named, and no line sent to the
// machine's system log (a test that looks at those lines gives the program a sink of its own), and
// of the machine's fonts only DejaVu's (TestFonts).
// Given --each-test-alone, it runs each test in a process of its own (EachTestAlone.h).
#include <gmock/gmock.h>

#include <QApplication>
#include <QSettings>
#include <fstream>
#include <optional>
#include <string>

#include "core/SystemLog.h"
#include "support/EachTestAlone.h"
#include "support/PrivateFolders.h"
#include "support/ScopedEnvironment.h"
#include "toolkit/Application.h"

namespace {

// The fonts of the tests: the machine's font configuration with every font but DejaVu's (which the
// test command installs) refused, so that a font that another package brings (one that stands in
// for Arial, as a printing package's do) changes no text width, row height or page count that a
// test reads; the families the program names fall back to DejaVu Sans as on a desk without them.
// (The folders that hold them are accepted too: a folder refused is not read.) The configuration
// file is written in folder.
void UseTestFonts(const std::string& folder, ScopedEnvironment& environment) {
    const std::string file = folder + "/fonts.conf";
    std::ofstream(file) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
      <glob>/usr/share/fonts</glob>
      <glob>/usr/share/fonts/truetype</glob>
      <glob>/usr/share/fonts/truetype/dejavu</glob>
      <glob>/usr/share/fonts/truetype/dejavu/*</glob>
    </acceptfont>
  </selectfont>
</fontconfig>
)";
    environment.Set("FONTCONFIG_FILE", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = EachTestAlone::Run(argc, argv)) return *status;
    std::optional<PrivateFolders> folders;
    ScopedEnvironment fonts;
    if (!PrivateFolders::IsDeathTestChild(argc, argv)) {
        folders.emplace();
        UseTestFonts(folders->Path(), fonts);
    }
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
