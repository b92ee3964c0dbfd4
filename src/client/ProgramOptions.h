#pragma once
// The program's command line, read before any window exists (no Qt: --help and --version work
// without a display). Options: -h/--help, -v/--version, --config FILE, --server
// HOST:PORT[,HOST:PORT...] (each value also after '='). Qt's own options of a GUI program
// (-platform NAME, -style NAME, -reverse, ...; one or two dashes) are left for the GUI application.
// Anything else (another option, an argument, an option given twice, a missing or malformed
// value) is an error. A plain value; Parse fills it once.
#include <ostream>
#include <string>
#include <vector>

class ProgramOptions {
public:
    // The exit code of a command line that is refused.
    static constexpr int kUsageExitCode = 2;
    // The exit code of a run with no display.
    static constexpr int kNoDisplayExitCode = 1;

    enum class Outcome { Run, Help, Version, Error };

    struct Server {
        std::string Host;
        std::string Port;
    };

    // Reads the arguments that follow the program's name.
    Outcome Parse(const std::vector<std::string>& arguments);
    // Parse of main's arguments, then what the outcome asks for: the usage or the version on out
    // (exit code 0), or the error and the usage on err (kUsageExitCode); a run with no display
    // says so on err (kNoDisplayExitCode). -1 when the program runs.
    int Handle(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    Outcome Result() const { return outcome_; }
    // What was wrong, for an Error.
    const std::string& Error() const { return error_; }
    // --config's file (made absolute); empty without the option.
    const std::string& ConfigFile() const { return configFile_; }
    // Whether Qt's -platform option was given.
    bool PlatformGiven() const { return platformGiven_; }
    // --server's addresses in the order given; empty without the option.
    const std::vector<Server>& Servers() const { return servers_; }
    // The servers as the settings file's lists: "host1,host2" and "port1,port2".
    std::string HostNameList() const;
    std::string PortList() const;

    static std::string Usage();
    // "Korvane 1.0.0.0": the product name and file version the about box shows.
    static std::string VersionText();

private:
    bool ReadArguments(const std::vector<std::string>& arguments, bool& help, bool& version);
    bool Fail(std::string error);
    bool ReadConfig(const std::string& value);
    bool ReadServers(const std::string& value);

    Outcome outcome_ = Outcome::Run;
    std::string error_;
    std::string configFile_;
    std::vector<Server> servers_;
    bool platformGiven_ = false;
};
