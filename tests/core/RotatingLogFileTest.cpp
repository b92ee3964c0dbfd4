#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/RotatingLogFile.h"
#include "support/TestTempDir.h"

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

}  // namespace
