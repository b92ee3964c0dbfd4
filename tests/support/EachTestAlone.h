#pragma once
// Runs each test of the program in a process of its own, as if the program had been started for
// that test alone (--gtest_filter=Suite.Name), without paying for a start per test: the program
// given --each-test-alone forks, first thing in its main, a child for each test that its filter
// selects, and the child goes on through main with its filter set to that one test. Most of a
// sanitized test program's start is before main (its libraries linked, the sanitizers' registers
// of its globals filled, page by page), and a forked child shares all of it with its parent.
//
// --each-test-alone runs as many children at a time as the machine has cores;
// --each-test-alone=FIFO takes a slot from the named pipe FIFO for each child (one byte, given
// back when the child has ended), so that programs run side by side share the slots that the
// pipe was filled with, as make's jobs do. A child that outlasts kEachTestEnd is killed. Each
// child's output is kept and printed when the child failed, and the program ends with a line
// that counts the tests and names those that failed; its status is 1 when one did.
#include <fcntl.h>
#include <fnmatch.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TestTempDir.h"
#include "support/TestWaits.h"

// A test's bound in its own process: past the watchdog's end, which names the wait that hung.
inline constexpr std::chrono::seconds kEachTestEnd{300};

class EachTestAlone {
public:
    // In a program given --each-test-alone: the status of the runs, in the program that forked
    // them. In each forked child, and in a program not given it: none, and main goes on (in a
    // child, with gtest initialised and its filter set to the child's test).
    static std::optional<int> Run(int& argc, char** argv) {
        constexpr std::string_view flag = "--each-test-alone";
        std::optional<std::string> pool;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg(argv[i]);
            if (arg != flag && !(arg.starts_with(flag) && arg[flag.size()] == '=')) continue;
            pool = arg == flag ? "" : std::string(arg.substr(flag.size() + 1));
            for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
        if (!pool) return std::nullopt;
        testing::InitGoogleMock(&argc, argv);
        EachTestAlone runs(*pool);
        return runs.RunAll();
    }

private:
    struct Child {
        std::string test;
        std::string output;
        std::chrono::steady_clock::time_point start;
        bool killed = false;
    };

    explicit EachTestAlone(const std::string& pool) {
        if (pool.empty()) {
            int ends[2];
            if (::pipe(ends) != 0) Fail("no pipe for the slots");
            slots_ = ends[0];
            giveBack_ = ends[1];
            const std::string bytes(std::max(1u, std::thread::hardware_concurrency()), 's');
            if (::write(giveBack_, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                Fail("the slots not written");
        } else {
            slots_ = giveBack_ = ::open(pool.c_str(), O_RDWR | O_CLOEXEC);
            if (slots_ < 0) Fail("the slots' pipe " + pool + " not opened");
            struct stat status {};
            if (::fstat(slots_, &status) != 0 || !S_ISFIFO(status.st_mode)) {
                errno = EINVAL;
                Fail(pool + " is not a named pipe");
            }
        }
        ::fcntl(slots_, F_SETFL, ::fcntl(slots_, F_GETFL) | O_NONBLOCK);
        ::fcntl(slots_, F_SETFD, FD_CLOEXEC);
        ::fcntl(giveBack_, F_SETFD, FD_CLOEXEC);
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-alone-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("no temporary directory for the tests' output");
        output_ = pattern;
    }

    [[noreturn]] static void Fail(const std::string& what) {
        std::fprintf(stderr, "--each-test-alone: %s: %s\n", what.c_str(), std::strerror(errno));
        std::exit(2);
    }

    // The tests that the filter selects, in the order of the program.
    static std::vector<std::string> SelectedTests() {
        const std::string filter = GTEST_FLAG_GET(filter);
        const std::string::size_type dash = filter.find('-');
        const std::string positive = filter.substr(0, dash);
        const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
        const auto matches = [](const std::string& patterns, const std::string& name) {
            std::istringstream list(patterns);
            std::string pattern;
            while (std::getline(list, pattern, ':'))
                if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
            return false;
        };
        std::vector<std::string> tests;
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
                const bool disabled =
                    name.starts_with("DISABLED_") || name.find(".DISABLED_") != std::string::npos;
                if (disabled && !GTEST_FLAG_GET(also_run_disabled_tests)) continue;
                if (!matches(positive.empty() ? "*" : positive, name) || matches(negative, name)) continue;
                // A name that a filter would read as a pattern would not run alone.
                if (name.find_first_of("*?:-") != std::string::npos) {
                    std::fprintf(stderr, "--each-test-alone: %s cannot be named by a filter\n", name.c_str());
                    std::exit(2);
                }
                tests.push_back(name);
            }
        }
        return tests;
    }

