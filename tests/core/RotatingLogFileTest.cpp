#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/RotatingLogFile.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

using namespace std::chrono_literals;

namespace {

// A log of 30-byte lines ("line 01" and 22 more characters, then the line feed).
std::string RotatedLogLine(int n) {
    std::string line = "line " + std::string(n < 10 ? "0" : "") + std::to_string(n);
    line.resize(29, '.');
    return line;
}

TEST(RotatingLogFile, WritesLinesToAFileOfTheUserAloneInAFolderItMakes) {
    TestTempDir dir;
    const std::string path = dir.File("state/korvane/korvane.log");
    {
        RotatingLogFile log(path);
        EXPECT_TRUE(log.WriteLine("first"));
        EXPECT_TRUE(log.WriteLine("second line"));
    }
    EXPECT_EQ(TestTempDir::Read(path), "first\nsecond line\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir.File("state/korvane").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A later run goes on where the file ends.
    RotatingLogFile again(path);
    EXPECT_TRUE(again.WriteLine("third"));
    EXPECT_EQ(TestTempDir::Read(path), "first\nsecond line\nthird\n");
}

// Bound 100 bytes, two older files kept: three 30-byte lines fill a file, the fourth starts the
// next one; the oldest beyond the two kept is dropped.
TEST(RotatingLogFile, MovesAFullFileAsideAndKeepsOnlyTheNewestOlderOnes) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    TestTempDir::Write(path, RotatedLogLine(0) + "\n");  // from an earlier run
    RotatingLogFile log(path, 100, 2);
    for (int n = 1; n <= 10; ++n) ASSERT_TRUE(log.WriteLine(RotatedLogLine(n)));
    const auto lines = [](int first, int last) {
        std::string text;
        for (int n = first; n <= last; ++n) text += RotatedLogLine(n) + "\n";
        return text;
    };
    EXPECT_EQ(TestTempDir::Read(path), lines(9, 10));
    EXPECT_EQ(TestTempDir::Read(path + ".1"), lines(6, 8));
    EXPECT_EQ(TestTempDir::Read(path + ".2"), lines(3, 5));
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    for (const char* name : {"korvane.log", "korvane.log.1", "korvane.log.2"})
        EXPECT_LE(std::filesystem::file_size(dir.File(name)), 100u) << name;
}

TEST(RotatingLogFile, NothingKeptEmptiesTheFullFile) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    RotatingLogFile log(path, 60, 0);
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(log.WriteLine(RotatedLogLine(n)));
    EXPECT_EQ(TestTempDir::Read(path), RotatedLogLine(3) + "\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".1"));
}

// A full disk, a folder that is a file, a pipe that nobody reads: each line is dropped at once,
// the failure is said once, and the program goes on.
TEST(RotatingLogFile, AFailedWriteNeverWaitsAndIsSaidOnce) {
    TestTempDir dir;
    TestTempDir::Write(dir.File("file"), "");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"full disk", "/dev/full", "/dev/full: No space left on device"},
        {"folder is a file", dir.File("file/korvane/korvane.log"), dir.File("file") + " is not a directory"},
        {"pipe without a reader", dir.File("pipe"), dir.File("pipe") + ": No such device or address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RotatingLogFile log(c.path, 100, 2);
        std::vector<std::string> said;
        log.onFailure = [&said](const std::string& reason) { said.push_back(reason); };
        for (int n = 0; n < 1000; ++n) EXPECT_FALSE(log.WriteLine(RotatedLogLine(n % 100)));
        EXPECT_EQ(said, std::vector<std::string>{c.reason});
    }
}

// Lines written again once the file can be: the folder that was a file is a folder again.
TEST(RotatingLogFile, WritesAgainOnceTheFileCanBeWritten) {
    TestTempDir dir;
    TestTempDir::Write(dir.File("state"), "");
    const std::string path = dir.File("state/korvane.log");
    RotatingLogFile log(path);
    int failures = 0;
    log.onFailure = [&failures](const std::string&) { ++failures; };
    EXPECT_FALSE(log.WriteLine("lost"));
    std::filesystem::remove(dir.File("state"));
    EXPECT_TRUE(log.WriteLine("kept"));
    EXPECT_EQ(TestTempDir::Read(path), "kept\n");
    EXPECT_EQ(failures, 1);
}

