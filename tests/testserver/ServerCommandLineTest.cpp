// The server program's command line: what it serves, writes or refuses. A wrong command line never
// serves: a mistyped option would otherwise start a server on a port nobody asked for.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "support/TestWaits.h"
#include "testserver/ServerCommandLine.h"

using testserver::ServerCommandLine;

namespace {

// One row of the refusal table: the arguments as typed after the program's name, and the exact
// text that Error() must give. The text is compared whole, so rewording a message in the parser
// means changing its row here.
struct RefusedCommandLine {
    std::vector<std::string> arguments;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCommandLine. Brackets keep empty arguments and spaces visible: {"--port", "70 01"} prints
// as [--port][70 01].
void PrintTo(const RefusedCommandLine& line, std::ostream* out) {
    for (const std::string& argument : line.arguments) *out << '[' << argument << ']';
}

class ServerCommandLineRefusal : public ::testing::TestWithParam<RefusedCommandLine> {};

// What the server program did with a command line: its output (standard output and error
// together) and exit code, or that it began to serve (it printed the demo users, or the text
// waited for), in which case it was stopped.
struct ServerProgramRun {
    std::string output;
    // Stays -1 unless the program ended by itself with an exit code: also when the pipe or the
    // start failed, or when a signal ended it.
    int exitCode = -1;
    bool served = false;
};

// Starts the program with its output on a pipe and reads until servedText appears, the output ends
// or the test's time for waits is out. A caller tells these apart by served and exitCode; after a
// failed start or a wait that ran out, served is false.
ServerProgramRun RunServerProgram(const std::vector<std::string>& arguments,
                                  const std::string& servedText = "demo users:") {
    ServerProgramRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so a test sees everything printed, in the order written, but
    // not on which stream.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // posix_spawn searches no PATH, so KORVANE_TEST_SERVER has to be a path to the program; it is
    // also the program's argv[0].
    std::vector<std::string> words{KORVANE_TEST_SERVER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or grow from here until
    // the program is started.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // Returns an error number instead of setting errno. The child gets the test's own environment,
    // and with it any folders that the test program has set there.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next, before the reading starts: while it is open, read()
    // could never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    // Fixed once, before the loop, so that a program that keeps printing cannot stretch the wait.
    const auto end = TestWaitsEnd();
    bool exited = false;  // its output ended
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The check of left comes before poll, which takes a negative timeout as no limit at all.
        // The cast to int is in range: the wait is at most 200 seconds, 200000 milliseconds.
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        // 0 means that every write end is closed, as when the program has ended; a read error is
        // taken the same way, and no SIGTERM is sent then.
        if (count <= 0) {
            exited = true;
            break;
        }
        run.output.append(buffer, std::size_t(count));
        // Searched in all the output so far, not in the last piece, because the text may be split
        // between two reads.
        if (run.output.find(servedText) != std::string::npos) {
            run.served = true;
            break;
        }
    }
    ::close(pipeEnds[0]);
    // A program that serves, or still runs when the wait ended without the text, is stopped.
    if (!exited) ::kill(child, SIGTERM);
    int status = 0;
    // Collects the child on every path, so that no zombie is left. A child ended by SIGTERM itself
    // has no exit code and leaves -1.
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace

TEST(ServerCommandLineTest, NoArgumentsServeTheDemoDataOnAFreePort) {
    ServerCommandLine line;
    ASSERT_EQ(line.Parse({}), ServerCommandLine::Outcome::Serve);
    EXPECT_EQ(line.Options().port, 0);
    EXPECT_EQ(line.Options().heartbeatInterval, std::chrono::milliseconds(1000));
    EXPECT_EQ(line.Options().generatedAccounts, 0u);
    EXPECT_FALSE(line.Options().lax);
    EXPECT_EQ(line.SettingsDirectory(), "");
    EXPECT_EQ(line.ConfigHome(), "");
}

TEST(ServerCommandLineTest, EachOptionTakesItsValueNextOrAfterAnEqualsSign) {
    ServerCommandLine line;
    ASSERT_EQ(line.Parse({"--port", "7001", "--heartbeat=250", "--accounts", "200000", "--lax",
                          "--client-settings", "demo"}),
              ServerCommandLine::Outcome::Serve);
    EXPECT_EQ(line.Options().port, 7001);
    EXPECT_EQ(line.Options().heartbeatInterval, std::chrono::milliseconds(250));
    EXPECT_EQ(line.Options().generatedAccounts, 200000u);
    EXPECT_TRUE(line.Options().lax);
    // Without --config-home, the configuration home is the folder "config" inside the settings
    // directory; the second command line below gives one, which is taken as it stands.
    EXPECT_EQ(line.SettingsDirectory(), "demo");
    EXPECT_EQ(line.ConfigHome(), "demo/config");

    ServerCommandLine other;
    // --login-first takes back the --lax before it, 65535 is the highest port accepted, and a
    // closing "--" with nothing after it is no mistake.
    ASSERT_EQ(other.Parse({"--lax", "--login-first", "--port=65535", "--client-settings=demo",
                           "--config-home", "home", "--"}),
              ServerCommandLine::Outcome::Serve);
    EXPECT_FALSE(other.Options().lax);
    EXPECT_EQ(other.Options().port, 65535);
    EXPECT_EQ(other.ConfigHome(), "home");
}

TEST(ServerCommandLineTest, ServersWithTheSettingsDirectoryAreWrittenWithoutServing) {
    ServerCommandLine line;
    ASSERT_EQ(line.Parse({"--client-settings", "site", "--servers", "reporting1:7001,10.0.0.2:7002"}),
              ServerCommandLine::Outcome::WriteSettings);
    // An assertion, not an expectation, because the lines below index both entries. The ports here
    // stay text, unlike the number in Options().port.
    ASSERT_EQ(line.Servers().size(), 2u);
    EXPECT_EQ(line.Servers()[0].host, "reporting1");
    EXPECT_EQ(line.Servers()[0].port, "7001");
    EXPECT_EQ(line.Servers()[1].host, "10.0.0.2");
    EXPECT_EQ(line.Servers()[1].port, "7002");
}

TEST(ServerCommandLineTest, HelpIsAskedWhateverElseIsGiven) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--port", "7001", "--help"}}) {
        ServerCommandLine line;
        EXPECT_EQ(line.Parse(arguments), ServerCommandLine::Outcome::Help);
    }
    const std::string usage = ServerCommandLine::Usage("korvane-demo-server");
    // rfind from position 0 finds the text only at the very start, so this checks the first line.
    EXPECT_EQ(usage.rfind("Usage: korvane-demo-server [OPTION]...\n", 0), 0u);
    for (const char* option :
         {"--help", "--version", "--port N", "--heartbeat MS", "--accounts N", "--lax",
          "--client-settings DIR", "--servers HOST:PORT[,HOST:PORT...]", "0123456789abcdef"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The program as a user types it: the help, and a mistake, each answered without serving.
TEST(ServerCommandLineTest, TheProgramAnswersHelpAndAMistakeWithoutServing) {
    const ServerProgramRun help = RunServerProgram({"--help"});
    EXPECT_FALSE(help.served) << help.output;
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("Usage: korvane-test-server [OPTION]...\n", 0), 0u) << help.output;

    // The value has a capital letter O where a zero belongs.
    const ServerProgramRun wrong = RunServerProgram({"--port", "7O01"});
    EXPECT_FALSE(wrong.served) << wrong.output;
    EXPECT_EQ(wrong.exitCode, ServerCommandLine::kUsageExitCode);
    EXPECT_EQ(wrong.output,
              "korvane-test-server: option '--port': '7O01' is no port from 0 (a free one) to 65535\n"
              "Try 'korvane-test-server --help' for more information.\n");
}

// The version, as the client says its own (korvane --version), whatever else is given but the help;
// without serving.
TEST(ServerCommandLineTest, TheProgramAnswersItsVersionAsTheClientDoes) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"-v"}, {"--port", "7001", "--version"}}) {
        SCOPED_TRACE(arguments.front());
        const ServerProgramRun run = RunServerProgram(arguments);
        EXPECT_FALSE(run.served) << run.output;
        EXPECT_EQ(run.exitCode, 0);
        // The literals are joined at compile time, so KORVANE_VERSION must be a string literal.
        // Comparing the whole output also shows that nothing else was printed.
        EXPECT_EQ(run.output, "Korvane " KORVANE_VERSION "\n");
    }
    ServerCommandLine line;
    // Help wins even when --version comes first.
    EXPECT_EQ(line.Parse({"--version", "--help"}), ServerCommandLine::Outcome::Help);
}

