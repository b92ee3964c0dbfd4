#pragma once
// What support needs to know of the running program, in the program's code page: its version,
// Qt's, the platform, the settings files in use and the log file. The log's start line names the
// platform and the administrator's files as here; About's "Copy Version Info" gives the whole
// report. Plain functions of the moment's state (the GUI application must exist for Platform).
#include <string>

class VersionReport {
public:
    // Qt's platform plugin, the system, its kernel and the processor:
    // "xcb, Debian GNU/Linux 12 (bookworm), linux 6.1.0-28-amd64, x86_64".
    static std::string Platform();
    // The administrator's settings files found, separated by ", "; "none" when there is none.
    static std::string AdministratorsFiles();
    // One line each, each ending in a line feed: the version ("Korvane 1.0.0.0"), "Qt 6.4.2",
    // "Platform: ...", "Settings file: FILE", "Administrator's settings: FILES", "Log file: FILE"
    // (a file that cannot be known, for want of a home, as "(none)").
    static std::string Text(const std::string& settingsFile);
};
