// The administrator's settings beneath the user's: what a layered settings file reads and writes,
// and where the administrator's files are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"

namespace {

class LayeredSettingsTest : public ::testing::Test {
protected:
    TestTempDir dir;
    std::string user = dir.File("user.ini");
    std::string admin = dir.File("admin.ini");
    std::string site = dir.File("site.ini");
};

// A value comes from the user's file first, then from each file beneath it in order; keys and
// sections are the union, the user's first.
TEST_F(LayeredSettingsTest, AValueIsReadFromTheUsersFileThenFromTheDefaultsInOrder) {
    TestTempDir::Write(user, "[Config]\nPortList=7009\nInactivityInterval=\n[Mine]\nA=1\n");
    TestTempDir::Write(admin,
                       "[Config]\nHostNameList=reporting.example.net\nPortList=7001\nLoadTimeout=0x10\n"
                       "InactivityInterval=30\nUseIt=1\n[Admin]\nB=2\n");
    TestTempDir::Write(site, "[config]\nhostnamelist=other.example.net\nWorkingDir=/srv/work/\n");
    const BaseIniFile settings(user, {admin, site, dir.File("missing.ini")});
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"PortList", "7009"},                       // the user's wins
        {"HostNameList", "reporting.example.net"},  // the first default that has it
        {"WorkingDir", "/srv/work/"},               // the last one
        {"InactivityInterval", ""},                 // an empty value of the user's is a value
        {"EncryptionKey", "(none)"},                // nobody's
    };
    for (const auto& c : cases) EXPECT_EQ(settings.ReadString("Config", c.key, "(none)"), c.value) << c.key;
    EXPECT_EQ(settings.ReadInteger("Config", "LoadTimeout", 300), 16);
    EXPECT_TRUE(settings.ReadBool("Config", "UseIt", false));
    EXPECT_EQ(settings.ReadCount("Config", "LoadTimeout"), 16);
    KeyDataVector hosts;
    settings.ReadKeyList("Config", "HostNameList", ",", hosts);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].Key, "reporting.example.net");
    EXPECT_TRUE(settings.HasOwnKey("Config", "PortList"));
    EXPECT_FALSE(settings.HasOwnKey("Config", "HostNameList"));
    EXPECT_TRUE(settings.SectionExists("Admin"));
    EXPECT_TRUE(settings.SectionExists("Mine"));
    std::vector<std::string> keys;
    settings.ReadSection("Config", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"PortList", "InactivityInterval", "HostNameList", "LoadTimeout",
                                              "UseIt", "WorkingDir"}));
    std::vector<std::string> lines;
    settings.ReadSectionValues("Config", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"PortList=7009",
                                               "InactivityInterval=", "HostNameList=reporting.example.net",
                                               "LoadTimeout=0x10", "UseIt=1", "WorkingDir=/srv/work/"}));
}

