#include "testserver/ServerCommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace testserver {

namespace {

// A whole decimal number from low to high, all of the text; false for anything else.
bool ReadCount(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

ServerCommandLine::Outcome ServerCommandLine::Fail(std::string error) {
    error_ = std::move(error);
    return Outcome::Error;
}

std::string ServerCommandLine::ConfigHome() const {
    if (!configHome_.empty() || settingsDirectory_.empty()) return configHome_;
    return settingsDirectory_ + "/config";
}

ServerCommandLine::Outcome ServerCommandLine::Parse(const std::vector<std::string>& arguments) {
    bool help = false;
    std::string servers;
    bool serversGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--lax" || argument == "--login-first") {
            options_.lax = argument == "--lax";
            continue;
        }
        // The option's value: after '=', else the next argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name != "--port" && name != "--heartbeat" && name != "--accounts" &&
            name != "--client-settings" && name != "--config-home" && name != "--servers") {
            if (!argument.empty() && argument[0] == '-') return Fail("unknown option '" + argument + "'");
            return Fail("unexpected argument '" + argument + "'");
        }
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return Fail("option '" + name + "' needs a value");
        uint64_t number = 0;
        if (name == "--port") {
            if (!ReadCount(value, 0, std::numeric_limits<uint16_t>::max(), number))
                return Fail("option '--port': '" + value + "' is no port from 0 (a free one) to 65535");
            options_.port = uint16_t(number);
        } else if (name == "--heartbeat") {
            if (!ReadCount(value, 1, std::numeric_limits<int32_t>::max(), number))
                return Fail("option '--heartbeat': '" + value + "' is no number of milliseconds from 1");
            options_.heartbeatInterval = std::chrono::milliseconds(number);
        } else if (name == "--accounts") {
            if (!ReadCount(value, 0, TestServer::kMostGeneratedAccounts, number))
                return Fail("option '--accounts': '" + value + "' is no number of accounts from 0 to " +
                            std::to_string(TestServer::kMostGeneratedAccounts));
            options_.generatedAccounts = std::size_t(number);
        } else if (value.empty()) {
            return Fail("option '" + name + "' needs a value");
        } else if (name == "--client-settings") {
            settingsDirectory_ = value;
        } else if (name == "--config-home") {
            configHome_ = value;
        } else {
            servers = value;
            serversGiven = true;
        }
    }
    if (help) return Outcome::Help;
    if (settingsDirectory_.empty()) {
        if (!configHome_.empty()) return Fail("option '--config-home' needs '--client-settings'");
        if (serversGiven) return Fail("option '--servers' needs '--client-settings'");
    }
    if (!serversGiven) return Outcome::Serve;
    if (!ParseServerAddresses(servers, servers_))
        return Fail("option '--servers': '" + servers + "' is not HOST:PORT[,HOST:PORT...]");
    return Outcome::WriteSettings;
}

std::string ServerCommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "A reporting server on 127.0.0.1 with demo data, for trying Korvane on one machine.\n"
           "It prints the port it listens on and serves until interrupted.\n"
           "\n"
           "Options:\n"
           "  -h, --help               show this help and exit\n"
           "      --port N             listen on port N (default 0: a free port)\n"
           "      --heartbeat MS       milliseconds between heartbeats (default 1000)\n"
           "      --accounts N         serve a generated data set of N accounts (at most\n"
           "                           10000000) with one position each instead of the demo\n"
           "                           data; it is made while the server listens\n"
           "      --lax                serve a connection that has not logged in as any other\n"
           "                           (for tests)\n"
           "      --client-settings DIR\n"
           "                           also write the client's settings for the port into\n"
           "                           DIR/Korvane.ini, and the registry stand-in naming DIR\n"
           "                           into DIR2/KelpTools (--config-home DIR2, default\n"
           "                           DIR/config)\n"
           "      --servers HOST:PORT[,HOST:PORT...]\n"
           "                           with --client-settings: write the settings for these\n"
           "                           servers instead, and exit without serving\n"
           "\n"
           "Demo users: part, psup, jek, jsup; password: secret; encryption key: " +
           std::string(kDemoEncryptionKey) +
           ".\n"
           "Exit status: 0 when interrupted or after writing the settings, 1 when the port\n"
           "cannot be bound or the settings cannot be written, 2 for a wrong command line.\n";
}

}  // namespace testserver
