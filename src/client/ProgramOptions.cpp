/*
 * Turns the command line into an outcome and the settings that go with it, then acts on that
 * outcome. The shared parser splits the arguments by the option table built here; the client's own
 * options are checked and stored, and Qt's are rewritten for the GUI application. The first
 * mistake sets the error text and the Error outcome, and parsing stops there. Handle runs the
 * parse first, then the checks that depend on the machine, and gives either an exit code or the
 * sign to go on.
 */
#include "client/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/BaseIniFile.h"
#include "core/CommandLine.h"
#include "core/IniFileLocation.h"
#include "core/VersionInfo.h"

namespace {

// The options of Qt's GUI application, with one dash or two: those that take the next argument as
// their value, and those that stand alone.
constexpr std::array<std::string_view, 12> kQtValueOptions = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
// A new Qt option goes into the list that fits it: the choice decides whether the parser expects a
// value and whether Parse hands one on.
constexpr std::array<std::string_view, 4> kQtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb"};

// The last true is set for Qt's options only, which keeps them apart from the client's own four.
// An option added here also needs a branch in Parse and a line in Usage.
std::vector<CommandLine::Option> ClientOptions() {
    std::vector<CommandLine::Option> options = {
        {"help", 'h'},
        {"version", 'v'},
        {"config", 0, true, "a file name"},
        {"server", 0, true, "HOST:PORT[,HOST:PORT...]"},
    };
    for (std::string_view name : kQtValueOptions)
        options.push_back({std::string(name), 0, true, "a value", true});
    for (std::string_view name : kQtFlagOptions) options.push_back({std::string(name), 0, false, "", true});
    return options;
}

bool IsQtOption(const std::string& name) {
    return std::find(kQtValueOptions.begin(), kQtValueOptions.end(), name) != kQtValueOptions.end() ||
           std::find(kQtFlagOptions.begin(), kQtFlagOptions.end(), name) != kQtFlagOptions.end();
}

// Whether the GUI has a display to open its windows on, or a platform named for it.
bool HasDisplay() {
    // One variable with a text in it is enough; a variable set to nothing counts as not set. This
    // looks only at the environment and does not try to open the display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

// Returns false so that a check can record its mistake and fail in one statement; Parse then
// returns the outcome set here.
bool ProgramOptions::Fail(std::string error) {
    error_ = std::move(error);
    outcome_ = Outcome::Error;
    return false;
}

// A stored file name is also the mark that the option was given, so an empty value has to be
// refused: stored, it would let a second --config pass unnoticed.
bool ProgramOptions::ReadConfig(const std::string& value) {
    if (!configFile_.empty()) return Fail("option '--config' is given more than once");
    if (value.empty()) return Fail("option '--config' needs a file name");
    std::error_code error;
    // With an error code, is_directory answers false instead of throwing when the path does not
    // exist, so a settings file that is not there yet is accepted.
    if (std::filesystem::is_directory(value, error))
        return Fail("option '--config': '" + value + "' is a directory, not a settings file");
    // Made absolute now, so that a later change of working directory does not move it. Started in
    // /home/u/x, "../k.ini" becomes "/home/u/k.ini"; the dots are resolved in the text alone. If
    // the path cannot be made absolute, it is kept as typed.
    const std::filesystem::path absolute = std::filesystem::absolute(value, error);
    configFile_ = error ? value : absolute.lexically_normal().string();
    return true;
}

bool ProgramOptions::ReadServers(const std::string& value) {
    // As with --config, a list that is not empty shows that the option came before.
    if (!servers_.Empty()) return Fail("option '--server' is given more than once");
    if (value.empty()) return Fail("option '--server' needs HOST:PORT[,HOST:PORT...]");
    std::string error;
    if (!servers_.Parse(value, error)) return Fail("option '--server': " + error);
    return true;
}

ProgramOptions::Outcome ProgramOptions::Parse(const std::vector<std::string>& arguments) {
    CommandLine commandLine(ClientOptions());
    if (!commandLine.Parse(arguments)) {
        Fail(commandLine.Error());
        return outcome_;
    }
    bool help = false;
    bool version = false;
    // Help and version are only noted here, not acted on, so a mistake elsewhere on the line still
    // wins: "--help --config=" ends as an Error.
    for (const CommandLine::Given& given : commandLine.Options()) {
        if (given.Name == "help") {
            help = true;
        } else if (given.Name == "version") {
            version = true;
        } else if (given.Name == "config") {
            if (!ReadConfig(given.Value)) return outcome_;
        } else if (given.Name == "server") {
            if (!ReadServers(given.Value)) return outcome_;
        } else if (IsQtOption(given.Name)) {
            platformGiven_ = platformGiven_ || given.Name == "platform";
            // Whatever way it was written, the option goes on with one dash and its value as a
            // separate argument: "--style=fusion" becomes "-style", "fusion".
            qtArguments_.push_back("-" + given.Name);
            if (std::find(kQtValueOptions.begin(), kQtValueOptions.end(), given.Name) !=
                kQtValueOptions.end())
                qtArguments_.push_back(given.Value);
        }
    }
    // Looked at after the options, so a mistake in an option is told first; of several stray
    // arguments only the first is named.
    if (!commandLine.Operands().empty()) {
        Fail("unexpected argument '" + commandLine.Operands().front() + "'");
        return outcome_;
    }
    // Help wins over version when both are given, in either order.
    outcome_ = help ? Outcome::Help : version ? Outcome::Version : Outcome::Run;
    return outcome_;
}

// The outcome is settled before the servers and the display are looked at, so help and version
// work on a machine without a display. The results 0, 1 and 2 are exit codes for main; -1 lies
// outside them and means carry on.
int ProgramOptions::Handle(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    switch (Parse(arguments)) {
        case Outcome::Help:
            out << Usage();
            return 0;
        case Outcome::Version:
            out << VersionInfo::ProgramVersionText() << '\n';
            return 0;
        case Outcome::Error:
            err << CommandLine::Refusal("korvane", error_);
            return kUsageExitCode;
        case Outcome::Run:
            break;
    }
    // The administrator's files are searched only when --server was given; without it there is
    // nothing to refuse.
    if (const std::string fixedBy = servers_.Empty() ? std::string() : ServersFixedBy(); !fixedBy.empty()) {
        err << "korvane: the servers are set by the administrator in " << fixedBy << '\n';
        return kUsageExitCode;
    }
    // A -platform option skips the display test, since the platform named may need no display:
    // "-platform offscreen" runs without one.
    if (!platformGiven_ && !HasDisplay()) {
        err << "korvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
               "Korvane opens its windows in a desktop session; start it there (or name Qt's platform\n"
               "with -platform NAME).\n";
        return kNoDisplayExitCode;
    }
    return -1;
}

// Either list being fixed is enough, because --server supplies hosts and ports together. The host
// list is asked first, so its file is the one named when both are fixed.
std::string ProgramOptions::ServersFixedBy() {
    const std::vector<std::string> files = LocateDefaultIniFiles(kSettingsFileName);
    const std::string hosts = BaseIniFile::FixedBy(files, "Config", "HostNameList");
    return hosts.empty() ? BaseIniFile::FixedBy(files, "Config", "PortList") : hosts;
}

// The exit statuses in the text repeat kNoDisplayExitCode and kUsageExitCode by hand and must be
// changed along with them.
std::string ProgramOptions::Usage() {
    return "Usage: korvane [OPTION]...\n"
           "Position reporting client for an exchange's reporting server.\n"
           "\n"
           "Options:\n"
           "  -h, --help              show this help and exit\n"
           "  -v, --version           show the version and exit\n"
           "      --config FILE       use FILE as the settings file of this run\n"
           "      --server HOST:PORT[,HOST:PORT...]\n"
           "                          connect to these reporting servers (an IPv6 address in\n"
           "                          brackets); they are also kept in the settings file as\n"
           "                          HostNameList and PortList for the next start\n"
           "      --                  end the options\n"
           "A value may also follow its option after '=' (--config=FILE). Qt's own options\n"
           "(-platform NAME, -style NAME, ...) are passed to Qt.\n"
           "\n"
           "Without --config the settings file is Korvane.ini beside the program, else in the\n"
           "directory that ~/.config/KelpTools/Korvane.reg names, else\n"
           "$XDG_CONFIG_HOME/korvane/Korvane.ini (~/.config/korvane/Korvane.ini). A value it\n"
           "lacks is read from the administrator's $XDG_CONFIG_DIRS/korvane/Korvane.ini\n"
           "(/etc/xdg/korvane/Korvane.ini).\n"
           "The log is $XDG_STATE_HOME/korvane/korvane.log (~/.local/state/korvane/).\n"
           "\n"
           "Exit status: 0 when the program ends normally, 1 without a display, 2 for a wrong\n"
           "command line.\n";
}
