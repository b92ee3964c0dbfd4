/*
 * Checks where the program's per-user folders lie and how they are made. The path functions read
 * the environment when they are called, so a test changes a variable and simply calls again. A
 * path comes from an absolute XDG variable or else from HOME. Make creates the folders of a given
 * path, and WorkingDirectory does so for the default one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/UserFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"

namespace {

// Gives 0 when stat fails, so that a missing folder fails the comparison with its expected mode.
mode_t FolderMode(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(UserFolders, EachFolderFollowsItsVariableElseTheHome) {
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/zoe");
    const struct {
        const char* variable;
        std::string (*folder)();
        const char* fallback;
    } folders[] = {
        {"XDG_CONFIG_HOME", &UserFolders::Config, "/home/zoe/.config/korvane/"},
        {"XDG_DATA_HOME", &UserFolders::Data, "/home/zoe/.local/share/korvane/"},
        {"XDG_STATE_HOME", &UserFolders::State, "/home/zoe/.local/state/korvane/"},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.variable);
        environment.Set(f.variable, "/srv/x");
        EXPECT_EQ(f.folder(), "/srv/x/korvane/");
        environment.Set(f.variable, "/srv/x/");
        EXPECT_EQ(f.folder(), "/srv/x/korvane/");
        // Unset, empty or relative: the home's.
        for (const char* unusable : {static_cast<const char*>(nullptr), "", "srv/x"}) {
            environment.Set(f.variable, unusable);
            EXPECT_EQ(f.folder(), f.fallback);
        }
        // The variable still holds the relative srv/x from the loop above, so with HOME gone too
        // there is nothing to build on and the path is empty.
        environment.Set("HOME", nullptr);
        EXPECT_EQ(f.folder(), "");
        environment.Set("HOME", "/home/zoe");
    }
    environment.Set("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(UserFolders::DefaultWorkingDirectory(), "/srv/data/korvane/work/");
}

TEST(UserFolders, MakesEachMissingFolderForTheUserAlone) {
    TestTempDir dir;
    // Made beforehand with a mode of its own: Make keeps the mode of a folder that exists, and
    // 0700 goes to those it adds.
    std::filesystem::create_directory(dir.File("kept"));
    ::chmod(dir.File("kept").c_str(), 0755);
    std::string error;
    ASSERT_TRUE(UserFolders::Make(dir.File("kept/a/b/"), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(FolderMode(dir.File("kept")), 0755u);
    EXPECT_EQ(FolderMode(dir.File("kept/a")), 0700u);
    EXPECT_EQ(FolderMode(dir.File("kept/a/b")), 0700u);
    EXPECT_TRUE(UserFolders::Make(dir.File("kept/a/b"), error));
}

// A folder under a regular file cannot be made, whoever runs the test (root included).
TEST(UserFolders, AFolderUnderAFileIsRefusedWithItsReason) {
    TestTempDir dir;
    TestTempDir::Write(dir.File("file"), "");
    std::string error;
    EXPECT_FALSE(UserFolders::Make(dir.File("file/korvane/"), error));
    // The reason names the part of the path that is in the way, not the whole path asked for.
    EXPECT_EQ(error, dir.File("file") + " is not a directory");
    EXPECT_FALSE(UserFolders::Make("", error));
    EXPECT_FALSE(error.empty());
}

TEST(UserFolders, TheWorkingDirectoryIsTheSettingsOneElseTheDefaultMade) {
    TestTempDir dir;
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", dir.File("data").c_str());
    EXPECT_EQ(UserFolders::WorkingDirectory("/somewhere/else"), "/somewhere/else");
    // A directory from the settings is handed back as it stands, and the default is not made
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
    EXPECT_EQ(UserFolders::WorkingDirectory(""), dir.File("data/korvane/work/"));
    EXPECT_EQ(FolderMode(dir.File("data/korvane/work")), 0700u);
    // One that cannot be made is given all the same, for its user to report as missing.
    environment.Set("XDG_DATA_HOME", (dir.File("data/korvane/work") + "/../../../file").c_str());
    // The three steps up lead from data/korvane/work to the temporary directory, so the path runs
    // into this regular file. They resolve because work was made above.
    TestTempDir::Write(dir.File("file"), "");
    EXPECT_EQ(UserFolders::WorkingDirectory(""), dir.File("data/korvane/work/../../../file/korvane/work/"));
}

}  // namespace
