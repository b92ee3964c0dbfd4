#include "client/ClientProgram.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QTimer>
#include <QtGlobal>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "client/ProgramOptions.h"
#include "client/TMainForm.h"
#include "client/VersionReport.h"
#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/LogHeader.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/ProcessClock.h"
#include "core/RotatingLogFile.h"
#include "core/UserFolders.h"
#include "core/Utf8.h"
#include "core/VersionInfo.h"
#include "fields/MGUIPublishError.h"
#include "fields/MTTimePoint.h"
#include "net/SocketLibrary.h"
#include "session/EventManager.h"
#include "toolkit/DesktopLogout.h"
#include "toolkit/TerminationSignals.h"

ClientProgram::ClientProgram() : ClientProgram(GetLocalHostName(false)) {}

ClientProgram::ClientProgram(std::string hostName)
    : hostName_(std::move(hostName)),
      logging_(std::make_unique<MErrorInit>("KELP", "Korvane", "", "", hostName_.c_str())) {
    FillTimeLimits();
    // A write past the desk's limit on a file's size fails (EFBIG) and is said as a full disk is,
    // rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

ClientProgram::~ClientProgram() {
    CloseLog();
}

QIcon ClientProgram::Icon() {
    return QIcon(QStringLiteral(":/korvane/korvane.svg"));
}

std::string ClientProgram::LogFileName() {
    const std::string folder = UserFolders::State();
    return folder.empty() ? std::string() : folder + "korvane.log";
}

std::string ClientProgram::LogLine(const std::string& text) {
    return MDateTimeTimePoint().ToString('/', ':') + " - [INFO]" + text;
}

void ClientProgram::OpenLog(const std::string& settingsFile) {
    log_ = std::make_unique<RotatingLogFile>(LogFileName());
    log_->onFailure = [this](const std::string& reason) {
        logFailure_ = reason;
        std::fprintf(stderr, "korvane: the log file cannot be written: %s\n", reason.c_str());
    };
    const std::string start = LogLine(VersionInfo::ProgramVersionText() + " started on host " + hostName_ +
                                      "; settings file " + PathText(settingsFile) +
                                      "; administrator's settings " + VersionReport::AdministratorsFiles() +
                                      "; platform " + VersionReport::Platform() + ", Qt " + qVersion());
    // The start line heads this run's lines, each file the log begins and a saved communication
    // log. The log file is UTF-8, for whatever reads it.
    LogHeader::Set(start);
    log_->SetHeader(Utf8FromWin1252(start));
    // The system log takes the warnings and errors, unless the settings turn it off.
    if (BaseIniFile(settingsFile, LocateDefaultIniFiles("Korvane.ini")).ReadBool("Config", "SystemLog", true))
        systemLog_ = std::make_unique<SystemLog>(systemLogSink_);
    // Every line of the communication log; the log's failure goes there too, once, the first
    // time a line comes after it (the communication log exists by then).
    MGUIPublishError::SetLineCopy([this](int level, const char* line) {
        const std::string text = Utf8FromWin1252(line);
        log_->WriteLine(text);
        if (systemLog_ && level <= LOG_WARNING) {
            // The system log dates its lines itself.
            const std::size_t dated = text.find(" - ");
            systemLog_->Send(level, dated == std::string::npos ? text : text.substr(dated + 3));
        }
        if (logFailure_.empty() || logFailureReported_) return;
        logFailureReported_ = true;
        MLOG(LOG_ERROR, "The log file cannot be written (%s): its lines are kept here only",
             PathText(logFailure_).c_str());
    });
}

void ClientProgram::CloseLog() {
    if (!log_) return;
    MGUIPublishError::SetLineCopy({});
    LogHeader::Set("");
    log_.reset();
    systemLog_.reset();
}

int ClientProgram::Run() {
    return Run(ProgramOptions());
}

int ClientProgram::Run(const ProgramOptions& options) {
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    // The desktop entry korvane.desktop: the task bar and Wayland's app id match it to the windows.
    QApplication::setDesktopFileName(QStringLiteral("korvane"));
    QApplication::setWindowIcon(Icon());
    // From here on a SIGTERM, SIGHUP or SIGINT closes the main window as a close does, and the run ends as
    // after it; one that comes before the window is made closes it once the loop runs.
    TMainForm* window = nullptr;
    std::string earlySignal;
    const TerminationSignals termination([&window, &earlySignal](const std::string& name) {
        if (window)
            window->CloseForSignal(name);
        else if (earlySignal.empty())
            earlySignal = name;
    });
    // The desktop's logout asks what the close would ask before it, and its end closes the window
    // asking nothing, once the manager's call has returned: a posted call, which the session's pump
    // does not hold back (a close asked while it runs ends its work as a signal's does).
    const DesktopLogout logout([&window] { return window && window->HasCloseQuestion(); },
                               [&window] { return !window || window->AskBeforeLogout(); },
                               [&window] {
                                   if (!window || window->IsClosing()) return false;
                                   TMainForm* form = window;
                                   QMetaObject::invokeMethod(
                                       form, [form] { form->CloseAtSessionEnd(); }, Qt::QueuedConnection);
                                   return true;
                               });
    SetIniFileForRun(options.ConfigFile());
    EventManager::SetServerListsForRun(options.HostNameList(), options.PortList());
    std::string settingsFile;
    LocateIniFile("Korvane", "Korvane.ini", settingsFile, "IniFile");
    OpenLog(settingsFile);
    {
        TMainForm mainForm;
        window = &mainForm;
        mainForm.show();
        if (!options.Servers().Empty())
            mainForm.StoreServerAddresses(options.HostNameList(), options.PortList());
        if (!earlySignal.empty())
            QTimer::singleShot(0, &mainForm,
                               [&mainForm, &earlySignal] { mainForm.CloseForSignal(earlySignal); });
        QApplication::exec();
        window = nullptr;
    }
    log_->WriteLine(Utf8FromWin1252(LogLine(VersionInfo::ProgramVersionText() + " ended")));
    CloseLog();
    EventManager::SetServerListsForRun("", "");
    SetIniFileForRun("");
    return 0;
}
