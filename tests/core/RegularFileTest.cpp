// The reading of a user's file: a regular file within its bound is read whole; whatever else the
// path names is refused at once with the reason, never waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/RegularFile.h"
#include "support/TestTempDir.h"

namespace {

using Links = RegularFile::Links;

struct RegularFileCase {
    const char* name;
    std::string path;
    Links links;
    std::string reason;  // empty: read
    std::string text{};  // what is read
};

const std::string kPlain = "[S]\nK=v\n";
const std::string kFull(100, 'x');

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestTempDir::Write(dir.File("plain.ini"), kPlain);
        TestTempDir::Write(dir.File("full.ini"), kFull);
        TestTempDir::Write(dir.File("over.ini"), std::string(101, 'x'));
        ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
        std::filesystem::create_directory(dir.File("folder"));
        std::filesystem::create_symlink("/dev/full", dir.File("full-link"));
        std::filesystem::create_symlink("/dev/zero", dir.File("zero-link"));
        std::filesystem::create_symlink("plain.ini", dir.File("plain-link"));
    }
    TestTempDir dir;
};

// Each kind of file that is no regular file, a file past its bound, and a link where links are
// refused: refused with the reason, at once (a pipe without a writer would hang an ordinary open,
// a device would be read without end); a regular file at its bound, or through a link where links
// are followed, is read. What is read is compared with the bytes written, never read again here
// (the test's own read of a pipe would wait for a writer when the check lets one through).
TEST_F(RegularFileTest, ReadsOnlyARegularFileWithinItsBound) {
    const RegularFileCase cases[] = {
        {"a regular file", dir.File("plain.ini"), Links::Refuse, "", kPlain},
        {"a file at its bound", dir.File("full.ini"), Links::Refuse, "", kFull},
        {"a link to a regular file, followed", dir.File("plain-link"), Links::Follow, "", kPlain},
        {"a file past its bound", dir.File("over.ini"), Links::Refuse, "it is larger than 100 bytes"},
        {"a named pipe", dir.File("pipe"), Links::Follow, "it is not a regular file but a named pipe"},
        {"a directory", dir.File("folder"), Links::Follow, "it is not a regular file but a directory"},
        {"/dev/zero", "/dev/zero", Links::Refuse, "it is not a regular file but a character device"},
        {"a link to /dev/zero", dir.File("zero-link"), Links::Follow,
         "it is not a regular file but a character device"},
        {"a link to /dev/full, refused", dir.File("full-link"), Links::Refuse,
         "it is not a regular file but a symbolic link"},
        {"a link to a regular file, refused", dir.File("plain-link"), Links::Refuse,
         "it is not a regular file but a symbolic link"},
    };
    for (const RegularFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "left over";
        std::string error;
        bool missing = true;
        const bool read = RegularFile::Read(c.path, 100, c.links, text, error, &missing);
        EXPECT_EQ(read, c.reason.empty());
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(missing);
        EXPECT_EQ(text, read ? c.text : std::string());
        const int fd = RegularFile::Open(c.path, 100, c.links, error);
        EXPECT_EQ(fd >= 0, c.reason.empty());
        EXPECT_EQ(error, c.reason);
        if (fd >= 0) ::close(fd);
    }
}

// Nothing at the path reads as an empty file (a file not made yet); opening it says why.
TEST_F(RegularFileTest, NothingAtThePathIsAnEmptyFile) {
    for (const std::string& path : {dir.File("none.ini"), dir.File("plain.ini/below")}) {
        SCOPED_TRACE(path);
        std::string text = "left over", error = "left over";
        bool missing = false;
        EXPECT_TRUE(
            RegularFile::Read(path, RegularFile::kSettingsBound, Links::Refuse, text, error, &missing));
        EXPECT_TRUE(missing);
        EXPECT_EQ(text, "");
        EXPECT_EQ(error, "");
        EXPECT_EQ(RegularFile::Open(path, RegularFile::kUnbounded, Links::Follow, error), -1);
        EXPECT_NE(error, "");
    }
}

TEST(RegularFileText, BoundsAreSaidInMebibytesWhenWhole) {
    EXPECT_EQ(RegularFile::TooLargeText(RegularFile::kSettingsBound), "it is larger than 16 MiB");
    EXPECT_EQ(RegularFile::TooLargeText(1000), "it is larger than 1000 bytes");
}

}  // namespace
