#pragma once
// The program's command line, read before any window exists (no Qt: --help and --version work
// without a display), on the parser the demo server shares (CommandLine: options in full, a value
// after '=' or as the next argument, "--" ending the options). Options: -h/--help, -v/--version,
// --config FILE, --server HOST:PORT[,HOST:PORT...] (ServerAddressList's check). Qt's own options
// (-platform NAME, -style NAME, -reverse, ...; one dash or two, a value after '=' too) are handed
// on to the GUI application in the form it takes (QtArguments: "-platform", "NAME"). Anything else
// (another option, an argument, an option given twice, a missing or malformed value) is a mistake,
// told in one line and a hint at --help. A plain value; Parse fills it once.
#include <ostream>
#include <string>
#include <vector>

#include "core/ServerAddressList.h"

class ProgramOptions {
public:
    // The exit code of a command line that is refused.
    static constexpr int kUsageExitCode = 2;
    // The exit code of a run with no display.
    static constexpr int kNoDisplayExitCode = 1;

    enum class Outcome { Run, Help, Version, Error };

    // Reads the arguments that follow the program's name.
    Outcome Parse(const std::vector<std::string>& arguments);
    // Parse of main's arguments, then what the outcome asks for: the usage or the version on out
    // (exit code 0), or the mistake and "Try 'korvane --help' for more information." on err
    // (kUsageExitCode); --server where an administrator's file fixes the servers is refused in one
    // line naming that file (kUsageExitCode); a run with no display says so on err
    // (kNoDisplayExitCode). -1 when the program runs.
    int Handle(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    Outcome Result() const { return outcome_; }
    // What was wrong, for an Error.
    const std::string& Error() const { return error_; }
    // --config's file (made absolute); empty without the option.
    const std::string& ConfigFile() const { return configFile_; }
    // Whether Qt's -platform option was given.
    bool PlatformGiven() const { return platformGiven_; }
    // --server's addresses in the order given; empty without the option.
    const ServerAddressList& Servers() const { return servers_; }
    // The servers as the settings file's lists: "host1,host2" and "port1,port2".
    std::string HostNameList() const { return servers_.HostNameList(); }
    std::string PortList() const { return servers_.PortList(); }
    // Qt's options as the GUI application takes them, each name with one dash and its value as the
    // next argument, in the order given: what follows the program's name in its argv.
    const std::vector<std::string>& QtArguments() const { return qtArguments_; }

    static std::string Usage();
    // The administrator's file that fixes the servers now ([Config] HostNameList or PortList),
    // empty when none does.
    static std::string ServersFixedBy();

private:
    bool Fail(std::string error);
    bool ReadConfig(const std::string& value);
    bool ReadServers(const std::string& value);

    Outcome outcome_ = Outcome::Run;
    std::string error_;
    std::string configFile_;
    ServerAddressList servers_;
    std::vector<std::string> qtArguments_;
    bool platformGiven_ = false;
};
