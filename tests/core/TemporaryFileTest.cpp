// Temporary files beside a target: their names keep within the directory's limit on a name, two
// targets never share a prefix, and every file is new and made with the mode less the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/TemporaryFile.h"
#include "support/TestTempDir.h"

namespace {

TEST(TemporaryFile, ANameKeepsWithinTheLimitOfItsDirectory) {
    TestTempDir dir;
    for (const std::string tag : {".", ".tmp-", ".new-"}) {
        for (std::size_t length = 230; length <= 255; ++length) {
            SCOPED_TRACE(tag + " " + std::to_string(length));
            const std::string name(length, 'n');
            std::string temporary;
            const int fd = TemporaryFile::Create(dir.File(name), tag, 0600, temporary);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ::close(fd);
            const std::filesystem::path made(temporary);
            EXPECT_EQ(made.parent_path(), dir.Path());
            EXPECT_TRUE(std::filesystem::is_regular_file(made));
            const std::string madeName = made.filename();
            EXPECT_EQ(temporary.rfind(TemporaryFile::Prefix(dir.File(name), tag), 0), 0u);
            // Cut where needed, to leave room for '~', eight digits, the tag and six characters.
            const bool fits = length + tag.size() + 6 <= 255;
            const std::size_t kept = fits ? length : 255 - 15 - tag.size();
            EXPECT_EQ(madeName.size(), fits ? length + tag.size() + 6 : 255u);
            EXPECT_EQ(madeName.substr(0, kept), name.substr(0, kept));
            EXPECT_EQ(madeName.substr(madeName.size() - 6 - tag.size(), tag.size()), tag);
            std::filesystem::remove(made);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The cut name ends in '~' and the hash of the whole name, so that names that begin alike get
// prefixes of their own; a name that fits is kept whole.
TEST(TemporaryFile, TargetsWhoseNamesBeginAlikeGetPrefixesOfTheirOwn) {
    TestTempDir dir;
    const std::string n250(250, 'n');
    EXPECT_EQ(TemporaryFile::Prefix(dir.File(n250 + ".ini"), ".tmp-"),
              dir.File(std::string(235, 'n') + "~95134ee9.tmp-"));
    EXPECT_EQ(TemporaryFile::Prefix(dir.File(n250), "."), dir.File(std::string(239, 'n') + "~a4ba52ed."));
    EXPECT_EQ(TemporaryFile::Prefix(dir.File("Korvane.ini"), ".tmp-"), dir.File("Korvane.ini.tmp-"));
    EXPECT_EQ(TemporaryFile::Prefix("Korvane.ini", ".new-"), "Korvane.ini.new-");
    EXPECT_NE(TemporaryFile::Prefix(dir.File(n250 + ".ini"), ".tmp-"),
              TemporaryFile::Prefix(dir.File(n250 + ".INI"), ".tmp-"));
}

// A name that ends as a cut one does ('~' and eight hexadecimal digits) is cut and hashed itself, so
// that a target named as another's cut name never shares its prefix; other names that fit keep
// theirs.
TEST(TemporaryFile, ANameLikeACutOneGetsAPrefixOfItsOwn) {
    TestTempDir dir;
    const std::string n235(235, 'n'), n239(239, 'n');
    const struct {
        std::string name;
        const char* tag;
        std::string prefix;  // the prefix's name in the directory
        std::string other;   // a target whose prefix it must not share; empty for none
    } cases[] = {
        {n235 + "~95134ee9", ".tmp-", n235 + "~6cad3c56.tmp-", std::string(250, 'n') + ".ini"},
        {n239 + "~a4ba52ed", ".", n239 + "~f7f7c71f.", std::string(250, 'n')},
        {"Korvane.ini~0123abcd", ".tmp-", "Korvane.ini~0123abcd~7a361033.tmp-", ""},
        {"Korvane.ini~0123ABCD", ".tmp-", "Korvane.ini~0123ABCD.tmp-", ""},
        {"Korvane.ini~0123abc", ".new-", "Korvane.ini~0123abc.new-", ""},
        {"Korvane.ini0123abcd", ".", "Korvane.ini0123abcd.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = TemporaryFile::Prefix(dir.File(c.name), c.tag);
        EXPECT_EQ(prefix, dir.File(c.prefix));
        if (!c.other.empty()) {
            EXPECT_NE(prefix, TemporaryFile::Prefix(dir.File(c.other), c.tag));
        }
        std::string temporary;
        const int fd = TemporaryFile::Create(dir.File(c.name), c.tag, 0600, temporary);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        EXPECT_EQ(temporary.rfind(prefix, 0), 0u);
        std::filesystem::remove(temporary);
    }
}

// A UTF-8 name is cut between two characters, so that the temporary's name is UTF-8 too; bytes of
// another encoding are cut where the limit falls.
TEST(TemporaryFile, ALongUtf8NameIsCutBetweenCharacters) {
    TestTempDir dir;
    std::string euros, clefs = "x", latin1(250, '\xE9');
    for (int i = 0; i < 85; ++i) euros += "\xE2\x82\xAC";
    for (int i = 0; i < 63; ++i) clefs += "\xF0\x9D\x84\x9E";
    std::string acutes;
    for (int i = 0; i < 128; ++i) acutes += "\xC3\xA9";
    const struct {
        const char* what;
        std::string name;
        const char* tag;
        std::size_t kept;  // bytes of the name before the '~'
    } cases[] = {
        {"two-byte characters", acutes, ".tmp-", 234},  // room for 235 bytes
        {"three-byte characters", euros, ".", 237},     // room for 239
        {"four-byte characters", clefs, ".new-", 233},  // room for 235
        {"Windows-1252", latin1, ".tmp-", 235},
        {"last character incomplete", euros.substr(0, 252) + "\xE2\x82", ".tmp-", 235},
        {"a surrogate", euros.substr(0, 249) + "\xED\xA0\x80", ".tmp-", 235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string temporary;
        const int fd = TemporaryFile::Create(dir.File(c.name), c.tag, 0600, temporary);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        const std::string madeName = std::filesystem::path(temporary).filename();
        EXPECT_EQ(madeName.substr(0, c.kept + 1), c.name.substr(0, c.kept) + "~");
        EXPECT_EQ(madeName.size(), c.kept + 9 + std::strlen(c.tag) + 6);
        std::filesystem::remove(temporary);
    }
}

TEST(TemporaryFile, EachFileIsNewAndMadeWithTheModeLessTheUmask) {
    TestTempDir dir;
    const struct {
        mode_t mode;
        mode_t umask;
        mode_t made;
    } cases[] = {{0666, 022, 0644}, {0666, 027, 0640}, {0600, 0, 0600}, {0600, 077, 0600}};
    const std::string target = dir.File("Lots.csv");
    TestTempDir::Write(target, "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        const mode_t saved = ::umask(c.umask);
        std::string temporary;
        const int fd = TemporaryFile::Create(target, ".", c.mode, temporary);
        ::umask(saved);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        struct stat status {};
        ASSERT_EQ(::fstat(fd, &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.made);
        EXPECT_EQ(status.st_size, 0);
        ::close(fd);
        EXPECT_EQ(temporary.rfind(target + ".", 0), 0u);
    }
    EXPECT_EQ(TestTempDir::Read(target), "old");
    // Every file made is kept: each was a new one beside the others.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1 + 4);
}

}  // namespace