    std::optional<int> RunAll() {
        // A child has only the thread that forked it.
        if (std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                          std::filesystem::directory_iterator()) != 1)
            Fail("a thread runs before the tests");
        const std::vector<std::string> tests = SelectedTests();
        for (std::size_t i = 0; i < tests.size(); ++i) {
            while (!TakeSlot()) Reap();
            std::cout.flush();
            std::fflush(nullptr);
            const std::string output = output_ + "/" + std::to_string(i);
            // _Fork, the system's fork without the handlers registered for it: the program has one
            // thread and holds no lock here, and the sanitizers' handler would lock and release
            // every entry of their stack store for each child, a tenth of the child's time.
            const pid_t pid = ::_Fork();
            if (pid < 0) Fail("no process for " + tests[i]);
            if (pid == 0) {
                const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) std::_Exit(2);
                ::close(fd);
                ::close(slots_);
                if (giveBack_ != slots_) ::close(giveBack_);
                GTEST_FLAG_SET(filter, tests[i]);
                EndAtExit();
                return std::nullopt;
            }
            running_[pid] = Child{tests[i], output, std::chrono::steady_clock::now()};
        }
        while (!running_.empty()) Reap();
        std::filesystem::remove_all(output_);
        std::printf("%zu tests, each alone in its process: ", tests.size());
        if (failed_.empty())
            std::printf("all passed");
        else
            std::printf("%zu failed", failed_.size());
        if (!longestTest_.empty())
            std::printf(" (the longest %s, %.1f s)", longestTest_.c_str(),
                        std::chrono::duration<double>(longest_).count());
        std::printf("\n");
        if (failed_.empty()) return 0;
        for (const std::string& test : failed_) std::printf("  failed alone: %s\n", test.c_str());
        std::fflush(stdout);
        return 1;
    }

    // The child ends as soon as main has returned, its objects destroyed, with its tests'
    // verdict and after its leak check when the sanitizer checks leaks: the destructors of its
    // globals would only take back, page by page, what the child shares with its parent.
    static void EndAtExit() {
        struct Verdict : testing::EmptyTestEventListener {
            void OnTestProgramEnd(const testing::UnitTest& unit) override { Passed() = unit.Passed(); }
            static bool& Passed() {
                static bool passed = false;
                return passed;
            }
        };
        testing::UnitTest::GetInstance()->listeners().Append(new Verdict);
        std::atexit([] {
            std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
            __lsan_do_leak_check();
#endif
            std::_Exit(Verdict::Passed() ? 0 : 1);
        });
    }

    bool TakeSlot() {
        char slot = 0;
        return ::read(slots_, &slot, 1) == 1;
    }

    // Waits a moment for a slot or a child's end, then reports the children that ended and gives
    // their slots back, and kills those past their bound.
    void Reap() {
        pollfd ready{slots_, POLLIN, 0};
        ::poll(&ready, 1, 20);
        int status = 0;
        pid_t pid;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            const auto child = running_.find(pid);
            if (child == running_.end()) continue;
            if (::write(giveBack_, "s", 1) != 1) Fail("a slot not given back");
            Report(child->second, status);
            const auto took = std::chrono::steady_clock::now() - child->second.start;
            if (took >= longest_) {
                longest_ = took;
                longestTest_ = child->second.test;
            }
            std::filesystem::remove(child->second.output);
            running_.erase(child);
        }
        const auto now = std::chrono::steady_clock::now();
        for (auto& [childPid, child] : running_) {
            if (child.killed || now - child.start < kEachTestEnd) continue;
            ::kill(childPid, SIGKILL);
            child.killed = true;
        }
    }

    void Report(const Child& child, int status) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::ostringstream why;
        if (child.killed)
            why << "killed after " << kEachTestEnd.count() << " s";
        else if (WIFEXITED(status))
            why << "exit status " << WEXITSTATUS(status);
        else
            why << "ended by signal " << WTERMSIG(status) << " (" << ::strsignal(WTERMSIG(status)) << ")";
        std::cout << TestTempDir::Read(child.output) << "[  FAILED  ] " << child.test
                  << ", alone in its process (" << why.str() << ")\n"
                  << std::flush;
        failed_.push_back(child.test);
    }

    int slots_ = -1;
    int giveBack_ = -1;
    std::string output_;  // the children's output; the parent's to remove, never a child's
    std::map<pid_t, Child> running_;
    std::vector<std::string> failed_;
    std::chrono::steady_clock::duration longest_{};
    std::string longestTest_;
};