// Every write and delete is the user's: the files beneath are never touched, a key deleted from
// the user's file reads as the administrator has it, and a new section's name is new in all.
TEST_F(LayeredSettingsTest, WritesGoToTheUsersFileAloneAndTheDefaultsStayAsTheyWere) {
    const std::string adminText =
        "[Config]\nEncryptionKey=0123456789abcdef\nPortList=7001\n[2021123456]\nX=1\n";
    TestTempDir::Write(admin, adminText);
    {
        BaseIniFile settings(user, {admin});
        settings.WriteString("Config", "DefaultWorkspace", "/home/me/desk.wrk");
        settings.WriteString("Config", "PortList", "7002");
        EXPECT_EQ(settings.ReadString("Config", "PortList", ""), "7002");
        std::tm moment{};
        moment.tm_year = 121;
        moment.tm_mon = 0;
        moment.tm_mday = 2;
        moment.tm_hour = 3;
        moment.tm_min = 4;
        moment.tm_sec = 5;
        EXPECT_EQ(settings.MakeSectionName(moment, 6), "2021123456_1");
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_EQ(TestTempDir::Read(admin), adminText);
    EXPECT_EQ(TestTempDir::Read(user), "[Config]\nDefaultWorkspace=/home/me/desk.wrk\nPortList=7002\n\n");
    {
        BaseIniFile settings(user, {admin});
        settings.DeleteKey("Config", "PortList");
        EXPECT_EQ(settings.ReadString("Config", "PortList", ""), "7001");
    }
    EXPECT_EQ(TestTempDir::Read(admin), adminText);
    EXPECT_EQ(TestTempDir::Read(user), "[Config]\nDefaultWorkspace=/home/me/desk.wrk\n\n");
}

// The user's own file named among the defaults is read once, as the user's; a file of defaults
// that cannot be read counts as empty.
TEST_F(LayeredSettingsTest, TheUsersOwnFileIsNoDefaultOfItself) {
    TestTempDir::Write(user, "[Config]\nPortList=7009\n");
    std::filesystem::create_directory(dir.File("adir"));
    BaseIniFile settings(user, {user, dir.File("adir")});
    settings.DeleteKey("Config", "PortList");
    EXPECT_EQ(settings.ReadString("Config", "PortList", "(none)"), "(none)");
}

class AdministratorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(executable);
        SetExecutableDirectory(executable + "/");
        environment.Set("XDG_CONFIG_HOME", dir.File("config").c_str());
    }
    void TearDown() override { SetExecutableDirectory(""); }
    std::string AdminFile(const std::string& folder) {
        std::filesystem::create_directories(dir.File(folder + "/korvane"));
        const std::string file = dir.File(folder + "/korvane/Korvane.ini");
        TestTempDir::Write(file, "[Config]\n");
        return file;
    }

    TestTempDir dir;
    std::string executable = dir.File("bin");
    ScopedEnvironment environment;
};

// Each folder of XDG_CONFIG_DIRS that holds korvane/Korvane.ini, in order, once; relative and
// empty entries are no folders.
TEST_F(AdministratorFilesTest, AreTheFilesOfTheConfigFoldersInTheirOrder) {
    const std::string first = AdminFile("xdg1");
    const std::string second = AdminFile("xdg2");
    const std::string list = dir.File("xdg1") + ":relative:" + dir.File("none") + "::" + dir.File("xdg2/") +
                             ":" + dir.File("xdg1");
    environment.Set("XDG_CONFIG_DIRS", list.c_str());
    EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), (std::vector<std::string>{first, second}));
    environment.Set("XDG_CONFIG_DIRS", dir.File("none").c_str());
    EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), std::vector<std::string>());
}

// Unset or empty, the list is /etc/xdg (whose file this machine may or may not have).
TEST_F(AdministratorFilesTest, WithoutTheVariableTheSystemFolderIsLookedIn) {
    const std::string system = "/etc/xdg/korvane/Korvane.ini";
    const std::vector<std::string> expected = std::filesystem::is_regular_file(system)
                                                  ? std::vector<std::string>{system}
                                                  : std::vector<std::string>{};
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        environment.Set("XDG_CONFIG_DIRS", value);
        EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), expected);
    }
}

// A Korvane.ini beside the executable that the user may write stays the user's settings file; one
// the user cannot write is the administrator's, read before the config folders', and the lookup of
// the user's file goes on without it.
TEST_F(AdministratorFilesTest, AReadOnlyFileBesideTheExecutableIsTheAdministrators) {
    const std::string beside = executable + "/Korvane.ini";
    const std::string xdg = AdminFile("xdg");
    environment.Set("XDG_CONFIG_DIRS", dir.File("xdg").c_str());
    TestTempDir::Write(beside, "[Config]\n");
    std::string path;
    EXPECT_TRUE(LocateIniFile("Korvane", "Korvane.ini", path, "IniFile"));
    EXPECT_EQ(path, beside);
    EXPECT_TRUE(IsWritableIniFile(beside));
    EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), std::vector<std::string>{xdg});

    std::filesystem::permissions(beside,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::replace);
    EXPECT_FALSE(IsWritableIniFile(beside));
    EXPECT_FALSE(LocateIniFile("Korvane", "Korvane.ini", path, "IniFile"));
    EXPECT_EQ(path, dir.File("config/korvane/Korvane.ini"));
    EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), (std::vector<std::string>{beside, xdg}));
    EXPECT_FALSE(IsWritableIniFile(dir.File("missing.ini")));
}

}  // namespace
