#include "client/ClientProgram.h"

#include <QApplication>
#include <QIcon>
#include <utility>

#include "client/TMainForm.h"
#include "core/MError.h"
#include "core/ProcessClock.h"
#include "net/SocketLibrary.h"

ClientProgram::ClientProgram() : ClientProgram(GetLocalHostName(false)) {}

ClientProgram::ClientProgram(std::string hostName)
    : hostName_(std::move(hostName)),
      logging_(std::make_unique<MErrorInit>("KELP", "Korvane", "", "", hostName_.c_str())) {
    FillTimeLimits();
}

ClientProgram::~ClientProgram() = default;

QIcon ClientProgram::Icon() {
    return QIcon(QStringLiteral(":/korvane/korvane.svg"));
}

int ClientProgram::Run() {
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    // The desktop entry korvane.desktop: the task bar and Wayland's app id match it to the windows.
    QApplication::setDesktopFileName(QStringLiteral("korvane"));
    QApplication::setWindowIcon(Icon());
    TMainForm mainForm;
    mainForm.show();
    QApplication::exec();
    return 0;
}
