// The administrator's settings beneath the user's: what a layered settings file reads and writes,
// and where the administrator's files are found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "support/LogRecorder.h"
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

// The user's own file named among the defaults (an administrator's file that is also the user's)
// is read as a default too: a key deleted from the user's copy reads as the file has it, its fixed
// values hold, and no write-back reaches it. A file of defaults that cannot be read counts as empty.
TEST_F(LayeredSettingsTest, TheUsersOwnFileAmongTheDefaultsIsReadAsADefault) {
    const std::string text = "[Config]\nPortList=7009\nHostNameList[$i]=fixed.example.net\n";
    TestTempDir::Write(user, text);
    std::filesystem::create_directory(dir.File("adir"));
    {
        BaseIniFile settings(user, {user, dir.File("adir")});
        EXPECT_TRUE(settings.DeleteKey("Config", "PortList"));
        EXPECT_EQ(settings.ReadString("Config", "PortList", "(none)"), "7009");
        EXPECT_EQ(settings.ReadString("Config", "HostNameList", "(none)"), "fixed.example.net");
        EXPECT_FALSE(settings.Flush());
        EXPECT_EQ(settings.FlushError(),
                  "the file is read-only: it is the administrator's settings file " + user);
    }
    EXPECT_EQ(TestTempDir::Read(user), text);
}

// Values the administrator fixes: "Key[$i]" fixes a key, "[Section][$i]" every key of its section,
// those the file gives in a plain [Section] too; a section fixed gives only its own keys. A fixed
// value is read from the first file that fixes it, over the user's file and a plain value of a
// file before it; a store or delete of it is refused and leaves the user's file as it was. In the
// user's file the mark is a part of the key's name.
TEST_F(LayeredSettingsTest, AFixedValueIsTheAdministratorsWhateverTheUsersFileHolds) {
    const std::string siteText =
        "[Config]\nPortList[$i]=7001\nLoadTimeout [$i]=600\n[Window][$i]\nWidth=800\n[Window]\nHeight=600\n";
    TestTempDir::Write(admin,
                       "[Config]\nHostNameList[$i]=admin.example.net\nPortList=7005\nLoadTimeout=60\n"
                       "HostNameList=other.example.net\n");
    TestTempDir::Write(site, siteText);
    const std::string userText =
        "[Config]\nHostNameList=user.example.net\nPortList=7009\nInactivityInterval=30\n"
        "HostNameList[$i]=mark.example.net\n[Window]\nWidth=1024\nLeft=5\n[Mine]\nA=1\n";
    TestTempDir::Write(user, userText);
    {
        BaseIniFile settings(user, {admin, site});
        const struct {
            const char* section;
            const char* key;
            const char* value;
            const std::string* fixedBy;  // null: not fixed
            bool own;                    // the value read is the user's
        } cases[] = {
            {"Config", "HostNameList", "admin.example.net", &admin, false},  // over the user's
            {"config", "hostnamelist", "admin.example.net", &admin, false},  // names without regard to case
            {"Config", "PortList", "7001", &site, false},           // over the first file's plain value
            {"Config", "LoadTimeout", "600", &site, false},         // a blank before the mark
            {"Config", "InactivityInterval", "30", nullptr, true},  // the user's own
            {"Config", "HostNameList[$i]", "mark.example.net", nullptr, true},  // a mark in the user's file
            {"Window", "Width", "800", &site, false},                           // the fixed section's
            {"Window", "Height", "600", &site, false},                          // its plain [Window] too
            {"Window", "Left", "(none)", &site, false},                         // a key it does not give
            {"Mine", "A", "1", nullptr, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.section) + "/" + c.key);
            EXPECT_EQ(settings.ReadString(c.section, c.key, "(none)"), c.value);
            EXPECT_EQ(settings.FixedBy(c.section, c.key), c.fixedBy ? *c.fixedBy : "");
            EXPECT_EQ(BaseIniFile::FixedBy({admin, site}, c.section, c.key), c.fixedBy ? *c.fixedBy : "");
            EXPECT_EQ(settings.HasOwnKey(c.section, c.key), c.own);
            if (!c.fixedBy) continue;
            EXPECT_FALSE(settings.WriteString(c.section, c.key, "changed"));
            EXPECT_FALSE(settings.WriteInteger(c.section, c.key, 1));
            EXPECT_FALSE(settings.WriteBool(c.section, c.key, true));
            EXPECT_FALSE(settings.DeleteKey(c.section, c.key));
            EXPECT_EQ(settings.ReadString(c.section, c.key, "(none)"), c.value);
        }
        EXPECT_TRUE(settings.SectionExists("Window"));
        std::vector<std::string> keys;
        settings.ReadSection("Window", keys);
        EXPECT_EQ(keys, (std::vector<std::string>{"Width", "Height"}));
        EXPECT_TRUE(settings.ChangedKeys().empty());
        EXPECT_TRUE(settings.WriteString("Mine", "B", "2"));
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_EQ(TestTempDir::Read(user), userText + "B=2\n");
    EXPECT_EQ(TestTempDir::Read(site), siteText);
    // A file that cannot be read fixes nothing.
    EXPECT_EQ(BaseIniFile::FixedBy({dir.File("missing.ini"), dir.Path(), site}, "Config", "PortList"), site);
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
    const std::vector<std::string> expected =
        std::filesystem::exists(system) ? std::vector<std::string>{system} : std::vector<std::string>{};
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

// An administrator's file that is there but cannot be read as settings is found and said with its
// reason (as for root too: a directory, a named pipe, a file past 16 MiB), in the log once however
// many reads meet it; a missing one, a link to nothing and a readable one are not.
TEST_F(AdministratorFilesTest, OneThatCannotBeReadIsFoundWithItsReason) {
    std::filesystem::create_directories(dir.File("xdg/korvane"));
    const std::string file = dir.File("xdg/korvane/Korvane.ini");
    const std::string second = AdminFile("xdg2");
    environment.Set("XDG_CONFIG_DIRS", (dir.File("xdg") + ":" + dir.File("xdg2")).c_str());
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;  // empty: none found
    } cases[] = {
        {"missing", [] {}, ""},
        {"a link to nothing", [&] { std::filesystem::create_symlink(dir.File("none"), file); }, ""},
        {"a readable file", [&] { TestTempDir::Write(file, "[Config]\n"); }, ""},
        {"a directory", [&] { std::filesystem::create_directory(file); },
         "it is not a regular file but a directory"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "it is not a regular file but a named pipe"},
        {"past 16 MiB",
         [&] {
             TestTempDir::Write(file, "");
             std::filesystem::resize_file(file, (16 << 20) + 1);
         },
         "it is larger than 16 MiB"},
        {"a link to a named pipe",
         [&] {
             ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
             std::filesystem::create_symlink(dir.File("fifo"), file);
         },
         "it is not a regular file but a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        std::filesystem::remove(dir.File("fifo"));
        c.make();
        std::string path = "(unset)";
        std::string reason = "(unset)";
        EXPECT_EQ(FindUnreadableDefaultIniFile("Korvane.ini", path, reason), *c.reason != 0);
        EXPECT_EQ(reason, c.reason);
        if (*c.reason == 0) continue;
        EXPECT_EQ(path, file);
        // It stands among the administrator's files, so that a read of them says it once.
        EXPECT_EQ(LocateDefaultIniFiles("Korvane.ini"), (std::vector<std::string>{file, second}));
        LogRecorder log;
        ASSERT_TRUE(log.installed);
        for (int i = 0; i < 3; ++i)
            BaseIniFile settings(dir.File("user.ini"), LocateDefaultIniFiles("Korvane.ini"));
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].text,
                  "Unable to read the administrator's settings file " + file + ": " + c.reason);
    }
}

