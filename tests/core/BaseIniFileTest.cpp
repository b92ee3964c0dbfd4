#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/MError.h"
#include "support/LogRecorder.h"
#include "support/TestTempDir.h"

namespace {

class BaseIniFileTest : public ::testing::Test {
protected:
    // A file holding one value, read back through a fresh object.
    std::unique_ptr<BaseIniFile> WithValue(const std::string& value) {
        TestTempDir::Write(path, "[S]\nK=" + value + "\n");
        return std::make_unique<BaseIniFile>(path);
    }

    TestTempDir dir;
    std::string path = dir.File("Korvane.ini");
};

TEST_F(BaseIniFileTest, TypedValuesSurviveTheWriteBack) {
    {
        BaseIniFile ini(path);
        ini.WriteString("Config", "WorkingDir", " /home/user/work ");
        ini.WriteString("Config", "Empty", "");
        ini.WriteInteger("Grid", "Low", INT32_MIN);
        ini.WriteInteger("Grid", "High", INT32_MAX);
        ini.WriteInteger("Grid", "Zero", 0);
        ini.WriteBool("Grid", "Bold", true);
        ini.WriteBool("Grid", "Italic", false);
        EXPECT_EQ(ini.ReadInteger("Grid", "Low", 5), INT32_MIN);  // the object reads its own writes
    }
    EXPECT_EQ(TestTempDir::Read(path),
              "[Config]\nWorkingDir= /home/user/work \nEmpty=\n\n"
              "[Grid]\nLow=-2147483648\nHigh=2147483647\nZero=0\nBold=1\nItalic=0\n\n");

    BaseIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Config", "WorkingDir", "x"), " /home/user/work ");
    EXPECT_EQ(ini.ReadString("Config", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("Config", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("Nowhere", "WorkingDir", "x"), "x");
    EXPECT_EQ(ini.ReadString("CONFIG", "workingdir", "x"), " /home/user/work ");  // names ignore case
    EXPECT_EQ(ini.ReadInteger("Grid", "Low", 5), INT32_MIN);
    EXPECT_EQ(ini.ReadInteger("Grid", "High", 5), INT32_MAX);
    EXPECT_EQ(ini.ReadInteger("Grid", "Zero", 5), 0);
    EXPECT_TRUE(ini.ReadBool("Grid", "Bold", false));
    EXPECT_FALSE(ini.ReadBool("Grid", "Italic", true));
    EXPECT_TRUE(ini.ReadBool("Grid", "Missing", true));
    EXPECT_TRUE(ini.SectionExists("grid"));
    EXPECT_FALSE(ini.SectionExists("Other"));

    std::vector<std::string> list{"stale"};
    ini.ReadSection("Grid", list);
    EXPECT_EQ(list, (std::vector<std::string>{"Low", "High", "Zero", "Bold", "Italic"}));
    ini.ReadSectionValues("Config", list);
    EXPECT_EQ(list, (std::vector<std::string>{"WorkingDir= /home/user/work ", "Empty="}));
    ini.ReadSection("Other", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(BaseIniFileTest, IntegerTextsAndTheirDefaults) {
    const struct {
        const char* text;
        int32_t integer;  // ReadInteger with default 99
        bool flag;        // ReadBool with default true
    } cases[] = {{"42", 42, true},
                 {"-7", -7, true},
                 {"+3", 3, true},
                 {"0x1F", 31, true},
                 {"0XfF", 255, true},
                 {"0", 0, false},
                 {"abc", 99, true},
                 {"", 99, true},
                 {"12abc", 99, true},
                 {"2147483648", 99, true},
                 {"-2147483648", INT32_MIN, true},
                 {"0x", 99, true},
                 {"true", 99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ini = WithValue(c.text);
        EXPECT_EQ(ini->ReadInteger("S", "K", 99), c.integer);
        EXPECT_EQ(ini->ReadBool("S", "K", true), c.flag);
    }
}

TEST_F(BaseIniFileTest, ReadsLfAndCrlfAndLeavesAFileThatWasOnlyReadAsItWas) {
    const std::string original = "; settings\r\n[Config]\r\nHostNameList = a,b\r\n\r\n[Grid]\nRowHeight=30\n";
    TestTempDir::Write(path, original);
    {
        BaseIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Config", "HostNameList", ""), " a,b");
        EXPECT_EQ(ini.ReadInteger("Grid", "RowHeight", 24), 30);
    }
    EXPECT_EQ(TestTempDir::Read(path), original);

    {
        BaseIniFile ini(path);
        ini.DeleteKey("Config", "NoSuchKey");  // still counts as a change: the file is rewritten
    }
    EXPECT_EQ(TestTempDir::Read(path), original);  // with every line as it was
}

TEST_F(BaseIniFileTest, WritesNothingWithoutAFileName) {
    { BaseIniFile ini(path); }  // a missing file that was only read is not created
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        BaseIniFile ini("");
        ini.WriteString("Config", "Key", "value");
        EXPECT_EQ(ini.ReadString("Config", "Key", ""), "value");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(BaseIniFileTest, DeleteKeyKeepsTheOtherKeys) {
    TestTempDir::Write(path, "[S]\nA=1\nB=2\nC=3\n");
    {
        BaseIniFile ini(path);
        ini.DeleteKey("s", "b");
        EXPECT_EQ(ini.ReadString("S", "B", "gone"), "gone");
    }
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nA=1\nC=3\n");
}

TEST_F(BaseIniFileTest, AValueCannotAddLinesToTheFile) {
    {
        BaseIniFile ini(path);
        ini.WriteString("S", "Title", "one\n[Other]\r\nX=1");
    }
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nTitle=one [Other]  X=1\n\n");
}

TEST_F(BaseIniFileTest, ReadCountGivesTwentyForMissingOrBadValues) {
    const struct {
        const char* value;  // null: key absent
        int32_t count;
    } cases[] = {{nullptr, 20}, {"", 20}, {"abc", 20}, {"0", 0}, {"7", 7}, {"-3", -3}, {"99999999999", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        BaseIniFile ini("");
        if (c.value) ini.WriteString("S", "ListCount", c.value);
        EXPECT_EQ(ini.ReadCount("S", "ListCount"), c.count);
    }
}

TEST_F(BaseIniFileTest, ReadKeyListSplitsAtEachSeparator) {
    const struct {
        const char* value;
        const char* separator;
        std::vector<std::string> keys;
    } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;b;", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {";", ";", {""}},
        {"x,y", ",", {"x", "y"}},
        {"single", ";", {"single"}},
        {"a::b::", "::", {"a", "b"}},
        {"a;;;b", ";;", {"a", ";b"}},
        {"a;b", "", {"a;b"}},
        {"", ";", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.separator);
        BaseIniFile ini("");
        ini.WriteString("S", "K", c.value);
        KeyDataVector list{KeyData("stale")};
        ini.ReadKeyList("S", "K", c.separator, list);
        std::vector<std::string> keys;
        for (const KeyData& entry : list) keys.push_back(entry.Key);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(BaseIniFileTest, ReadKey1ValueListReadsWholeEntries) {
    const struct {
        const char* value;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"Name(Up);Date(Down);", {{"Name", "Up"}, {"Date", "Down"}}},
        {"k1(1);k2(2)", {{"k1", "1"}}},
        {"k1(1);k2(2);", {{"k1", "1"}, {"k2", "2"}}},
        {"k();", {{"k", ""}}},
        // No name holds the entry end, so "junk;k2(2" is still the first entry's value.
        {"k1(1);junk;k2(2);", {{"k1", "1);junk;k2(2"}}},
        // A closer before its opener gives that entry an empty value; reading goes on.
        {"a)b(;c(2);", {{"a)b", ""}, {"c", "2"}}},
        {")(;", {{")", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BaseIniFile ini("");
        ini.WriteString("S", "Sort", c.value);
        Key1ValueDataVector list{Key1ValueData("stale", "x")};
        ini.ReadKey1ValueList("S", "Sort", list, ";", "(", ")");
        std::vector<std::pair<std::string, std::string>> entries;
        for (const Key1ValueData& entry : list) entries.emplace_back(entry.Key, entry.Value);
        EXPECT_EQ(entries, c.entries);
    }
}

// A value holding the marks reads back as it was written ("name(value);"), whether the list's
// entries end at ";" or at ");"; a line that is not wholly such entries reads as it always did.
TEST_F(BaseIniFileTest, ListValuesHoldingTheEntryMarksReadBackWhole) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* line;
        Entries entries;
        Entries entriesToCloserEnd{};  // with the entry end ");", where it differs
    } cases[] = {
        {"Name(a)b);Fax(F);", {{"Name", "a)b"}, {"Fax", "F"}}},
        {"Name(a);b);Fax(F);", {{"Name", "a);b"}, {"Fax", "F"}}},
        {"Name(a(b);Fax(F);", {{"Name", "a(b"}, {"Fax", "F"}}},
        {"Name(a);(b);Fax(F);", {{"Name", "a);(b"}, {"Fax", "F"}}},
        {"Name(a));Fax(F);", {{"Name", "a)"}, {"Fax", "F"}}},
        {"Name(a););Fax(F);", {{"Name", "a);"}, {"Fax", "F"}}},
        {"Name(a();Fax(F);", {{"Name", "a("}, {"Fax", "F"}}},
        {"Name(a);();Fax(F);", {{"Name", "a);("}, {"Fax", "F"}}},
        {"Name();Fax(););", {{"Name", ""}, {"Fax", ");"}}},
        {"Name();(x);Fax(F);", {{"Name", ");(x"}, {"Fax", "F"}}},
        {"Name(a;b);Fax(F);", {{"Name", "a;b"}, {"Fax", "F"}}},
        // A value holding ");", a name and "(" cannot be told from two entries: the first wins.
        {"Name(a);Zip(b);", {{"Name", "a"}, {"Zip", "b"}}},
        // Not wholly entries: the last closer or end missing, a name holding a closer, empty names.
        {"Name(a);Fax(F", {{"Name", "a"}}},
        {"Name(a)b);Fax(F)", {{"Name", "a"}}},
        {"Name)(x;Fax(F);", {{"Name)", ""}, {"Fax", "F"}}, {{"Name)", ""}}},
        {"(a);(b);", {{"", "a"}, {"", "b"}}},
    };
    for (const auto& c : cases) {
        const auto ini = WithValue(c.line);
        for (const char* end : {";", ");"}) {
            SCOPED_TRACE(std::string(c.line) + " / " + end);
            Key1ValueDataVector list;
            ini->ReadKey1ValueList("S", "K", list, end, "(", ")");
            Entries entries;
            for (const Key1ValueData& entry : list) entries.emplace_back(entry.Key, entry.Value);
            EXPECT_EQ(entries, std::string(end) == ";" || c.entriesToCloserEnd.empty()
                                   ? c.entries
                                   : c.entriesToCloserEnd);
        }
    }
}

TEST_F(BaseIniFileTest, ReadKey2ValueListStopsAtAnEntryWithoutValueSeparator) {
    const struct {
        const char* value;
        std::vector<std::vector<std::string>> entries;
    } cases[] = {
        {"k1(1,2);k2(3);k3(4,5);", {{"k1", "1", "2"}}},
        {"Name(0,80);Date(1,120);", {{"Name", "0", "80"}, {"Date", "1", "120"}}},
        {"k(,);", {{"k", "", ""}}},
        {"k(1,2,3);", {{"k", "1", "2,3"}}},
        {"k1(1,2);k2(3,4)", {{"k1", "1", "2"}}},
        {"a)b(1,2;", {}},  // closer first: no inner text, so no value separator
        {"k1(a),b););k2(3,4);", {{"k1", "a)", "b);"}, {"k2", "3", "4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BaseIniFile ini("");
        ini.WriteString("S", "ColumnOptions", c.value);
        Key2ValueDataVector list{Key2ValueData("stale", "x", "y")};
        ini.ReadKey2ValueList("S", "ColumnOptions", list, ";", "(", ",", ")");
        std::vector<std::vector<std::string>> entries;
        for (const Key2ValueData& entry : list)
            entries.push_back({entry.Key, entry.Value, entry.SecondValue});
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(BaseIniFileTest, ObjectsOnOneFileKeepEachOthersChanges) {
    TestTempDir::Write(path, "[Config]\nDefaultWorkspace=a.wrk\nOld=1\nKeep=1\n");
    auto mainWindow = std::make_unique<BaseIniFile>(path);  // open for the whole test
    mainWindow->WriteString("Window1", "Title", "Accounts");
    mainWindow->DeleteKey("Config", "Old");
    {
        BaseIniFile workspaces(path);  // short-lived: writes at once
        workspaces.DeleteKey("Config", "DefaultWorkspace");
        workspaces.WriteString("Config", "WorkingDir", "/work");
    }
    {
        BaseIniFile connection(path);  // only reads
        EXPECT_EQ(connection.ReadString("Config", "WorkingDir", ""), "/work");
    }
    EXPECT_EQ(mainWindow->ReadString("Config", "DefaultWorkspace", ""), "a.wrk");  // its own copy
    mainWindow->WriteString("Config", "Keep", "2");
    mainWindow.reset();
    EXPECT_EQ(TestTempDir::Read(path), "[Config]\nKeep=2\nWorkingDir=/work\n\n[Window1]\nTitle=Accounts\n\n");
}

TEST_F(BaseIniFileTest, AKeyWrittenAfterItsDeletionIsKept) {
    {
        BaseIniFile ini(path);
        ini.WriteString("S", "A", "1");
        ini.DeleteKey("S", "A");
        ini.WriteString("S", "B", "2");
        ini.DeleteKey("S", "B");
        ini.WriteString("S", "B", "3");
    }
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nB=3\n\n");
}

TEST_F(BaseIniFileTest, AFailedWriteBackIsLoggedAndLosesNothing) {
    LogRecorder receiver;
    ASSERT_TRUE(receiver.installed);

    const std::string inMissingDirectory = dir.File("missing/Korvane.ini");
    {
        BaseIniFile ini(inMissingDirectory);
        ini.WriteString("S", "K", "v");
    }  // must not throw
    EXPECT_FALSE(std::filesystem::exists(inMissingDirectory));
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.messages[0].level, LOG_ERROR);
    EXPECT_EQ(receiver.messages[0].text.find("Unable to write the file " + inMissingDirectory), 0u)
        << receiver.messages[0].text;

    // A path that cannot be read (a directory) is neither loaded nor replaced.
    receiver.messages.clear();
    const std::string directory = dir.File("sub");
    std::filesystem::create_directory(directory);
    TestTempDir::Write(directory + "/inside", "x");
    {
        BaseIniFile ini(directory);
        ini.WriteString("S", "K", "v");
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_EQ(TestTempDir::Read(directory + "/inside"), "x");
    ASSERT_EQ(receiver.messages.size(), 2u);
    EXPECT_EQ(receiver.messages[0].level, LOG_ERROR);
    EXPECT_EQ(receiver.messages[1].level, LOG_ERROR);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

TEST_F(BaseIniFileTest, FlushWritesBackNowAndReportsWhetherTheFileHoldsTheChanges) {
    TestTempDir::Write(path, "[S]\nA=1\n");
    {
        BaseIniFile ini(path);
        EXPECT_TRUE(ini.Flush());  // nothing written: nothing to do
        ini.WriteString("S", "B", "2");
        EXPECT_TRUE(ini.Flush());
        EXPECT_EQ(TestTempDir::Read(path), "[S]\nA=1\nB=2\n");
        EXPECT_EQ(ini.FlushError(), "");
        TestTempDir::Write(path, "[S]\nA=other\n");  // changed behind the object's back
    }  // flushed: nothing left for the destructor, the file stays as it was changed
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nA=other\n");
    {
        BaseIniFile inMemory("");
        inMemory.WriteString("S", "K", "v");
        EXPECT_TRUE(inMemory.Flush());
    }

    // Failures that hold for root too: the file is a directory, or its parent a regular file.
    LogRecorder receiver;
    ASSERT_TRUE(receiver.installed);
    const std::string directory = dir.File("sub");
    std::filesystem::create_directory(directory);
    const std::pair<std::string, int> failures[] = {{directory, EISDIR}, {path + "/Korvane.ini", ENOTDIR}};
    for (const auto& [target, cause] : failures) {
        SCOPED_TRACE(target);
        receiver.messages.clear();
        {
            BaseIniFile ini(target);
            ini.WriteString("S", "K", "v");
            EXPECT_FALSE(ini.Flush());
            EXPECT_EQ(ini.FlushError(), std::strerror(cause));
            EXPECT_EQ(ini.ReadString("S", "K", ""), "v");  // the copy in memory stays
        }
        ASSERT_FALSE(receiver.messages.empty());
        EXPECT_EQ(receiver.messages.back().level, LOG_ERROR);
        EXPECT_EQ(receiver.messages.back().text.find("Unable to write the file " + target), 0u)
            << receiver.messages.back().text;
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nA=other\n");
}

// A write-back that could not replace the file keeps the object's changes: once the cause is gone
// its next write-back, a Flush or the destructor's, puts them into the file, and only once. (A
// directory that is a regular file stops root too.)
TEST_F(BaseIniFileTest, AFailedFlushKeepsTheChangesForTheNextWriteBack) {
    LogRecorder receiver;
    const std::string expected = "; kept\n[Config]\nHost=a\nEncryptionKey=0123456789abcdef\n";
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "the destructor" : "a second Flush");
        const std::string folder = dir.File(byDestructor ? "late" : "soon");
        const std::string target = folder + "/Korvane.ini";
        TestTempDir::Write(folder, "not a directory");
        {
            BaseIniFile ini(target);
            ini.WriteString("Config", "EncryptionKey", "0123456789abcdef");
            ini.DeleteKey("Config", "Stale");
            EXPECT_FALSE(ini.Flush());
            EXPECT_EQ(ini.FlushError(), std::strerror(ENOTDIR));
            // What is left unwritten, for a box to name.
            EXPECT_EQ(ini.ChangedKeys(), (std::vector<std::string>{"Config/EncryptionKey", "Config/Stale"}));
            std::filesystem::remove(folder);
            std::filesystem::create_directory(folder);
            TestTempDir::Write(target, "; kept\n[Config]\nStale=1\nHost=a\n");
            if (byDestructor) continue;
            EXPECT_TRUE(ini.Flush());
            EXPECT_EQ(ini.FlushError(), "");
            EXPECT_TRUE(ini.ChangedKeys().empty());
            EXPECT_EQ(TestTempDir::Read(target), expected);
            TestTempDir::Write(target, "[Config]\nHost=b\n");
        }
        // Written by the Flush, the changes are not written again.
        EXPECT_EQ(TestTempDir::Read(target), "[Config]\nHost=b\n");
    }
    EXPECT_EQ(TestTempDir::Read(dir.File("late/Korvane.ini")), expected);
}

TEST_F(BaseIniFileTest, TheWriteBackKeepsTheFilePermissions) {
    TestTempDir::Write(path, "[S]\nK=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    {
        BaseIniFile ini(path);
        ini.WriteString("S", "K", "2");
    }
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nK=2\n");
}

std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST_F(BaseIniFileTest, MakeSectionNameRunsUnpaddedFieldsTogether) {
    BaseIniFile ini("");
    EXPECT_EQ(ini.MakeSectionName(Moment(2021, 3, 5, 14, 7, 9), 45), "202135147945");
    EXPECT_EQ(ini.MakeSectionName(Moment(2021, 1, 2, 3, 4, 5), 6), "2021123456");
    EXPECT_EQ(ini.MakeSectionName(Moment(2099, 12, 31, 23, 59, 59), 999), "20991231235959999");
}

TEST_F(BaseIniFileTest, MakeSectionNameNeverRepeatsASection) {
    auto mainWindow = std::make_unique<BaseIniFile>(path);
    {
        BaseIniFile other(path);
        other.WriteString("2021123456", "Title", "written meanwhile");
    }
    // The same digits for another moment, a section written by another object, and a name
    // this object made before.
    EXPECT_EQ(mainWindow->MakeSectionName(Moment(2021, 1, 11, 1, 2, 3), 4), "20211111234");
    EXPECT_EQ(mainWindow->MakeSectionName(Moment(2021, 11, 1, 1, 2, 3), 4), "20211111234_1");
    EXPECT_EQ(mainWindow->MakeSectionName(Moment(2021, 1, 2, 3, 4, 5), 6), "2021123456_1");
    mainWindow->WriteString("2021123456_2", "Title", "own copy");
    EXPECT_EQ(mainWindow->MakeSectionName(Moment(2021, 1, 2, 3, 4, 5), 6), "2021123456_3");

    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back(mainWindow->MakeSectionName());
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
}

}  // namespace

namespace {

// A settings file that is no regular file, or one past the bound, as the user's own file or the
// file a registry or --config names.
struct UnreadableSettings {
    const char* name;
    std::string reason;  // of the read
    std::string writeReason;
};

class UnreadableSettingsFile : public ::testing::Test {
protected:
    TestTempDir dir;
    std::string path;
};

}  // namespace

// Each is read as empty at once (a pipe without a writer, a device that never ends), said once
// however many objects open it, and never replaced: a value written fails its write-back with the
// reason, and what stands at the path stays.
TEST_F(UnreadableSettingsFile, IsReadAsEmptySaidOnceAndNeverReplaced) {
    const std::string device = "it is not a regular file but a character device";
    const UnreadableSettings cases[] = {
        {"a named pipe", "it is not a regular file but a named pipe",
         "it is not a regular file but a named pipe"},
        {"/dev/zero", device, device},
        {"a link to /dev/full", device, device},
        {"a directory", "it is not a regular file but a directory", std::strerror(EISDIR)},
        {"larger than 16 MiB", "it is larger than 16 MiB", "it is larger than 16 MiB"},
    };
    const auto make = [this](const std::string& name) {
        if (name == "a named pipe") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        if (name == "/dev/zero") std::filesystem::create_symlink("/dev/zero", path);
        if (name == "a link to /dev/full") std::filesystem::create_symlink("/dev/full", path);
        if (name == "a directory") std::filesystem::create_directory(path);
        if (name == "larger than 16 MiB")
            TestTempDir::Write(path, "[S]\nK=" + std::string(16 << 20, 'x') + "\n");
    };
    int n = 0;
    for (const UnreadableSettings& c : cases) {
        SCOPED_TRACE(c.name);
        path = dir.File("Korvane" + std::to_string(++n) + ".ini");
        make(c.name);
        const auto status = std::filesystem::symlink_status(path);
        LogRecorder log;
        ASSERT_TRUE(log.installed);
        for (int i = 0; i < 3; ++i) {
            BaseIniFile ini(path);
            EXPECT_EQ(ini.ReadError(), c.reason);
            EXPECT_FALSE(ini.SectionExists("S"));
            EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
        }
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].level, LOG_ERROR);
        EXPECT_EQ(log.messages[0].text, "Unable to read the file " + path + ": " + c.reason);

        BaseIniFile ini(path);
        ini.WriteString("Config", "EncryptionKey", "0123456789abcdef");
        EXPECT_FALSE(ini.Flush());
        EXPECT_EQ(ini.FlushError(), c.writeReason);
        ini.DiscardChanges();
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), status.type());
    }
    // A file that can be read again is read, and its next failure said again.
    std::filesystem::remove_all(path);
    TestTempDir::Write(path, "[S]\nK=v\n");
    EXPECT_EQ(BaseIniFile(path).ReadString("S", "K", ""), "v");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    LogRecorder log;
    { BaseIniFile ini(path); }
    EXPECT_EQ(log.messages.size(), 1u);
}

// A check set on the object comes before each write-back: its reason fails the write, also for an
// object without a file, whose values the user expects kept; once it agrees, the file is written.
TEST_F(BaseIniFileTest, AWriteCheckThatSaysNoFailsTheWriteBackWithItsReason) {
    bool folderMade = false;
    for (const std::string& file : {std::string(), path}) {
        SCOPED_TRACE(file);
        LogRecorder log;
        BaseIniFile ini(file);
        ini.SetWriteCheck([&folderMade](std::string& reason) {
            reason = "the folder cannot be made";
            return folderMade;
        });
        EXPECT_TRUE(ini.Flush());  // nothing written: nothing to check
        ini.WriteString("Config", "EncryptionKey", "k");
        EXPECT_FALSE(ini.Flush());
        EXPECT_EQ(ini.FlushError(), "the folder cannot be made");
        EXPECT_TRUE(log.Has(LOG_ERROR, "Unable to write the file " + (file.empty() ? "(none)" : file) +
                                           ": the folder cannot be made"));
        EXPECT_FALSE(std::filesystem::exists(path));
        ini.DiscardChanges();
    }
    folderMade = true;
    BaseIniFile ini(path);
    ini.SetWriteCheck([&folderMade](std::string&) { return folderMade; });
    ini.WriteString("Config", "EncryptionKey", "k");
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(TestTempDir::Read(path), "[Config]\nEncryptionKey=k\n\n");
}
