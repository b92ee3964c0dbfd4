// A file replaced whole: the parts written reach it only at the commit, the first failure's reason
// is the one given, and nothing is left beside the target whatever failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ReplacedFile.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestTempDir.h"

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

}  // namespace