// The largest data set the program takes: it says that it makes it and listens at once, serving
// while the data set grows.
TEST(ServerCommandLineTest, TheProgramListensWhileItGeneratesItsDataSet) {
    const ServerProgramRun run = RunServerProgram({"--accounts", "10000000"});
    EXPECT_TRUE(run.served) << run.output;
    // Reading stops once "demo users:" has come, so the line about generating has to be printed
    // ahead of it or arrive in the same read.
    EXPECT_NE(run.output.find("\ngenerating 10000000 accounts..."), std::string::npos) << run.output;
}

// Once its data set is complete, the program says so with its size: the demo data set at once, a
// generated one after its last part.
TEST(ServerCommandLineTest, TheProgramSaysWhenItsDataSetIsReady) {
    // Waits for the end of the "ready" line; with the default text the program could be stopped
    // before printing it.
    const ServerProgramRun demo = RunServerProgram({}, " positions\n");
    EXPECT_TRUE(demo.served) << demo.output;
    EXPECT_NE(demo.output.find(
                  "\ndemo users: part, psup, jek, jsup; password: secret\nready: 5 accounts, 2 positions\n"),
              std::string::npos)
        << demo.output;

    const ServerProgramRun generated = RunServerProgram({"--accounts", "3000"}, " positions\n");
    EXPECT_TRUE(generated.served) << generated.output;
    EXPECT_NE(generated.output.find("\nready: 3000 accounts, 3000 positions\n"), std::string::npos)
        << generated.output;
}

