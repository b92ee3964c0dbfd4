#pragma once
// The server program's command line, on the client's parser (CommandLine: options in full, a value
// after '=' or as the next argument, "--" ending the options): -h/--help, -v/--version, --port N,
// --heartbeat MS, --accounts N, --lax, --login-first, --client-settings DIR, --config-home DIR2 and
// --servers HOST:PORT[,HOST:PORT...] (the client's check of --server). Anything else (an unknown
// option or an argument, an option without its value, a number that is not one or out of its
// range, --config-home or --servers without --client-settings, --servers with no valid address) is
// refused, so that a mistyped command never starts a server on a port the user did not ask for. A
// plain value; Parse fills it once.
#include <string>
#include <vector>

#include "testserver/ClientSettings.h"
#include "testserver/TestServer.h"

namespace testserver {

class ServerCommandLine {
public:
    // The exit code of a command line that is refused.
    static constexpr int kUsageExitCode = 2;

    enum class Outcome {
        Serve,          // serve (and write the client's settings for the port when asked)
        WriteSettings,  // write the client's settings for the servers given, and exit
        Help,
        Version,  // print the version, as the client's --version does, and exit
        Error,
    };

    // Reads the arguments that follow the program's name.
    Outcome Parse(const std::vector<std::string>& arguments);

    const std::string& Error() const { return error_; }
    const TestServer::Options& Options() const { return options_; }
    const std::string& SettingsDirectory() const { return settingsDirectory_; }
    // --config-home's directory, else DIR/config of --client-settings.
    std::string ConfigHome() const;
    const std::vector<ServerAddress>& Servers() const { return servers_; }

    // The usage, naming the program as it was called.
    static std::string Usage(const std::string& program);

private:
    Outcome Fail(std::string error);

    TestServer::Options options_;
    std::string settingsDirectory_;
    std::string configHome_;
    std::vector<ServerAddress> servers_;
    std::string error_;
};

}  // namespace testserver