// The disk fills in the middle of a line (here the file size limit of a child process stops the
// write after 45 bytes, within the second line): that line is dropped whole, not left torn, so
// that the first line written once there is room again starts a line of its own, and the failure
// is said once.
TEST(RotatingLogFile, ALineCutShortByAFullDiskIsDroppedWhole) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full = limit;
        limit.rlim_cur = 45;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RotatingLogFile log(path);
        std::string said;
        log.onFailure = [&said](const std::string& reason) { said += reason + ";"; };
        int result = log.WriteLine(RotatedLogLine(1)) ? 0 : 1;
        if (log.WriteLine(RotatedLogLine(2))) result |= 2;
        ::setrlimit(RLIMIT_FSIZE, &full);
        if (!log.WriteLine(RotatedLogLine(3))) result |= 4;
        if (said != path + ": File too large;") result |= 8;
        ::_exit(result);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTestWaits;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the writer did not end";
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // 2: the cut line taken as written; 4, 8: the later line, the saying
    EXPECT_EQ(TestTempDir::Read(path),
              "line 01......................\n"
              "line 03......................\n");
}

// A clock that a test moves: the log checks its path only once a second of it has passed.
struct MovedClock {
    std::chrono::steady_clock::time_point now{};
    RotatingLogFile::Clock Clock() {
        return [this] { return now; };
    }
    void Pass(std::chrono::milliseconds time) { now += time; }
};

// The log deleted, replaced by another file or moved away while it is written: until the second
// has passed its lines still go to the file it has open, then it opens the file at its path anew
// (a new one starting with the header), so that no later line is lost.
TEST(RotatingLogFile, FollowsItsPathOnceASecond) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> change;
        std::string after;  // what the path holds at the end
    } cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, "head\nthird\n"},
        {"replaced",
         [](const std::string& path) {
             TestTempDir::Write(path + ".new", "another\n");
             std::filesystem::rename(path + ".new", path);
         },
         "another\nthird\n"},
        {"moved away", [](const std::string& path) { std::filesystem::rename(path, path + ".old"); },
         "head\nthird\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTempDir dir;
        const std::string path = dir.File("korvane.log");
        MovedClock clock;
        RotatingLogFile log(path);
        log.SetClock(clock.Clock());
        int failures = 0;
        log.onFailure = [&failures](const std::string&) { ++failures; };
        ASSERT_TRUE(log.SetHeader("head"));
        ASSERT_TRUE(log.WriteLine("first"));
        c.change(path);
        clock.Pass(999ms);                     // not yet a second
        EXPECT_TRUE(log.WriteLine("second"));  // to the file still open
        clock.Pass(1s);
        EXPECT_TRUE(log.WriteLine("third"));
        EXPECT_EQ(TestTempDir::Read(path), c.after);
        EXPECT_EQ(failures, 0);
    }
}

// A symbolic link put in the log's place is not followed: its target stays as it was, the
// failure is said once, and the lines are dropped until a file is there again.
TEST(RotatingLogFile, ASymbolicLinkInItsPlaceIsRefusedAndSaidOnce) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    const std::string target = dir.File("elsewhere");
    TestTempDir::Write(target, "kept\n");
    MovedClock clock;
    RotatingLogFile log(path);
    log.SetClock(clock.Clock());
    std::vector<std::string> said;
    log.onFailure = [&said](const std::string& reason) { said.push_back(reason); };
    ASSERT_TRUE(log.WriteLine("first"));
    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
    clock.Pass(1s);
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(log.WriteLine("lost"));
        clock.Pass(1s);
    }
    EXPECT_EQ(TestTempDir::Read(target), "kept\n");
    EXPECT_EQ(said, std::vector<std::string>{path + " is a symbolic link, which the log does not follow"});
    std::filesystem::remove(path);
    EXPECT_TRUE(log.WriteLine("back"));
    EXPECT_EQ(TestTempDir::Read(path), "back\n");
}

// The header comes after what the file holds (a run's first line), and heads each file begun
// later: after a rotation, and when the file was made again.
TEST(RotatingLogFile, TheHeaderHeadsEveryFileItBegins) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    TestTempDir::Write(path, RotatedLogLine(0) + "\n");  // an earlier run
    MovedClock clock;
    RotatingLogFile log(path, 100, 2);
    log.SetClock(clock.Clock());
    const std::string header = RotatedLogLine(99);
    ASSERT_TRUE(log.SetHeader(header));
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(log.WriteLine(RotatedLogLine(n)));
    EXPECT_EQ(TestTempDir::Read(path + ".2"),
              RotatedLogLine(0) + "\n" + header + "\n" + RotatedLogLine(1) + "\n");
    EXPECT_EQ(TestTempDir::Read(path + ".1"),
              header + "\n" + RotatedLogLine(2) + "\n" + RotatedLogLine(3) + "\n");
    EXPECT_EQ(TestTempDir::Read(path), header + "\n" + RotatedLogLine(4) + "\n");
    std::filesystem::remove(path);
    clock.Pass(1s);
    ASSERT_TRUE(log.WriteLine(RotatedLogLine(5)));
    EXPECT_EQ(TestTempDir::Read(path), header + "\n" + RotatedLogLine(5) + "\n");

    // A fresh file takes the header once.
    TestTempDir other;
    RotatingLogFile fresh(other.File("korvane.log"));
    ASSERT_TRUE(fresh.SetHeader("head"));
    ASSERT_TRUE(fresh.WriteLine("line"));
    EXPECT_EQ(TestTempDir::Read(other.File("korvane.log")), "head\nline\n");
}