TEST_P(ServerCommandLineRefusal, SaysWhatIsWrong) {
    ServerCommandLine line;
    EXPECT_EQ(line.Parse(GetParam().arguments), ServerCommandLine::Outcome::Error);
    EXPECT_EQ(line.Error(), GetParam().error);
}

// Numbers are refused unless the whole value fits: "70 01" and "2e5" are not cut to 70 and 2, and
// 65536 and 10000001 are one past their limits. Option names cannot be shortened ("--por"), and
// after "--" even "--port" is a plain argument. The last row gives --client-settings as well,
// since without it the refusal would be about that and never reach the HOST:PORT check.
INSTANTIATE_TEST_SUITE_P(
    EachMistake, ServerCommandLineRefusal,
    ::testing::Values(
        RefusedCommandLine{{"--bogus"}, "unknown option '--bogus'"},
        RefusedCommandLine{{"-p", "7001"}, "unknown option '-p'"},
        RefusedCommandLine{{"7001"}, "unexpected argument '7001'"},
        RefusedCommandLine{{"--port"}, "option '--port' needs a value"},
        RefusedCommandLine{{"--por", "1"}, "unknown option '--por'"},
        RefusedCommandLine{{"--lax=1"}, "option '--lax' takes no value"},
        RefusedCommandLine{{"--", "--port", "1"}, "unexpected argument '--port'"},
        RefusedCommandLine{{"--port", "abc"},
                           "option '--port': 'abc' is no port from 0 (a free one) to 65535"},
        RefusedCommandLine{{"--port", "65536"},
                           "option '--port': '65536' is no port from 0 (a free one) to 65535"},
        RefusedCommandLine{{"--port=-1"}, "option '--port': '-1' is no port from 0 (a free one) to 65535"},
        RefusedCommandLine{{"--port", "70 01"},
                           "option '--port': '70 01' is no port from 0 (a free one) to 65535"},
        RefusedCommandLine{{"--heartbeat", "0"},
                           "option '--heartbeat': '0' is no number of milliseconds from 1"},
        RefusedCommandLine{{"--accounts", "2e5"},
                           "option '--accounts': '2e5' is no number of accounts from 0 to 10000000"},
        RefusedCommandLine{{"--accounts", "10000001"},
                           "option '--accounts': '10000001' is no number of accounts from 0 to 10000000"},
        RefusedCommandLine{{"--client-settings", ""}, "option '--client-settings' needs a value"},
        RefusedCommandLine{{"--config-home", "home"}, "option '--config-home' needs '--client-settings'"},
        RefusedCommandLine{{"--servers", "h:1"}, "option '--servers' needs '--client-settings'"},
        RefusedCommandLine{{"--client-settings", "site", "--servers", "h"},
                           "option '--servers': 'h' is not HOST:PORT (an IPv6 address goes in brackets: "
                           "[::1]:7001)"}));
