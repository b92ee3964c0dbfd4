// The program's command line: each option, Qt's own options left for Qt, and what is refused. The
// program itself answers --help and --version, and refuses a wrong command line, with no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/ProgramOptions.h"
#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

namespace {

// What a parse left behind, copied into plain strings so that it can be compared after the
// ProgramOptions object is gone.
struct OptionsOutcome {
    ProgramOptions::Outcome outcome;
    std::string error;
    std::string config;
    std::string hosts;
    std::string ports;
};

// Parses with a fresh ProgramOptions, so no case sees the options of the one before. On the way it
// checks that Result() repeats what Parse() returned; this is an EXPECT because an ASSERT cannot
// be used in a function that returns a value.
OptionsOutcome ParseOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    const ProgramOptions::Outcome outcome = options.Parse(arguments);
    EXPECT_EQ(outcome, options.Result());
    return {outcome, options.Error(), options.ConfigFile(), options.HostNameList(), options.PortList()};
}

// The accepted command lines, each with the values it must leave. The file name comes out absolute
// and tidied: "/srv/a/../b.ini" gives "/srv/b.ini", and "mine.ini" is put under the current
// directory. Servers come out as two comma-separated lists in the same order, brackets dropped and
// ports rewritten as numbers: "[::1]:7002,b_c-d:0080" gives the hosts "::1,b_c-d" and the ports
// "7002,80". An option that needs a value takes the next argument as it stands, so "--config --"
// names a file called "--".
TEST(ProgramOptions, ReadsEachOption) {
    // Read when the test runs, since the expected path of a relative file name depends on where
    // the test was started.
    const std::string cwd = std::filesystem::current_path().string();
    const struct {
        std::vector<std::string> arguments;
        // Help and version are outcomes, not errors, and the other options are still read beside
        // them: "-v" after a server and a file gives Version with both values kept. With
        // "--version --help" the outcome is Help.
        ProgramOptions::Outcome outcome;
        std::string config;
        std::string hosts;
        std::string ports;
    } cases[] = {
        {{}, ProgramOptions::Outcome::Run, "", "", ""},
        {{"--help"}, ProgramOptions::Outcome::Help, "", "", ""},
        {{"-h"}, ProgramOptions::Outcome::Help, "", "", ""},
        {{"--version"}, ProgramOptions::Outcome::Version, "", "", ""},
        {{"-v"}, ProgramOptions::Outcome::Version, "", "", ""},
        {{"--version", "--help"}, ProgramOptions::Outcome::Help, "", "", ""},
        {{"--config", "/etc/korvane/site.ini"},
         ProgramOptions::Outcome::Run,
         "/etc/korvane/site.ini",
         "",
         ""},
        {{"--config=/srv/a/../b.ini"}, ProgramOptions::Outcome::Run, "/srv/b.ini", "", ""},
        {{"--config", "mine.ini"}, ProgramOptions::Outcome::Run, cwd + "/mine.ini", "", ""},
        {{"--server", "reporting.example.net:7001"},
         ProgramOptions::Outcome::Run,
         "",
         "reporting.example.net",
         "7001"},
        {{"--server=a.example:1,127.0.0.1:65535,[::1]:7002,b_c-d:0080"},
         ProgramOptions::Outcome::Run,
         "",
         "a.example,127.0.0.1,::1,b_c-d",
         "1,65535,7002,80"},
        {{"--server", "h:7001", "--config", "/k.ini", "-v"},
         ProgramOptions::Outcome::Version,
         "/k.ini",
         "h",
         "7001"},
        // Qt's own options, with their values, are Qt's.
        {{"-platform", "offscreen", "--style", "Fusion", "-reverse", "--config", "/k.ini"},
         ProgramOptions::Outcome::Run,
         "/k.ini",
         "",
         ""},
        {{"-style=Fusion", "--widgetcount"}, ProgramOptions::Outcome::Run, "", "", ""},
        // "--" ends the options.
        {{"--"}, ProgramOptions::Outcome::Run, "", "", ""},
        {{"--config", "/k.ini", "--"}, ProgramOptions::Outcome::Run, "/k.ini", "", ""},
        {{"--config", "--"}, ProgramOptions::Outcome::Run, cwd + "/--", "", ""},
    };
    for (const auto& c : cases) {
        // Joins the arguments into one line, which SCOPED_TRACE adds to a failure within this pass
        // of the loop, so that the failing row can be told from the others.
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const OptionsOutcome read = ParseOptions(c.arguments);
        EXPECT_EQ(read.outcome, c.outcome);
        // An accepted line must leave the error text empty, whichever of the three outcomes it
        // has.
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.config, c.config);
        EXPECT_EQ(read.hosts, c.hosts);
        EXPECT_EQ(read.ports, c.ports);
    }
}