// No write-back reaches an administrator's file, through a symbolic link, a hard link or its own
// name, though its folder and the file would let the user write it: it fails as for a read-only
// file, with the file named, and the values stay with the object for a later write-back. A file
// of defaults the object was given is as safe, wherever it is.
TEST_F(AdministratorFilesTest, NoWriteReachesAnAdministratorsFile) {
    const std::string adminFile = AdminFile("xdg");
    const std::string text = "; the desk's\r\n[Config]\r\nHostNameList=admin.example.net\r\n";
    TestTempDir::Write(adminFile, text);
    const std::string other = dir.File("defaults.ini");
    TestTempDir::Write(other, text);
    environment.Set("XDG_CONFIG_DIRS", dir.File("xdg").c_str());
    const std::string user = dir.File("user.ini");
    const struct {
        const char* name;
        std::function<void()> make;
        std::string target;
        std::vector<std::string> defaults;
    } cases[] = {
        {"a symbolic link", [&] { std::filesystem::create_symlink(adminFile, user); }, adminFile, {}},
        {"a link to a link",
         [&] {
             std::filesystem::create_symlink(adminFile, dir.File("link"));
             std::filesystem::create_symlink("link", user);
         },
         adminFile,
         {}},
        {"a hard link", [&] { std::filesystem::create_hard_link(adminFile, user); }, adminFile, {}},
        {"its own name", [] {}, adminFile, {}},
        {"a file of defaults", [&] { std::filesystem::create_symlink(other, user); }, other, {other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(user);
        std::filesystem::remove(dir.File("link"));
        c.make();
        const std::string name = std::string(c.name) == "its own name" ? adminFile : user;
        {
            BaseIniFile settings(name, c.defaults);
            EXPECT_TRUE(settings.WriteString("Config", "HostNameList", "user.example.net"));
            EXPECT_FALSE(settings.Flush());
            EXPECT_EQ(settings.FlushError(),
                      "the file is read-only: it is the administrator's settings file " + c.target);
            EXPECT_EQ(settings.ChangedKeys(), std::vector<std::string>{"Config/HostNameList"});
            EXPECT_EQ(settings.ReadString("Config", "HostNameList", ""), "user.example.net");
        }
        EXPECT_EQ(TestTempDir::Read(adminFile), text);
        EXPECT_EQ(TestTempDir::Read(other), text);
    }
    // A file of the user's own beside them is written as ever.
    std::filesystem::remove(user);
    {
        BaseIniFile settings(user, {adminFile});
        settings.WriteString("Config", "HostNameList", "user.example.net");
        EXPECT_TRUE(settings.Flush()) << settings.FlushError();
    }
    EXPECT_EQ(TestTempDir::Read(user), "[Config]\nHostNameList=user.example.net\n\n");
}

}  // namespace