// Two programs of one user write one log, their lines interleaved, each checking the path as its
// second passes: every file stays within the bound, the older files full, and what the files keep
// is the latest lines written, in order, none lost or torn.
TEST(RotatingLogFile, TwoWritersKeepTheBoundAndTheWholeHistory) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    MovedClock clock;
    RotatingLogFile first(path, 100, 2), second(path, 100, 2);
    first.SetClock(clock.Clock());
    second.SetClock(clock.Clock());
    std::vector<std::string> written;
    for (int n = 1; n <= 40; ++n) {
        clock.Pass(1s);
        written.push_back(RotatedLogLine(n));
        ASSERT_TRUE((n % 2 ? first : second).WriteLine(written.back()));
    }
    std::string kept;
    for (const std::string& name : {path + ".2", path + ".1", path}) {
        SCOPED_TRACE(name);
        const std::string text = TestTempDir::Read(name);
        EXPECT_LE(text.size(), 100u);
        if (name != path) {
            EXPECT_EQ(text.size(), 90u);  // three lines: a fourth would pass the bound
        }
        kept += text;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    std::string latest;
    for (std::size_t n = written.size() - kept.size() / 30; n < written.size(); ++n)
        latest += written[n] + "\n";
    EXPECT_EQ(kept, latest);
    EXPECT_GE(kept.size(), 7u * 30);
}

// A line of one of two writers: its letter and its number, 30 bytes with the line feed.
std::string WriterLogLine(char writer, int n) {
    std::string line = std::string(1, writer) + " " + std::to_string(100000 + n).substr(1);
    line.resize(29, '.');
    return line;
}

// Two programs of one user write one log at full speed, all within a second of the log's clock (the
// path is never checked again; a rotation waits for the other's however long the machine takes),
// across many rotations, in rounds, each file kept. Whenever both are idle, every file moved aside
// is full (a next line would pass the bound): no writer moved aside the file that the other had
// just begun, nor left its lines in one moved aside. At the end every file is within the bound but
// for one line of the other writer, and the files hold every line of each writer once, whole, in
// its order from the oldest file to the newest.
TEST(RotatingLogFile, TwoWritersAtOnceKeepEveryFileWithinTheBoundAndEveryLine) {
    TestTempDir dir;
    const std::string path = dir.File("korvane.log");
    constexpr std::uint64_t kBound = 300;  // ten lines
    constexpr int kRounds = 20;
    constexpr int kRoundLines = 47;  // not a whole file; for each writer: some two hundred files in all
    constexpr int kKept = 250;
    const auto name = [&path](int n) { return n == 0 ? path : path + "." + std::to_string(n); };
    const auto movedAside = [&name] {
        int files = 0;
        while (std::filesystem::exists(name(files + 1))) ++files;
        return files;
    };
    RotatingLogFile logs[2] = {RotatingLogFile(path, kBound, kKept), RotatingLogFile(path, kBound, kKept)};
    for (RotatingLogFile& log : logs) log.SetClock([] { return std::chrono::steady_clock::time_point{}; });
    std::atomic<int> dropped{0};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<int> started{0};
        const auto write = [&](int writer) {
            ++started;
            while (started < 2) std::this_thread::yield();
            for (int n = round * kRoundLines; n < (round + 1) * kRoundLines; ++n)
                if (!logs[writer].WriteLine(WriterLogLine(char('a' + writer), n))) ++dropped;
        };
        std::thread first(write, 0), second(write, 1);
        first.join();
        second.join();
        for (int n = movedAside(); n >= 1; --n)
            ASSERT_GT(std::filesystem::file_size(name(n)) + 30, kBound) << name(n);
    }
    EXPECT_EQ(dropped, 0);

    const int files = movedAside();
    ASSERT_LT(files, kKept);
    int next[2] = {0, 0};
    for (int n = files; n >= 0; --n) {
        SCOPED_TRACE(name(n));
        const std::string text = TestTempDir::Read(name(n));
        EXPECT_LE(text.size(), kBound + 30);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const int writer = line.empty() ? -1 : line[0] - 'a';
            ASSERT_TRUE(writer == 0 || writer == 1) << line;
            ASSERT_EQ(line, WriterLogLine(line[0], next[writer]));
            ++next[writer];
        }
    }
    EXPECT_EQ(next[0], kRounds * kRoundLines);
    EXPECT_EQ(next[1], kRounds * kRoundLines);
}

}  // namespace