// The refused command lines, each with its whole message, so a change of wording in the parser has
// to be made here too. Options must be written in full and singly: "--vers" and "-hv" are unknown.
// The port cases sit at the edges of the range, with 0 and 65536 refused here and 1 and 65535
// accepted in the test above. A trailing comma counts as one more, empty server, which is why the
// message for "h:7001," quotes ''.
TEST(ProgramOptions, RefusesWhatItDoesNotKnowAndMalformedValues) {
    // A directory that really exists, for the case that names one as the settings file.
    TestTempDir dir;
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--reverse=1"}, "option '--reverse' takes no value"},
        {{"--vers"}, "unknown option '--vers'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"settings.ini"}, "unexpected argument 'settings.ini'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--config"}, "option '--config' needs a file name"},
        {{"--config="}, "option '--config' needs a file name"},
        {{"--config", dir.Path()},
         "option '--config': '" + dir.Path() + "' is a directory, not a settings file"},
        {{"--config", "/a.ini", "--config", "/b.ini"}, "option '--config' is given more than once"},
        {{"-platform"}, "option '-platform' needs a value"},
        {{"--server"}, "option '--server' needs HOST:PORT[,HOST:PORT...]"},
        {{"--server="}, "option '--server' needs HOST:PORT[,HOST:PORT...]"},
        {{"--server", "h:1", "--server", "g:2"}, "option '--server' is given more than once"},
        {{"--server", "reporting.example.net"},
         "option '--server': 'reporting.example.net' is not HOST:PORT (an IPv6 address goes in brackets: "
         "[::1]:7001)"},
        {{"--server", "::1:7001"},
         "option '--server': '::1:7001' is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)"},
        {{"--server", "[::1]7001"},
         "option '--server': '[::1]7001' is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)"},
        {{"--server", ":7001"}, "option '--server': ':7001' has no host name"},
        {{"--server", "[]:7001"}, "option '--server': '[]:7001' has no host name"},
        {{"--server", "[fe80::1%eth0]:7001"}, "option '--server': '[fe80::1%eth0]:7001' is no IPv6 address"},
        {{"--server", "a b:7001"},
         "option '--server': 'a b:7001' has a host name with characters other than letters, digits, '-', '.' "
         "and '_'"},
        {{"--server", "h:"}, "option '--server': 'h:' has no port from 1 to 65535"},
        {{"--server", "h:0"}, "option '--server': 'h:0' has no port from 1 to 65535"},
        {{"--server", "h:65536"}, "option '--server': 'h:65536' has no port from 1 to 65535"},
        {{"--server", "h:+7"}, "option '--server': 'h:+7' has no port from 1 to 65535"},
        {{"--server", "h:7001x"}, "option '--server': 'h:7001x' has no port from 1 to 65535"},
        {{"--server", "h:7001,"},
         "option '--server': '' is not HOST:PORT (an IPv6 address goes in brackets: "
         "[::1]:7001)"},
        // The first wrong argument is the one told, whatever follows.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const OptionsOutcome read = ParseOptions(c.arguments);
        // Only the outcome and the message are checked; what the other values hold after an error
        // is left open.
        EXPECT_EQ(read.outcome, ProgramOptions::Outcome::Error);
        EXPECT_EQ(read.error, c.error);
    }
}

// Qt's options reach the GUI application as it takes them, whichever way they were written; the
// client's own options and "--" do not.
TEST(ProgramOptions, HandsQtItsOwnOptionsInItsForm) {
    // The qt column is the exact list expected, in the order given: one dash whatever was written,
    // and a value after '=' split off as an argument of its own. So "--qwindowtitle=A B" becomes
    // "-qwindowtitle" and "A B", its space kept, and "-reverse", which has no value, stays single.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> qt;
        bool platform;
    } cases[] = {
        {{}, {}, false},
        {{"--platform=offscreen"}, {"-platform", "offscreen"}, true},
        {{"-platform=offscreen"}, {"-platform", "offscreen"}, true},
        {{"-platform", "xcb", "--config", "/k.ini", "--"}, {"-platform", "xcb"}, true},
        {{"--style", "Fusion", "-reverse", "--qwindowtitle=A B"},
         {"-style", "Fusion", "-reverse", "-qwindowtitle", "A B"},
         false},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        ProgramOptions options;
        // Stops the test at the first line that is refused, with the parser's message, since the
        // two checks below mean something only after a successful parse.
        ASSERT_EQ(options.Parse(c.arguments), ProgramOptions::Outcome::Run) << options.Error();
        EXPECT_EQ(options.QtArguments(), c.qt);
        EXPECT_EQ(options.PlatformGiven(), c.platform);
    }
}

