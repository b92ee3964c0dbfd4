#pragma once
// The run of the program, bracketed by the framework's logging. Made before the GUI application:
// it reads the local host name (empty when it cannot be read), switches logging on ("Logging
// enabled in KELP, Korvane on Host ..."), fills the far-future time limits and ignores SIGXFSZ (a
// write past a limit on a file's size fails as on a full disk). Run, once the GUI
// application exists, titles it, names its desktop entry (korvane.desktop), gives it the program's
// icon (so that the main window, every data window and every dialog show it), takes the command
// line's settings file and servers for the run, opens the log file, shows the main window and runs
// the loop until that window has closed; the window is freed when the loop has ended. A SIGTERM,
// SIGHUP or SIGINT while the window is open closes it as a close does (TMainForm::CloseForSignal), and the
// run ends as after any close. The desktop's logout (DesktopLogout) asks what the close would ask
// before it, and may be cancelled there; its end closes the window asking nothing
// (TMainForm::CloseAtSessionEnd). Destroying the object switches logging off.
//
// The log file ($XDG_STATE_HOME/korvane/korvane.log, see RotatingLogFile), in UTF-8, begins each
// run with a line naming the version, the settings file and the platform (LogHeader, which also
// heads each file the log begins later), then gets every line of the communication log, and ends
// with the run's end. Its lines keep every printable character of the code page (only control
// bytes masked), though the communication log shows them as the screens' rules have them. A log
// that cannot be written leaves the program as it is: the first failure is said once, on the
// standard error and in the communication log.
//
// Every line of the warning's level or above (WARNING, ERROR, CRITICAL) also goes to the system's
// log (SystemLog: syslog, ident "korvane", never holding the GUI), without its date, unless the
// settings say [Config] SystemLog=0.
#include <memory>
#include <string>
#include <utility>

#include "core/SystemLog.h"

class MErrorInit;
class ProgramOptions;
class QIcon;
class RotatingLogFile;

class ClientProgram {
public:
    ClientProgram();
    // With the host name given (a host whose name cannot be read gives the empty text).
    explicit ClientProgram(std::string hostName);
    ~ClientProgram();
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    // The exit code: 0.
    int Run();
    int Run(const ProgramOptions& options);
    const std::string& HostName() const { return hostName_; }
    // The program's icon, from the resources compiled into the client: drawn from its SVG at the
    // size and device pixel ratio asked.
    static QIcon Icon();
    // The log file of the user's state folder; empty without a home.
    static std::string LogFileName();
    // Where the system log's lines go in place of syslog(3), for the runs that follow.
    void SetSystemLogSink(SystemLog::Sink sink) { systemLogSink_ = std::move(sink); }

private:
    void OpenLog(const std::string& settingsFile);
    void CloseLog();
    // The line with the date, "[INFO]" and text, as the communication log writes one.
    static std::string LogLine(const std::string& text);

    std::string hostName_;
    std::unique_ptr<MErrorInit> logging_;
    std::unique_ptr<RotatingLogFile> log_;
    SystemLog::Sink systemLogSink_;
    std::unique_ptr<SystemLog> systemLog_;
    std::string logFailure_;
    bool logFailureReported_ = false;
};
