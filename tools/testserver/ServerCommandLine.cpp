/*
 * Turns the argument list into an Outcome that tells the caller what to do, with the details kept
 * in members. Parse works in two stages: a loop over the given options checks and stores each
 * value, then the combination of options is judged as a whole. Every failure goes through Fail,
 * which keeps the message for the caller. Options stored before a failure stay stored, so the
 * members are a complete result only when the outcome is not an error.
 */
#include "testserver/ServerCommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

#include "core/CommandLine.h"

namespace testserver {

namespace {

// A whole decimal number from low to high, all of the text; false for anything else.
bool ReadCount(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
    // from_chars takes no leading space or plus sign, and no minus for an unsigned type, so " 5",
    // "+5" and "-1" fail. "12x" parses as 12 but stops before the end, and a number too big for 64
    // bits sets error. A number outside low to high is still stored in value, so callers may use
    // it only after true.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

// Returns the outcome as well as storing the message, so that Parse can report and leave in one
// statement.
ServerCommandLine::Outcome ServerCommandLine::Fail(std::string error) {
    error_ = std::move(error);
    return Outcome::Error;
}

// A directory given explicitly wins. Otherwise it follows from the settings directory, "demo"
// giving "demo/config", and it stays empty when neither was given.
std::string ServerCommandLine::ConfigHome() const {
    if (!configHome_.empty() || settingsDirectory_.empty()) return configHome_;
    return settingsDirectory_ + "/config";
}

ServerCommandLine::Outcome ServerCommandLine::Parse(const std::vector<std::string>& arguments) {
    // Each name here needs its own branch in the loop below, because the last else takes whatever
    // is left as --servers.
    CommandLine commandLine({
        {"help", 'h'},
        {"version", 'v'},
        {"lax"},
        {"login-first"},
        {"port", 0, true},
        {"heartbeat", 0, true},
        {"accounts", 0, true},
        {"client-settings", 0, true},
        {"config-home", 0, true},
        {"servers", 0, true},
    });
    if (!commandLine.Parse(arguments)) return Fail(commandLine.Error());
    if (!commandLine.Operands().empty())
        return Fail("unexpected argument '" + commandLine.Operands().front() + "'");
    // Only noted in the loop and acted on after it, so a bad value is still an error beside
    // --help: "--help --port x" fails.
    bool help = false;
    bool version = false;
    std::string servers;
    bool serversGiven = false;
    for (const CommandLine::Given& given : commandLine.Options()) {
        const std::string& name = given.Name;
        const std::string& value = given.Value;
        uint64_t number = 0;
        if (name == "help") {
            help = true;
        } else if (name == "version") {
            version = true;
        } else if (name == "lax" || name == "login-first") {
            // Both names set the same flag, so of the two the one that comes later in Options()
            // decides.
            options_.lax = name == "lax";
        } else if (name == "port") {
            if (!ReadCount(value, 0, std::numeric_limits<uint16_t>::max(), number))
                return Fail("option '--port': '" + value + "' is no port from 0 (a free one) to 65535");
            // The range check above makes this narrowing lossless; 0 passes and asks for a free
            // port.
            options_.port = uint16_t(number);
        } else if (name == "heartbeat") {
            if (!ReadCount(value, 1, std::numeric_limits<int32_t>::max(), number))
                return Fail("option '--heartbeat': '" + value + "' is no number of milliseconds from 1");
            options_.heartbeatInterval = std::chrono::milliseconds(number);
        } else if (name == "accounts") {
            if (!ReadCount(value, 0, TestServer::kMostGeneratedAccounts, number))
                return Fail("option '--accounts': '" + value + "' is no number of accounts from 0 to " +
                            std::to_string(TestServer::kMostGeneratedAccounts));
            options_.generatedAccounts = std::size_t(number);
        } else if (value.empty()) {
            // Placed after the flags, which take no value, and after the numbers, where ReadCount
            // already refuses empty text. It therefore guards just the text options below.
            return Fail("option '" + given.As + "' needs a value");
        } else if (name == "client-settings") {
            settingsDirectory_ = value;
        } else if (name == "config-home") {
            configHome_ = value;
        } else {
            servers = value;
            serversGiven = true;
        }
    }
    // Help goes before version when both are given, and both go before the checks of combinations,
    // so "--help --servers a:1" shows the help.
    if (help) return Outcome::Help;
    if (version) return Outcome::Version;
    // Checked after the loop so that the order of the options does not matter: --config-home may
    // come before --client-settings.
    if (settingsDirectory_.empty()) {
        if (!configHome_.empty()) return Fail("option '--config-home' needs '--client-settings'");
        if (serversGiven) return Fail("option '--servers' needs '--client-settings'");
    }
    // Also the outcome for --client-settings without --servers; settingsDirectory_ then stays set
    // beside Serve.
    if (!serversGiven) return Outcome::Serve;
    std::string error;
    if (!ParseServerAddresses(servers, servers_, error)) return Fail("option '--servers': " + error);
    return Outcome::WriteSettings;
}

// The key comes from its constant, but the account limit and the defaults are written out in the
// text and have to be changed by hand along with the code.
std::string ServerCommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "A reporting server on 127.0.0.1 with demo data, for trying Korvane on one machine.\n"
           "It prints the port it listens on, then \"ready: N accounts, M positions\" once its\n"
           "data set is complete, and serves until interrupted.\n"
           "\n"
           "Options:\n"
           "  -h, --help               show this help and exit\n"
           "  -v, --version            show the version and exit\n"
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
           "      --                   end the options\n"
           "\n"
           "Demo users: part, psup, jek, jsup; password: secret; encryption key: " +
           std::string(kDemoEncryptionKey) +
           ".\n"
           "Exit status: 0 when interrupted or after writing the settings, 1 when the port\n"
           "cannot be bound or the settings cannot be written, 2 for a wrong command line.\n";
}

}  // namespace testserver