// Calls Handle as main would, with the program's name put in front as the first argument. The
// vector is taken by value, so the caller's list is not changed. Both texts are overwritten at
// each call, so a test can use the same two strings again without clearing them.
int HandleOptions(std::vector<const char*> argv, std::string& out, std::string& err) {
    argv.insert(argv.begin(), "korvane");
    std::ostringstream o, e;
    ProgramOptions options;
    const int code = options.Handle(int(argv.size()), argv.data(), o, e);
    out = o.str();
    err = e.str();
    return code;
}

// Handle gives 0 when it has printed the help or the version, a code of its own for a wrong
// command line, and -1 when there is nothing to answer and the program should go on to run. Help
// and version go to the first stream, errors to the second.
TEST(ProgramOptions, HandlePrintsWhatTheOutcomeAsksForAndGivesTheExitCode) {
    ScopedEnvironment display;
    // With a display named, the valid "--server h:1" below reaches -1; without one it would be
    // refused for that reason instead.
    display.Set("DISPLAY", ":0");
    const auto& handle = HandleOptions;
    std::string out, err;
    EXPECT_EQ(handle({"--help"}, out, err), 0);
    EXPECT_EQ(out, ProgramOptions::Usage());
    EXPECT_EQ(err, "");
    EXPECT_EQ(handle({"--version"}, out, err), 0);
    EXPECT_EQ(out, "Korvane " KORVANE_VERSION "\n");
    EXPECT_EQ(handle({"--server", "h"}, out, err), ProgramOptions::kUsageExitCode);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err,
              "korvane: option '--server': 'h' is not HOST:PORT (an IPv6 address goes in brackets: "
              "[::1]:7001)\nTry 'korvane --help' for more information.\n");
    EXPECT_EQ(handle({"--server", "h:1"}, out, err), -1);
    EXPECT_EQ(out + err, "");
    // Looks for a few pieces of the help text rather than comparing it whole, so its wording may
    // change as long as these options and file names stay in it.
    for (const char* option : {"--config", "--server HOST:PORT[,HOST:PORT...]", "--help", "--version",
                               "korvane.log", "Korvane.ini", "--  ", "$XDG_CONFIG_DIRS/korvane/Korvane.ini"})
        EXPECT_NE(ProgramOptions::Usage().find(option), std::string::npos) << option;
}

// A run needs a display, or a platform named for Qt; without one it says what it needs, and help
// and version need none.
TEST(ProgramOptions, ARunWithoutADisplayIsRefusedWithAWordOnWhatItNeeds) {
    ScopedEnvironment none;
    // All three have to be out of the way, because any one of them is enough to let a run through,
    // as the loop further down checks. The machine running the tests may well have some of them
    // set.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) none.Set(name, nullptr);
    std::string out, err;
    // The server is well formed, so the missing display is the only thing left to refuse.
    EXPECT_EQ(HandleOptions({"--server", "h:1"}, out, err), ProgramOptions::kNoDisplayExitCode);
    EXPECT_EQ(out, "");
    EXPECT_EQ(
        err,
        "korvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\nKorvane opens its windows in a "
        "desktop session; start it there (or name Qt's platform\nwith -platform NAME).\n");
    EXPECT_EQ(HandleOptions({"--version"}, out, err), 0);
    EXPECT_EQ(HandleOptions({"-platform", "offscreen"}, out, err), -1);
    EXPECT_EQ(HandleOptions({"--platform=offscreen"}, out, err), -1);
    // Also one of Qt's options, but it names no platform, so it does not stand in for a display.
    EXPECT_EQ(HandleOptions({"-style", "fusion"}, out, err), ProgramOptions::kNoDisplayExitCode);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // Lives for one pass of the loop only, so that each variable is tried with the other two
        // unset. The value names no real display: being set is what counts, and nothing is
        // connected to.
        ScopedEnvironment one;
        one.Set(name, "somewhere");
        EXPECT_EQ(HandleOptions({}, out, err), -1) << name;
    }
    // A variable that is set but empty counts as no display.
    none.Set("DISPLAY", "");
    EXPECT_EQ(HandleOptions({}, out, err), ProgramOptions::kNoDisplayExitCode);
}

struct ProgramRun {
    // Stays -1 when the program could not be started at all, a value that no exit status gives.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The installed program's way: no display of any kind, only its arguments.
ProgramRun RunProgramWithoutDisplay(const std::string& arguments) {
    // Holds the error output and the places for settings and log, a new directory for each run, so
    // the checks at the end see only what this run made.
    TestTempDir dir;
    // The line goes through a shell: the arguments are split at their spaces, so "--help=yes -v"
    // arrives as two, and the paths are not quoted, so they must have no spaces. Standard output
    // comes back through the pipe, while the errors go to a file, which keeps the two apart.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=" + dir.File("config") +
        " XDG_STATE_HOME=" + dir.File("state") + " " + KORVANE_PROGRAM + " " + arguments + " 2>" +
        dir.File("err");
    ProgramRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads until the end of the output, when fread gives 0. Closing the pipe earlier could cut
    // the program off in the middle of its writing and change its exit code.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A program ended by a signal is given as 128 plus the signal's number, as shells report it.
    // An abort, signal 6, would show as 134 and so cannot pass for one of the program's own exit
    // codes.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after pclose, which has waited for the command to end, so the file is complete.
    run.err = TestTempDir::Read(dir.File("err"));
    // Nothing of the run is left behind: it never got as far as the settings or the log.
    EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("state")));
    return run;
}

