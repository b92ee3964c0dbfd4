#include "client/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/IniFileLocation.h"
#include "core/VersionInfo.h"

namespace {

// The options of Qt's GUI application, with one dash or two: those that take the next argument as
// their value, and those that stand alone.
constexpr std::array<std::string_view, 12> kQtValueOptions = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
constexpr std::array<std::string_view, 4> kQtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb"};

bool Listed(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the GUI has a display to open its windows on, or a platform named for it.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

bool HostCharacter(char c, bool bracketed) {
    const auto u = static_cast<unsigned char>(c);
    if (bracketed) return std::isxdigit(u) || c == ':' || c == '.';
    return std::isalnum(u) || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool ProgramOptions::Fail(std::string error) {
    error_ = std::move(error);
    outcome_ = Outcome::Error;
    return false;
}

bool ProgramOptions::ReadConfig(const std::string& value) {
    if (!configFile_.empty()) return Fail("option '--config' is given more than once");
    if (value.empty()) return Fail("option '--config' needs a file name");
    std::error_code error;
    if (std::filesystem::is_directory(value, error))
        return Fail("option '--config': '" + value + "' is a directory, not a settings file");
    const std::filesystem::path absolute = std::filesystem::absolute(value, error);
    configFile_ = error ? value : absolute.lexically_normal().string();
    return true;
}

bool ProgramOptions::ReadServers(const std::string& value) {
    if (!servers_.empty()) return Fail("option '--server' is given more than once");
    if (value.empty()) return Fail("option '--server' needs HOST:PORT[,HOST:PORT...]");
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string item = value.substr(start, comma - start);
        start = comma + 1;
        const auto wrong = [&](const std::string& why) {
            return Fail("option '--server': '" + item + "' " + why);
        };
        const bool bracketed = !item.empty() && item.front() == '[';
        const std::size_t colon = bracketed ? item.find("]:") + 1 : item.find(':');
        if (colon == std::string::npos || (bracketed && colon == 0) ||
            (!bracketed && item.find(':', colon + 1) != std::string::npos))
            return wrong("is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)");
        const std::string host = bracketed ? item.substr(1, colon - 2) : item.substr(0, colon);
        const std::string port = item.substr(colon + 1);
        if (host.empty()) return wrong("has no host name");
        if (!std::all_of(host.begin(), host.end(), [&](char c) { return HostCharacter(c, bracketed); }))
            return wrong(bracketed ? "is no IPv6 address"
                                   : "has a host name with characters other than letters, digits, '-', "
                                     "'.' and '_'");
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 ||
            number > 65535)
            return wrong("has no port from 1 to 65535");
        servers_.push_back({host, std::to_string(number)});
    }
    return true;
}

ProgramOptions::Outcome ProgramOptions::Parse(const std::vector<std::string>& arguments) {
    bool help = false;
    bool version = false;
    if (!ReadArguments(arguments, help, version)) return outcome_;
    outcome_ = help ? Outcome::Help : version ? Outcome::Version : Outcome::Run;
    return outcome_;
}

bool ProgramOptions::ReadArguments(const std::vector<std::string>& arguments, bool& help, bool& version) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The option's value: after '=', else the next argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::string text;
        const auto value = [&] {
            if (equals != std::string::npos) {
                text = argument.substr(equals + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            text = arguments[++i];
            return true;
        };
        if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "-v" || argument == "--version") {
            version = true;
        } else if (name == "--config") {
            if (!value()) return Fail("option '--config' needs a file name");
            if (!ReadConfig(text)) return false;
        } else if (name == "--server") {
            if (!value()) return Fail("option '--server' needs HOST:PORT[,HOST:PORT...]");
            if (!ReadServers(text)) return false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            const std::string_view qt = std::string_view(name).substr(name.compare(0, 2, "--") == 0 ? 2 : 1);
            if (Listed(qt, kQtFlagOptions) && equals == std::string::npos) continue;
            if (!Listed(qt, kQtValueOptions)) return Fail("unknown option '" + argument + "'");
            platformGiven_ = platformGiven_ || qt == "platform";
            if (equals == std::string::npos && !value())
                return Fail("option '" + argument + "' needs a value");
        } else {
            return Fail("unexpected argument '" + argument + "'");
        }
    }
    return true;
}

int ProgramOptions::Handle(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    switch (Parse(arguments)) {
        case Outcome::Help:
            out << Usage();
            return 0;
        case Outcome::Version:
            out << VersionText() << '\n';
            return 0;
        case Outcome::Error:
            err << "korvane: " << error_ << "\n\n" << Usage();
            return kUsageExitCode;
        case Outcome::Run:
            break;
    }
    if (!platformGiven_ && !HasDisplay()) {
        err << "korvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
               "Korvane opens its windows in a desktop session; start it there (or name Qt's platform\n"
               "with -platform NAME).\n";
        return kNoDisplayExitCode;
    }
    return -1;
}

std::string ProgramOptions::HostNameList() const {
    std::string list;
    for (const Server& server : servers_) list += (list.empty() ? "" : ",") + server.Host;
    return list;
}

std::string ProgramOptions::PortList() const {
    std::string list;
    for (const Server& server : servers_) list += (list.empty() ? "" : ",") + server.Port;
    return list;
}

std::string ProgramOptions::VersionText() {
    VersionInfo version(GetExecutableDirectory() + "korvane");
    return version.GetProductName() + " " + version.GetFileVersion();
}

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
           "Qt's own options (-platform NAME, -style NAME, ...) are passed to Qt.\n"
           "\n"
           "Without --config the settings file is Korvane.ini beside the program, else in the\n"
           "directory that ~/.config/KelpTools/Korvane.reg names, else\n"
           "$XDG_CONFIG_HOME/korvane/Korvane.ini (~/.config/korvane/Korvane.ini).\n"
           "The log is $XDG_STATE_HOME/korvane/korvane.log (~/.local/state/korvane/).\n"
           "\n"
           "Exit status: 0 when the program ends normally, 1 without a display, 2 for a wrong\n"
           "command line.\n";
}
