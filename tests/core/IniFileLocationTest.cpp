/*
 * Checks which settings file LocateIniFile picks, and which path it reports when there is none.
 * The order is the file named for the run, the executable's directory, the directory named in the
 * registry file, then the user's configuration folder. The fixture builds all of these under a
 * temporary directory and points XDG_CONFIG_HOME and the executable's directory there, so each
 * test only adds the files it needs. Both settings belong to the whole process and are therefore
 * undone after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/IniFileLocation.h"
#include "core/RegistryReader.h"
#include "support/ScopedWorkingDirectory.h"
#include "support/TestTempDir.h"

namespace {

// Sets an environment variable for the test's length and puts the old value back.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // An empty optional means the variable was not set, which differs from set but empty, so it is
    // removed again. Objects for the same name may nest: each puts back what it found, in reverse
    // order.
    ~EnvironmentVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class LocateIniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(executable);
        SetExecutableDirectory(executable + "/");
    }
    void TearDown() override { SetExecutableDirectory(""); }

    // Writes below the fixture's own config folder, which the lookup reads only while
    // XDG_CONFIG_HOME points there.
    void WriteRegistry(const std::string& text) {
        std::filesystem::create_directories(dir.File("config/KelpTools"));
        TestTempDir::Write(dir.File("config/KelpTools/Korvane.reg"), text);
    }
    // The result says whether the file exists; path receives the candidate in either case,
    // replacing what it held.
    bool Locate(std::string& path) { return LocateIniFile("Korvane", "Korvane.ini", path, "IniFile"); }

    // The order of these members matters: the two below are initialised from dir, and on
    // destruction the variable is restored before dir goes.
    TestTempDir dir;
    std::string executable = dir.File("bin");
    EnvironmentVariable config{"XDG_CONFIG_HOME", dir.File("config")};
};

TEST_F(LocateIniFileTest, AFileBesideTheExecutableWins) {
    TestTempDir::Write(executable + "/Korvane.ini", "");
    std::filesystem::create_directory(dir.File("cfg"));
    TestTempDir::Write(dir.File("cfg/Korvane.ini"), "");
    // The registry's directory holds a file as well, so only precedence can decide the result.
    WriteRegistry("[Software\\KelpTools\\Korvane]\nIniFile=" + dir.File("cfg") + "\n");
    std::string path = "stale";
    EXPECT_TRUE(Locate(path));
    EXPECT_EQ(path, executable + "/Korvane.ini");
}

TEST_F(LocateIniFileTest, TheRegistryNamesTheDirectory) {
    std::filesystem::create_directory(dir.File("cfg"));
    TestTempDir::Write(dir.File("cfg/Korvane.ini"), "");
    for (const std::string& value : {dir.File("cfg"), dir.File("cfg") + "/"}) {
        SCOPED_TRACE(value);
        // The IniFile under [Other] must not be taken, key and value names match in any case, and
        // the carriage return must not end up in the path.
        WriteRegistry("[Other]\nIniFile=/nowhere\n\n[software\\kelptools\\korvane]\r\nInifile=" + value +
                      "\r\n");
        std::string path;
        EXPECT_TRUE(Locate(path));
        EXPECT_EQ(path, dir.File("cfg/Korvane.ini"));
    }
}

// Where neither the executable's directory nor the registry names a settings file, the settings
// are the user's own: $XDG_CONFIG_HOME/korvane/Korvane.ini. A directory the registry names stays
// the candidate, whether or not the file is there.
TEST_F(LocateIniFileTest, EachFailureLeavesItsCandidate) {
    const std::string user = dir.File("config/korvane/Korvane.ini");
    const struct {
        const char* name;
        const char* registry;  // null: no registry file
        std::string path;
    } cases[] = {
        {"no registry file", nullptr, user},
        {"key absent", "[Software\\KelpTools\\Other]\nIniFile=/cfg\n", user},
        {"value absent", "[Software\\KelpTools\\Korvane]\nOther=/cfg\n", user},
        {"value empty", "[Software\\KelpTools\\Korvane]\nIniFile=\n", user},
        {"no file in the directory", "[Software\\KelpTools\\Korvane]\nIniFile=/nonexistent/cfg\n",
         "/nonexistent/cfg/Korvane.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the registry file and the user's file of the previous row; a leftover Korvane.ini
        // would make the next first lookup succeed.
        std::filesystem::remove_all(dir.File("config"));
        if (c.registry) WriteRegistry(c.registry);
        std::string path = "stale";
        EXPECT_FALSE(Locate(path));
        EXPECT_EQ(path, c.path);
        // The lookup itself makes nothing.
        EXPECT_FALSE(std::filesystem::exists(dir.File("config/korvane")));
        std::filesystem::create_directories(dir.File("config/korvane"));
        TestTempDir::Write(user, "");
        // With the user's file now in place, rows that had it as candidate succeed. The last row
        // still fails, as a directory named in the registry is not given up for the user's folder.
        const bool found = Locate(path);
        if (c.path == user) {
            EXPECT_TRUE(found);
            EXPECT_EQ(path, user);
        } else {
            EXPECT_FALSE(found);
            EXPECT_EQ(path, c.path);
        }
    }
}

// XDG_CONFIG_HOME unset, empty or relative: the home's .config. Without either, no candidate.
TEST_F(LocateIniFileTest, TheUserFolderFollowsTheBaseDirectoryRules) {
    EnvironmentVariable home("HOME", dir.File("home"));
    for (const char* value : {"", "relative/config"}) {
        SCOPED_TRACE(value);
        EnvironmentVariable unusable("XDG_CONFIG_HOME", value);
        std::string path;
        EXPECT_FALSE(Locate(path));
        EXPECT_EQ(path, dir.File("home/.config/korvane/Korvane.ini"));
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable set, path is emptied rather than left stale. The plain unsetenv calls
    // need no undoing here, since the destructors of home and config restore the saved values.
    std::string path = "stale";
    EXPECT_FALSE(Locate(path));
    EXPECT_EQ(path, "");
    EXPECT_EQ(GetUserIniFile("Korvane.ini"), "");
}

// The file named for the run (the command line's) stands for the whole lookup, found or not.
TEST_F(LocateIniFileTest, TheFileOfTheRunWins) {
    TestTempDir::Write(executable + "/Korvane.ini", "");
    const std::string chosen = dir.File("chosen.ini");
    SetIniFileForRun(chosen);
    std::string path;
    // The executable's file exists, yet the lookup does not fall back to it.
    EXPECT_FALSE(Locate(path));
    EXPECT_EQ(path, chosen);
    TestTempDir::Write(chosen, "");
    EXPECT_TRUE(Locate(path));
    EXPECT_EQ(path, chosen);
    // The choice lasts from one lookup to the next, so it has to be withdrawn before the
    // executable's file is found again.
    SetIniFileForRun("");
    EXPECT_TRUE(Locate(path));
    EXPECT_EQ(path, executable + "/Korvane.ini");
}

// A bare check for existence would accept the directory; instead the lookup moves on to the user's
// folder.
TEST_F(LocateIniFileTest, ADirectoryNamedLikeTheFileDoesNotCount) {
    std::filesystem::create_directory(executable + "/Korvane.ini");
    std::string path;
    EXPECT_FALSE(Locate(path));
    EXPECT_EQ(path, dir.File("config/korvane/Korvane.ini"));
}

// A relative XDG_CONFIG_HOME counts for neither the settings folder nor the registry stand-in:
// which settings a start uses does not depend on the folder it starts from.
TEST_F(LocateIniFileTest, ARelativeConfigurationFolderIsIgnoredByTheRegistryToo) {
    EnvironmentVariable home("HOME", dir.File("home"));
    EnvironmentVariable relative("XDG_CONFIG_HOME", "config");
    // From this folder the relative "config" would lead to the very registry file written next,
    // and through it to named/Korvane.ini. Locate would then succeed, so its failure shows that
    // the value was ignored.
    const ScopedWorkingDirectory start(dir.Path());
    WriteRegistry("[Software\\KelpTools\\Korvane]\nIniFile=" + dir.File("named") + "\n");
    std::filesystem::create_directories(dir.File("named"));
    TestTempDir::Write(dir.File("named/Korvane.ini"), "");
    EXPECT_EQ(RegistryReader::GetRegistryFileName(), dir.File("home") + "/.config/KelpTools/Korvane.reg");
    std::string path;
    EXPECT_FALSE(Locate(path));
    EXPECT_EQ(path, dir.File("home/.config/korvane/Korvane.ini"));
}

// A registry stand-in that is no regular file (a named pipe nobody writes) is a missing key, read
// at once.
TEST_F(LocateIniFileTest, ARegistryThatIsNoRegularFileIsAMissingKey) {
    std::filesystem::create_directories(dir.File("config/KelpTools"));
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that did not
    // check the file type would hang here. Mode 0600 rules out missing permission as the reason
    // for the refusal.
    ASSERT_EQ(::mkfifo(dir.File("config/KelpTools/Korvane.reg").c_str(), 0600), 0);
    RegistryReader registry;
    EXPECT_FALSE(registry.OpenKey("\\Software\\KelpTools\\Korvane"));
    std::string path;
    EXPECT_FALSE(Locate(path));
    EXPECT_EQ(path, dir.File("config/korvane/Korvane.ini"));
}

TEST(RegistryReader, FallsBackToTheHomeConfiguration) {
    TestTempDir dir;
    EnvironmentVariable config("XDG_CONFIG_HOME", "");
    EnvironmentVariable home("HOME", dir.Path());
    EXPECT_EQ(RegistryReader::GetRegistryFileName(), dir.Path() + "/.config/KelpTools/Korvane.reg");
    RegistryReader registry;
    EXPECT_FALSE(registry.OpenKey("\\Software\\KelpTools\\Korvane"));
    // Reading after a failed OpenKey is allowed and gives an empty string.
    EXPECT_EQ(registry.ReadString("IniFile"), "");
}

TEST(GetExecutableDirectory, IsTheDirectoryOfTheRunningProgram) {
    const std::string directory = GetExecutableDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    // Ties the test to the program's file name: renaming core_tests makes this check fail.
    EXPECT_TRUE(std::filesystem::is_regular_file(directory + "core_tests"));
}

}  // namespace