// Runs the built program itself, so it also covers what the tests of Handle cannot: that main
// calls it, prints to the right streams and exits with its code before any window is opened.
TEST(ProgramOptions, TheProgramAnswersHelpAndVersionAndRefusesWithoutADisplay) {
    ProgramRun run = RunProgramWithoutDisplay("--version");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Korvane " KORVANE_VERSION "\n");
    run = RunProgramWithoutDisplay("--help");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ProgramOptions::Usage());
    // A mistake is one line and a hint at --help.
    for (const char* wrong : {"--bogus", "--help=yes -v", "-- stray", "--platform"}) {
        SCOPED_TRACE(wrong);
        run = RunProgramWithoutDisplay(wrong);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // The first line break must be the one that starts the hint, so the message before it is a
        // single line.
        EXPECT_EQ(run.err.find('\n'), run.err.find("\nTry 'korvane --help' for more information.\n"))
            << run.err;
    }
    EXPECT_EQ(RunProgramWithoutDisplay("--bogus").err,
              "korvane: unknown option '--bogus'\nTry 'korvane --help' for more information.\n");
    run = RunProgramWithoutDisplay("--server nowhere");
    EXPECT_EQ(run.exitCode, 2);
    // With 0 as its second argument rfind can match only at the start, so this checks how the text
    // begins and leaves the rest of the message open.
    EXPECT_EQ(run.err.rfind("korvane: option '--server': 'nowhere' is not HOST:PORT", 0), 0u) << run.err;
    // A run of the program: refused with its word, not the GUI's abort; "--" alone ends nothing
    // but the options.
    for (const char* arguments : {"--server 127.0.0.1:7001", "-- "}) {
        SCOPED_TRACE(arguments);
        run = RunProgramWithoutDisplay(arguments);
        // Both lines parse well, so the exit code is that of the missing display and not the 2 of
        // a wrong command line.
        EXPECT_EQ(run.exitCode, ProgramOptions::kNoDisplayExitCode) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("korvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", 0), 0u)
            << run.err;
    }
}

// Qt's platform named with '=' is handed to Qt as it takes it: the program runs on it, with no
// display, where Qt alone would abort; its log's start line names the platform. It is then
// stopped.
TEST(ProgramOptions, APlatformWrittenWithEqualsReachesQt) {
    TestTempDir dir;
    // Where the log is expected under the XDG_STATE_HOME that the command below sets; the two must
    // be changed together.
    const std::string log = dir.File("state/korvane/korvane.log");
    // The program is put in the background and the shell prints its process number with "echo $!".
    // Since env replaces itself with the program, that number is the program's own and can be used
    // to stop it. Its output must go to a file: if it kept the pipe, the number would be mixed
    // with what it prints.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=" + dir.File("config") +
        " XDG_CONFIG_DIRS=" + dir.File("etc") + " XDG_DATA_HOME=" + dir.File("data") +
        " XDG_STATE_HOME=" + dir.File("state") + " XDG_RUNTIME_DIR=" + dir.Path() + " " + KORVANE_PROGRAM +
        " --platform=offscreen >" + dir.File("out") + " 2>&1 & echo $!";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    long pid = 0;
    // The number is all that is read from the pipe. The pclose that follows waits for the shell,
    // which ends after the echo, and not for the program.
    ASSERT_EQ(std::fscanf(pipe, "%ld", &pid), 1);
    ::pclose(pipe);
    std::string first;
    // The limit for the whole wait, so that a program that never writes its log fails the test
    // instead of holding it up.
    const auto end = TestWaitsEnd();
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = std::filesystem::exists(log) ? TestTempDir::Read(log) : std::string();
        // Waits for a line break and not merely for the file, since the log may be read while its
        // first line is still being written.
        if (text.find('\n') != std::string::npos) {
            first = text.substr(0, text.find('\n'));
            break;
        }
        // Signal 0 sends nothing and only asks whether the process exists, which saves waiting out
        // the full time for a program that has already gone.
        if (::kill(pid_t(pid), 0) != 0) break;  // it ended without its start line
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_t(pid), SIGKILL);
    // The line is still empty if the wait ran out or the program ended early; the check then fails
    // and shows what the program printed.
    EXPECT_NE(first.find("; platform offscreen, "), std::string::npos)
        << first << "\nthe program printed: " << TestTempDir::Read(dir.File("out"));
}

}  // namespace
