// A file replaced whole: the parts written reach it only at the commit, the first failure's reason
// is the one given, and nothing is left beside the target whatever failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ReplacedFile.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

namespace {

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ReplacedFile, PartsWrittenReplaceTheFileOnlyAtTheCommitAndKeepItsPermissions) {
    TestTempDir dir;
    const std::string name = dir.File("report.csv");
    TestTempDir::Write(name, "earlier\n");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    ReplacedFile file(name);
    EXPECT_TRUE(file.Write("A;\n"));
    EXPECT_TRUE(file.Write(std::string(3 << 20, 'x')));  // more than one write of the system
    EXPECT_EQ(TestTempDir::Read(name), "earlier\n");
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(TestTempDir::Read(name), "A;\n" + std::string(3 << 20, 'x'));
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"report.csv"});
}

// A write cut short (the file-size limit stands in for a full disk) gives its reason at the commit,
// later writes add nothing, and the earlier file stays as it was with nothing beside it; a name
// refused gives its reason from the start.
TEST(ReplacedFile, TheFirstFailuresReasonIsGivenAndNothingIsLeftBeside) {
    TestTempDir dir;
    const std::string name = dir.File("report.csv");
    TestTempDir::Write(name, "earlier\n");
    {
        const ScopedFileSizeLimit limit(4096);
        ReplacedFile file(name);
        EXPECT_FALSE(file.Write(std::string(8192, 'x')));
        EXPECT_FALSE(file.Write("more\n"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), "File too large");
    }
    EXPECT_EQ(TestTempDir::Read(name), "earlier\n");
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"report.csv"});

    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    const struct {
        std::string name;
        std::string reason;
    } refused[] = {
        {name, "the file is read-only"},
        {dir.Path(), "Is a directory"},
        {dir.File("none/report.csv"), "No such file or directory"},
        {name + "/report.csv", "Not a directory"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ReplacedFile file(c.name);
        EXPECT_TRUE(file.Failed());
        EXPECT_FALSE(file.Write("A;\n"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), c.reason);
        std::string error;
        EXPECT_FALSE(ReplacedFile::WriteWhole(c.name, "A;\n", error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(TestTempDir::Read(name), "earlier\n");
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"report.csv"});
}

// Whether thread tid of this process sleeps in an open: the system's call it waits in, which its
// syscall file gives as a number ("running" while it runs).
bool SleepsInOpen(pid_t tid) {
    std::ifstream state("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long call = -1;
    return static_cast<bool>(state >> call) && call == SYS_openat;
}

// A named pipe is written as it is while a program reads it; one that no program reads is refused
// at once with the system's reason, never waited on: an export's writer thread would wait without
// end (and the program's end with it), a dump would freeze its window. The write runs on a thread
// of its own so that a wait in its open is seen as soon as it begins; a reader then sets it free.
TEST(ReplacedFile, ANamedPipeIsWrittenWhileReadAndRefusedAtOnceWithoutAReader) {
    TestTempDir dir;
    const std::string pipe = dir.File("report.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* what;
        bool read;
        bool written;
        std::string reason;
    } cases[] = {
        {"a pipe that a program reads", true, true, ""},
        {"a pipe that no program reads", false, false, "No such device or address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int reader = c.read ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader < 0, !c.read);
        std::atomic<pid_t> writer{0};
        std::atomic<bool> done{false};
        bool written = false;
        std::string error;
        std::thread thread([&] {
            writer = ::gettid();
            written = ReplacedFile::WriteWhole(pipe, "A;\n", error);
            done = true;
        });
        bool waited = false;
        const auto end = TestWaitsEnd();
        while (!done && !waited && std::chrono::steady_clock::now() < end) {
            waited = writer != 0 && SleepsInOpen(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done && reader < 0) reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread.join();
        EXPECT_FALSE(waited) << "the write waited in its open for a reader of the pipe";
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(error, c.reason);
        char bytes[8] = {};
        const ssize_t got = reader < 0 ? -1 : ::read(reader, bytes, sizeof bytes);
        EXPECT_EQ(std::string(bytes, got > 0 ? std::size_t(got) : 0), c.written ? "A;\n" : "");
        if (reader >= 0) ::close(reader);
        EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"report.csv"});
    }
}

}  // namespace
