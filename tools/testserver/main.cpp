// korvane-test-server (installed as korvane-demo-server) [--port N] [--heartbeat MS] [--accounts N]
// [--lax]: serves the demo users on 127.0.0.1 until interrupted, prints the port it listens on, and
// once its data set is complete "ready: N accounts, M positions".
// --accounts replaces the demo data set by a generated one of N accounts with one position each. A
// connection that has not logged in is closed by any message but the user connection (TC); --lax
// serves it as any other instead. --login-first, the default, is still taken.
// --client-settings DIR [--config-home DIR2]: also writes the client's settings for the port it
// listens on into DIR, and the registry stand-in naming DIR into DIR2 (default DIR/config).
// With --servers HOST:PORT[,HOST:PORT...] it writes the settings for those servers and exits
// without serving. --help prints the usage, --version the version as the client's --version does;
// a wrong command line prints what is wrong and a hint at --help, and exits with 2
// (ServerCommandLine).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/CommandLine.h"
#include "core/VersionInfo.h"
#include "testserver/ClientSettings.h"
#include "testserver/ServerCommandLine.h"
#include "testserver/TestServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    using testserver::ServerCommandLine;
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
    ServerCommandLine commandLine;
    const ServerCommandLine::Outcome outcome =
        commandLine.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (outcome == ServerCommandLine::Outcome::Help) {
        std::fputs(ServerCommandLine::Usage(program).c_str(), stdout);
        return 0;
    }
    if (outcome == ServerCommandLine::Outcome::Version) {
        std::printf("%s\n", VersionInfo::ProgramVersionText().c_str());
        return 0;
    }
    if (outcome == ServerCommandLine::Outcome::Error) {
        std::fputs(CommandLine::Refusal(program, commandLine.Error()).c_str(), stderr);
        return ServerCommandLine::kUsageExitCode;
    }
    const std::string& settingsDirectory = commandLine.SettingsDirectory();
    const std::string configHome = commandLine.ConfigHome();
    std::string error;
    if (outcome == ServerCommandLine::Outcome::WriteSettings) {
        if (!testserver::WriteClientSettings(settingsDirectory, configHome, commandLine.Servers(), false,
                                             error)) {
            std::fprintf(stderr, "cannot write the client settings: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // A generated data set is made while the server already listens: a large one takes a while.
    testserver::TestServer::Options options = commandLine.Options();
    options.generateWhileServing = true;
    testserver::TestServer server(options);
    server.AddDemoUsers();
    if (!server.Start()) {
        std::fprintf(stderr, "cannot listen on port %u\n", unsigned(options.port));
        return 1;
    }
    if (!settingsDirectory.empty() &&
        !testserver::WriteClientSettings(settingsDirectory, configHome,
                                         {{"127.0.0.1", std::to_string(server.GetPort())}}, true, error)) {
        std::fprintf(stderr, "cannot write the client settings: %s\n", error.c_str());
        server.Stop();
        return 1;
    }
    std::printf("%u\n", unsigned(server.GetPort()));
    if (options.generatedAccounts > 0)
        std::printf("generating %zu accounts... (a login's load waits for them)\n",
                    options.generatedAccounts);
    std::printf("demo users: part, psup, jek, jsup; password: secret\n");
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    for (bool ready = false; !stopRequested; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        if (ready) continue;
        // Once the data set is complete (a generated one may take a while), it says so.
        const std::optional<testserver::TestServer::DataSetSize> size = server.GetReadyDataSet();
        if (!size) continue;
        std::printf("ready: %zu accounts, %zu positions\n", size->accounts, size->positions);
        std::fflush(stdout);
        ready = true;
    }
    server.Stop();
    return 0;
}
