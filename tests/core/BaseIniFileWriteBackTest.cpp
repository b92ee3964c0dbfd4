// The write-back of settings files against odd line ends, other processes writing the same file,
// interrupted writes, links and permissions. Other processes are forked children; every wait for
// them is bounded.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/MIniStore.h"
#include "core/RegularFile.h"
#include "support/ChildProcess.h"
#include "support/LockHolder.h"
#include "support/LogRecorder.h"
#include "support/ScopedLockTimeout.h"
#include "support/TestTempDir.h"

namespace {

using Triple = std::tuple<std::string, std::string, std::string>;

// Every (section, key, value) a load of the file finds, in file order.
std::vector<Triple> Content(const std::string& path) {
    MIniStore store;
    std::string error;
    EXPECT_TRUE(store.LoadFromFile(path, error)) << error;
    std::vector<Triple> content;
    store.ForEach([&](const std::string& s, const std::string& k, const std::string& v) {
        content.emplace_back(s, k, v);
    });
    return content;
}

mode_t Mode(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::set<std::string> Names(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename());
    return names;
}

class BaseIniFileWriteBack : public ::testing::Test {
protected:
    void WriteKey(const std::string& section, const std::string& key, const std::string& value) {
        BaseIniFile ini(path);
        ini.WriteString(section, key, value);
    }

    TestTempDir dir;
    std::string path = dir.File("Korvane.ini");
};

TEST_F(BaseIniFileWriteBack, CarriageReturnsBeforeTheLineFeedEndTheLineOnEveryLoad) {
    const struct {
        const char* file;
        const char* saved;  // after one key was written and saved
    } cases[] = {
        {"[S]\n[a=b]\r\r\nK=1\n", "[S]\n[a=b]\r\r\nK=1\n\n[N]\nX=1\n\n"},
        {"[S]\nK=v\r\r\n", "[S]\nK=v\r\r\n\n[N]\nX=1\n\n"},
        {"[S]\r\r\r\nK=a\rb\r\n", "[S]\r\r\r\nK=a\rb\r\n\n[N]\nX=1\n\n"},
        {"[S]\nK=v\r \r\n", "[S]\nK=v\r \r\n\n[N]\nX=1\n\n"},
        {"[S]\nK=v\r\r", "[S]\nK=v\r\r\n\n[N]\nX=1\n\n"},
        {"\r\n[S]\r\n\r\nK=1\r\n[T]\r\r\nL=\r\r\n", "\r\n[S]\r\n\r\nK=1\r\n[T]\r\r\nL=\r\r\n\n[N]\nX=1\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestTempDir::Write(path, c.file);
        std::vector<Triple> first = Content(path);
        WriteKey("N", "X", "1");
        EXPECT_EQ(TestTempDir::Read(path), c.saved);
        first.emplace_back("N", "X", "1");
        EXPECT_EQ(Content(path), first);
        WriteKey("N", "X", "1");  // a second save changes nothing
        EXPECT_EQ(TestTempDir::Read(path), c.saved);
    }
}

TEST_F(BaseIniFileWriteBack, AChangedKeyLeavesCommentsBlankLinesAndEveryOtherLineInPlace) {
    TestTempDir::Write(path,
                       "; Korvane settings\n"
                       "\n"
                       "[Config]\n"
                       "; where the logs go\n"
                       "LoggingDir=/var/log/korvane\n"
                       "  EncryptionKey = old key\n"
                       "\n"
                       "   \n"
                       "# not a comment to the reader, kept all the same\n"
                       "[Other]\n"
                       "; last line without a line feed");
    WriteKey("config", "encryptionkey", "0123456789ABCDEF");
    EXPECT_EQ(TestTempDir::Read(path),
              "; Korvane settings\n"
              "\n"
              "[Config]\n"
              "; where the logs go\n"
              "LoggingDir=/var/log/korvane\n"
              "  EncryptionKey =0123456789ABCDEF\n"
              "\n"
              "   \n"
              "# not a comment to the reader, kept all the same\n"
              "[Other]\n"
              "; last line without a line feed");
}

TEST_F(BaseIniFileWriteBack, OnlyTheLinesOfChangedKeysChange) {
    const char* const file =
        ";head\r\n"
        "[A]\r\n"
        "K=1\r\n"
        ";between\r\n"
        "L=2\r\n"
        "K=duplicate, never read\r\n"
        "\r\n"
        ";about B\r\n"
        "[B]\r\n"
        "M=3\r\n";
    const struct {
        const char* name;
        std::function<void(BaseIniFile&)> change;
        const char* saved;
    } cases[] = {
        {"the same value again", [](BaseIniFile& ini) { ini.WriteString("A", "L", "2"); }, file},
        {"a changed value keeps its line end", [](BaseIniFile& ini) { ini.WriteString("A", "K", "9"); },
         ";head\r\n[A]\r\nK=9\r\n;between\r\nL=2\r\nK=duplicate, never read\r\n\r\n;about B\r\n[B]\r\n"
         "M=3\r\n"},
        {"a deleted key loses every line of it", [](BaseIniFile& ini) { ini.DeleteKey("A", "K"); },
         ";head\r\n[A]\r\n;between\r\nL=2\r\n\r\n;about B\r\n[B]\r\nM=3\r\n"},
        {"a new key follows the section's last key", [](BaseIniFile& ini) { ini.WriteString("a", "N", "4"); },
         ";head\r\n[A]\r\nK=1\r\n;between\r\nL=2\r\nK=duplicate, never read\r\nN=4\n\r\n;about B\r\n"
         "[B]\r\nM=3\r\n"},
        {"a new section goes at the end after a blank line",
         [](BaseIniFile& ini) {
             ini.WriteString("C", "X", "5");
             ini.WriteString("C", "Y", "6");
         },
         ";head\r\n[A]\r\nK=1\r\n;between\r\nL=2\r\nK=duplicate, never read\r\n\r\n;about B\r\n[B]\r\n"
         "M=3\r\n\n[C]\nX=5\nY=6\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTempDir::Write(path, file);
        {
            BaseIniFile ini(path);
            c.change(ini);
        }
        EXPECT_EQ(TestTempDir::Read(path), c.saved);
    }
}

// A section written in two places in the file is one section: its first key line counts and a new
// key follows its last key, wherever that is.
TEST_F(BaseIniFileWriteBack, ASectionInTwoPlacesIsChangedWhereItsKeysAre) {
    TestTempDir::Write(path, "[A]\nK=1\n[B]\nM=2\n[a]\nL=3\nk=4\n; end\n");
    {
        BaseIniFile ini(path);
        ini.WriteString("A", "k", "5");
        ini.WriteString("A", "N", "6");
        ini.DeleteKey("A", "L");
    }
    EXPECT_EQ(TestTempDir::Read(path), "[A]\nK=5\n[B]\nM=2\n[a]\nk=4\nN=6\n; end\n");
    EXPECT_EQ(BaseIniFile(path).ReadString("A", "K", ""), "5");
}

TEST_F(BaseIniFileWriteBack, AWrittenKeyComesBackAsTheSameKey) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* file;
        const char* stored;  // the key as the object and a later load find it
    } cases[] = {
        {"S", "[a", "b]", "[S]\na=b]\n\n", "a"},
        {"S", ";Hidden", "1", "[S]\nHidden=1\n\n", "Hidden"},
        {"S", "k=x", "y", "[S]\nk x=y\n\n", "k x"},
        {"S", " K\r\n", " v ", "[S]\nK= v \n\n", "K"},
        {" T ", "[[;K]", "[x]", "[T]\nK]=[x]\n\n", "K]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove(path);
        std::vector<std::string> before;
        {
            BaseIniFile ini(path);
            ini.WriteString(c.section, c.key, c.value);
            ini.ReadSection(c.section, before);
            EXPECT_EQ(ini.ReadString(c.section, c.key, "absent"), c.value);
        }
        EXPECT_EQ(TestTempDir::Read(path), c.file);
        EXPECT_EQ(before, std::vector<std::string>{c.stored});
        BaseIniFile ini(path);
        std::vector<std::string> after;
        ini.ReadSection(c.section, after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "absent"), c.value);
    }
}

// Names in a file that writes would never make: a load keeps them as a write would, so what is
// loaded is found, changed and deleted under the name a read gives and under the file's spelling,
// and a file written from scratch brings it back under the same name. A changed line keeps its
// spelling up to the '=', unless the new value would make it read as a section: it is then spelt
// as a new file spells the key, so that the key and the keys after it stay where they were.
TEST_F(BaseIniFileWriteBack, ANameLoadedIsFoundChangedAndDeletedUnderTheNameAReadGives) {
    const struct {
        std::string file;
        std::string section, key, value;   // as reads give them
        std::string fileSection, fileKey;  // as the file spells them
        std::string newValue;              // written to the key as spelt
        std::string written;               // after that write
        std::string deleted;               // after the key was deleted as spelt
    } cases[] = {
        {"[\x01]\n[=", "\x01", "", "", "\x01", "[", "v", "[\x01]\n[=v", "[\x01]\n"},
        {"\n[\r]\n=", "", "", "", "\r", "", "v", "\n[\r]\n=v", "\n[\r]\n"},
        {"[AccountTemplate]\r\n[AGa=2\r\nSort=Name(Up);\r\n", "AccountTemplate", "AGa", "2",
         "AccountTemplate", "[AGa", "v", "[AccountTemplate]\r\n[AGa=v\r\nSort=Name(Up);\r\n",
         "[AccountTemplate]\r\nSort=Name(Up);\r\n"},
        {"[S]\r\n[k=1\r\nL=2\r\n[T]\r\nM=3\r\n", "S", "k", "1", "S", "[k", "x]",
         "[S]\r\nk=x]\r\nL=2\r\n[T]\r\nM=3\r\n", "[S]\r\nL=2\r\n[T]\r\nM=3\r\n"},
        {"[S]\n \t[ [k =1\nL=2\n", "S", "k", "1", "S", "[k", "x] ", "[S]\nk=x] \nL=2\n", "[S]\nL=2\n"},
        {"[\x01]\n[=\nL=2\n", "\x01", "", "", "\x01", "[", "]", "[\x01]\n=]\nL=2\n", "[\x01]\nL=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        TestTempDir::Write(path, c.file);
        std::vector<std::string> keys;
        {
            BaseIniFile ini(path);
            for (const std::string& section : {c.section, c.fileSection}) {
                EXPECT_TRUE(ini.SectionExists(section));
                ini.ReadSection(section, keys);
                EXPECT_EQ(keys.front(), c.key);
                for (const std::string& key : {c.key, c.fileKey})
                    EXPECT_EQ(ini.ReadString(section, key, "absent"), c.value);
            }
            ini.WriteString(c.fileSection, c.fileKey, c.value);  // the same value: no line changes
        }
        EXPECT_EQ(TestTempDir::Read(path), c.file);
        const std::vector<Triple> loaded = Content(path);
        ASSERT_FALSE(loaded.empty());
        EXPECT_EQ(loaded.front(), Triple(c.section, c.key, c.value));

        // Written from scratch, it comes back under the same names.
        MIniStore store;
        store.LoadFromText(c.file);
        const std::string copy = dir.File("copy.ini");
        std::string error;
        ASSERT_TRUE(store.SaveToFile(copy, error)) << error;
        EXPECT_EQ(Content(copy), loaded);
        std::filesystem::remove(copy);

        // A second load finds every key where the first found it, with the new value.
        WriteKey(c.fileSection, c.fileKey, c.newValue);
        EXPECT_EQ(TestTempDir::Read(path), c.written);
        EXPECT_EQ(BaseIniFile(path).ReadString(c.section, c.key, "absent"), c.newValue);
        std::vector<Triple> changed = loaded;
        std::get<2>(changed.front()) = c.newValue;
        EXPECT_EQ(Content(path), changed);
        {
            BaseIniFile ini(path);
            ini.DeleteKey(c.fileSection, c.fileKey);
            EXPECT_EQ(ini.ReadString(c.section, c.key, "absent"), "absent");
        }
        EXPECT_EQ(TestTempDir::Read(path), c.deleted);
        EXPECT_EQ(Content(path), std::vector<Triple>(loaded.begin() + 1, loaded.end()));
    }
}

// A section whose name holds a control byte, a carriage return, '=' or ']' is found under the name
// the file spells, with either line end, after each way its file is written again: a write-back of
// another section (its lines byte for byte), one of a key of its own (added with a line feed), and
// the text of a store saved whole (the name as a read gives it).
TEST_F(BaseIniFileWriteBack, ASectionOfAnyBytesIsFoundAfterEveryWriteBack) {
    const struct {
        std::string file;
        std::string section;  // as the file spells it
        std::string saved;    // the store's text after a key of its own was written
    } cases[] = {
        {"[\x01]\nK=1\n", "\x01", "[\x01]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {"[\x01]\r\nK=1\r\n", "\x01", "[\x01]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {"[\x01]", "\x01", "[\x01]\nN=2\n\n[Other]\nO=3\n\n"},
        {"[\r]\nK=1\n", "\r", "[]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {"[\r]\r\nK=1\r\n", "\r", "[]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {"[a\rb]\r\n", "a\rb", "[a b]\nN=2\n\n[Other]\nO=3\n\n"},
        {"[a=b]c]\nK=1\n", "a=b]c", "[a=b]c]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {"[=]]\r\nK=1\r\n", "=]", "[=]]\nK=1\nN=2\n\n[Other]\nO=3\n\n"},
        {" [ \x01\x7f ] \r\n", "\x01\x7f", "[\x01\x7f]\nN=2\n\n[Other]\nO=3\n\n"},
    };
    const auto found = [&](const std::string& section) {
        const BaseIniFile ini(path);
        return ini.SectionExists(section);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        TestTempDir::Write(path, c.file);
        EXPECT_TRUE(found(c.section));

        // Another section's key: the file's own bytes stay, the new section after them.
        WriteKey("Other", "O", "3");
        const std::string withOther = c.file + (c.file.back() == '\n' ? "" : "\n") + "\n[Other]\nO=3\n\n";
        EXPECT_EQ(TestTempDir::Read(path), withOther);
        EXPECT_TRUE(found(c.section));

        // A key of its own, added after its last key.
        WriteKey(c.section, "N", "2");
        EXPECT_TRUE(found(c.section));
        EXPECT_EQ(BaseIniFile(path).ReadString(c.section, "N", "(none)"), "2");

        // The store's whole text.
        MIniStore store;
        std::string error;
        ASSERT_TRUE(store.LoadFromFile(path, error)) << error;
        ASSERT_TRUE(store.SaveToFile(path, error)) << error;
        EXPECT_EQ(TestTempDir::Read(path), c.saved);
        EXPECT_TRUE(found(c.section));
        EXPECT_EQ(BaseIniFile(path).ReadString(c.section, "N", "(none)"), "2");
    }
}

// Names may hold any byte, a zero byte too (a damaged or hand-made file). Each key line is told
// apart by its section and its key, so a write changes the line of that very key: it reads back
// with the new value, and the other keys keep theirs.
TEST_F(BaseIniFileWriteBack, AWrittenKeyReadsBackWhateverBytesItsNamesHold) {
    using namespace std::string_literals;
    const struct {
        std::string file;
        std::vector<Triple> writes;
        std::string written;  // the file after the writes
    } cases[] = {
        {"[W\0]\n=\n[W]\n\0=\n"s, {{"W", "\0"s, "v"}}, "[W\0]\n=\n[W]\n\0=v\n"s},
        {"[W]\n\0=\n[W\0]\n=\n"s, {{"W\0"s, "", "v"}}, "[W]\n\0=\n[W\0]\n=v\n"s},
        {"[W\0]\n=\n[W]\n\0=\n"s, {{"W\0"s, "", "v"}}, "[W\0]\n=v\n[W]\n\0=\n"s},
        {"[W\0]\n=\n[W]\n\0=\n"s, {{"W", "\0"s, "v"}, {"W\0"s, "", "u"}}, "[W\0]\n=u\n[W]\n\0=v\n"s},
        {"[a\0]\nb=1\n[a]\n\0b=2\n"s, {{"A", "\0B"s, "v"}}, "[a\0]\nb=1\n[a]\n\0b=v\n"s},
        {"[a\0\0]\n=1\n[a\0]\n\0=2\n[a]\n\0\0=3\n"s,
         {{"a\0"s, "\0"s, "v"}},
         "[a\0\0]\n=1\n[a\0]\n\0=v\n[a]\n\0\0=3\n"s},
        {"[W]\nk=1\nK=2\n"s, {{"W", "K", "v"}}, "[W]\nk=v\nK=2\n"s},  // of a key twice, the first line counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        TestTempDir::Write(path, c.file);
        std::vector<Triple> expected = Content(path);
        {
            BaseIniFile ini(path);
            for (const auto& [section, key, value] : c.writes) ini.WriteString(section, key, value);
        }
        EXPECT_EQ(TestTempDir::Read(path), c.written);
        const BaseIniFile ini(path);
        for (const auto& [section, key, value] : c.writes) {
            EXPECT_EQ(ini.ReadString(section, key, "absent"), value);
            for (Triple& loaded : expected)
                if (MIniStore::SameName(std::get<0>(loaded), section) &&
                    MIniStore::SameName(std::get<1>(loaded), key))
                    std::get<2>(loaded) = value;
        }
        EXPECT_EQ(Content(path), expected);
    }
}

TEST_F(BaseIniFileWriteBack, ProcessesWritingAtOnceLoseNoKey) {
    constexpr int kProcesses = 6, kRounds = 30;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p)
        children.push_back(Spawn([&, p] {
            ScopedLockTimeout patient(std::chrono::seconds(30));  // a busy machine is no lock failure
            for (int r = 0; r < kRounds; ++r) {
                BaseIniFile ini(path);
                ini.WriteInteger("Process" + std::to_string(p), "Key" + std::to_string(r), r);
            }
            return 0;
        }));
    for (pid_t child : children) EXPECT_TRUE(ExitedWith(WaitFor(child), 0));

    BaseIniFile ini(path);
    for (int p = 0; p < kProcesses; ++p) {
        std::vector<std::string> keys;
        ini.ReadSection("Process" + std::to_string(p), keys);
        EXPECT_EQ(keys.size(), static_cast<size_t>(kRounds)) << p;
        for (int r = 0; r < kRounds; ++r)
            EXPECT_EQ(ini.ReadInteger("Process" + std::to_string(p), "Key" + std::to_string(r), -1), r);
    }
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Korvane.ini"});
}

TEST_F(BaseIniFileWriteBack, ALockHeldTooLongIsLoggedAndTheChangesGoWithTheNextWrite) {
    TestTempDir::Write(path, "[S]\nOld=1\n");
    LockHolder holder(path);
    ASSERT_TRUE(holder.Locked());

    LogRecorder log;
    {
        ScopedLockTimeout timeout(std::chrono::milliseconds(200));
        BaseIniFile ini(path);
        ini.WriteString("S", "First", "1");
        ini.DeleteKey("S", "Old");
    }
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nOld=1\n");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].level, LOG_ERROR);
    EXPECT_EQ(log.messages[0].text,
              "Unable to lock the file " + path + " within 200 ms, changes kept for the next write");

    holder.Release();

    WriteKey("S", "Second", "2");
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nFirst=1\nSecond=2\n");
    EXPECT_EQ(log.messages.size(), 1u);
    std::filesystem::remove(path);
    WriteKey("S", "Third", "3");  // the kept changes went with the write that carried them
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nThird=3\n\n");
}

// A write-back whose lock timed out hands its changes on to the next write-back of the file; the
// object's own next one (the destructor's at the latest) is such a write-back, though the object
// changed nothing since: the encryption key and the servers that the program stores at once are
// written at its end, as it tells the user. Until then they are named as not written.
TEST_F(BaseIniFileWriteBack, ChangesWhoseLockTimedOutAreWrittenByTheObjectsNextWriteBack) {
    TestTempDir::Write(path, "[S]\nOld=1\n");
    LogRecorder log;
    const ScopedLockTimeout timeout(std::chrono::milliseconds(200));
    {
        BaseIniFile ini(path);
        {
            LockHolder holder(path);
            ASSERT_TRUE(holder.Locked());
            ini.WriteString("S", "First", "1");
            ini.DeleteKey("S", "Old");
            EXPECT_FALSE(ini.Flush());
            EXPECT_EQ(ini.FlushError(), "the file is locked by another writer");
            EXPECT_EQ(ini.ChangedKeys(), (std::vector<std::string>{"S/First", "S/Old"}));
        }
        EXPECT_EQ(TestTempDir::Read(path), "[S]\nOld=1\n");
        EXPECT_TRUE(ini.Flush());
        EXPECT_EQ(TestTempDir::Read(path), "[S]\nFirst=1\n");
        EXPECT_TRUE(ini.ChangedKeys().empty());
    }
    // Handed on and given up: the destruction writes nothing.
    {
        BaseIniFile ini(path);
        LockHolder holder(path);
        ASSERT_TRUE(holder.Locked());
        ini.WriteString("S", "Second", "2");
        EXPECT_FALSE(ini.Flush());
        ini.DiscardChanges();
        EXPECT_TRUE(ini.ChangedKeys().empty());
        holder.Release();
    }
    EXPECT_EQ(TestTempDir::Read(path), "[S]\nFirst=1\n");
}

TEST_F(BaseIniFileWriteBack, AnInterruptedWriteLeavesAPrivateTemporaryThatTheNextWriteRemoves) {
    const std::string original = "[Config]\nEncryptionKey=0123456789abcdef\n";
    TestTempDir::Write(path, original);
    ::chmod(path.c_str(), 0600);
    TestTempDir::Write(dir.File("Korvane.ini.tmp-old"), "not ours");
    TestTempDir::Write(dir.File("Korvane.ini.bak"), "not ours");

    // The child's file size limit stops it in the middle of writing the temporary.
    const pid_t writer = Spawn([&] {
        const rlimit noCore{0, 0}, small{64, 64};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        BaseIniFile ini(path);
        ini.WriteString("Grid", "Columns", std::string(100000, 'c'));
        return 0;
    });
    const int status = WaitFor(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(TestTempDir::Read(path), original);
    std::set<std::string> names = Names(dir.Path());
    ASSERT_EQ(names.size(), 4u);
    names.erase("Korvane.ini");
    names.erase("Korvane.ini.tmp-old");
    names.erase("Korvane.ini.bak");
    const std::string left = *names.begin();
    EXPECT_EQ(left.rfind("Korvane.ini.tmp-", 0), 0u) << left;
    EXPECT_EQ(Mode(dir.File(left)), 0600u);
    EXPECT_EQ(TestTempDir::Read(dir.File(left)),
              "[Config]\nEncryptionKey=0123456789abcdef\n\n[Grid]\nColumns=cccccccc");

    WriteKey("Config", "Other", "1");
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{"Korvane.ini", "Korvane.ini.tmp-old", "Korvane.ini.bak"}));
    EXPECT_EQ(TestTempDir::Read(path), original + "Other=1\n");
    EXPECT_EQ(Mode(path), 0600u);
}

// Names as long as the system allows: the temporary keeps within the limit on a name too. One that
// an interrupted write left is removed by the next write; one of another file whose name begins
// alike is not.
TEST_F(BaseIniFileWriteBack, ANameAsLongAsTheSystemAllowsIsWrittenBack) {
    for (std::size_t length = 230; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'k') + ".ini";
        const std::string file = dir.File(name);
        TestTempDir::Write(file, "; kept\r\n[S]\r\nOld=1\r\n");
        {
            BaseIniFile ini(file);
            ini.WriteString("S", "New", "2");
            EXPECT_TRUE(ini.Flush()) << ini.FlushError();
        }
        EXPECT_EQ(TestTempDir::Read(file), "; kept\r\n[S]\r\nOld=1\r\nNew=2\n");
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{name});
        std::filesystem::remove(file);
    }

    // Nor is one of a file named as this one's cut name.
    const std::string mine = dir.File(std::string(251, 'k') + ".ini");
    const std::string other = dir.File(std::string(251, 'k') + ".INI");
    const std::string minePrefix = MIniStore::TemporaryPrefix(mine);
    const std::string cutName = minePrefix.substr(0, minePrefix.size() - std::string(".tmp-").size());
    const std::string stale = minePrefix + "abcdef";
    const std::string others = MIniStore::TemporaryPrefix(other) + "abcdef";
    const std::string cutNames = MIniStore::TemporaryPrefix(cutName) + "abcdef";
    TestTempDir::Write(stale, "[S]\nHalf");
    TestTempDir::Write(others, "[S]\nHalf");
    TestTempDir::Write(cutNames, "[S]\nHalf");
    {
        BaseIniFile ini(mine);
        ini.WriteString("S", "K", "1");
    }
    EXPECT_EQ(TestTempDir::Read(mine), "[S]\nK=1\n\n");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{std::filesystem::path(mine).filename(),
                                                        std::filesystem::path(others).filename(),
                                                        std::filesystem::path(cutNames).filename()}));
}

TEST_F(BaseIniFileWriteBack, ANewFileIsReadableByItsOwnerOnly) {
    const mode_t saved = ::umask(0);
    WriteKey("Config", "EncryptionKey", "k");
    ::umask(saved);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(TestTempDir::Read(path), "[Config]\nEncryptionKey=k\n\n");

    // A write-back that fails (here: the file size limit refuses the temporary's bytes) leaves no
    // file behind, neither the new one nor a temporary.
    std::filesystem::remove(path);
    const pid_t writer = Spawn([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        LogRecorder log;
        {
            BaseIniFile ini(path);
            ini.WriteString("Config", "EncryptionKey", "0123456789abcdef");
        }
        return log.Has(LOG_ERROR, "Unable to write the file " + path + ": File too large") ? 0 : 1;
    });
    EXPECT_TRUE(ExitedWith(WaitFor(writer), 0));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(BaseIniFileWriteBack, AFileReachedThroughLinksIsWrittenThroughThem) {
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.File("real/Korvane.ini");
    const struct {
        const char* name;
        std::string to;
        bool chain;  // a link to a link
    } cases[] = {
        {"relative.ini", "real/Korvane.ini", false},
        {"absolute.ini", target, false},
        {"chained.ini", "relative.ini", true},
    };
    std::filesystem::create_symlink("real/Korvane.ini", dir.File("relative.ini"));
    std::filesystem::create_symlink(target, dir.File("absolute.ini"));
    std::filesystem::create_symlink("relative.ini", dir.File("chained.ini"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir.File(c.name);
        std::filesystem::remove(target);  // a link to nothing yet makes its target
        {
            BaseIniFile ini(link);
            ini.WriteInteger("S", "N", ++n);
        }
        TestTempDir::Write(target, TestTempDir::Read(target));
        ::chmod(target.c_str(), 0640);
        {
            BaseIniFile ini(link);
            EXPECT_EQ(ini.ReadInteger("S", "N", 0), n);
            ini.WriteString("S", "Via", c.name);
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.to);
        EXPECT_EQ(TestTempDir::Read(target), "[S]\nN=" + std::to_string(n) + "\nVia=" + c.name + "\n\n");
        EXPECT_EQ(Mode(target), 0640u);
        EXPECT_EQ(Names(dir.File("real")), std::set<std::string>{"Korvane.ini"});
    }
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{"real", "relative.ini", "absolute.ini", "chained.ini"}));
}

TEST_F(BaseIniFileWriteBack, AFileWithoutWritePermissionIsNotRewritten) {
    const mode_t modes[] = {0444, 0400, 0500};
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        const std::string original = "[Config]\nEncryptionKey=k\n";
        ::chmod(path.c_str(), 0600);
        TestTempDir::Write(path, original);
        ::chmod(path.c_str(), mode);
        LogRecorder log;
        {
            BaseIniFile ini(path);
            ini.WriteString("Config", "EncryptionKey", "changed");
        }
        EXPECT_EQ(TestTempDir::Read(path), original);
        EXPECT_EQ(Mode(path), mode);
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Korvane.ini"});
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].level, LOG_ERROR);
        EXPECT_EQ(log.messages[0].text, "Unable to write the file " + path + ": the file is read-only");
    }
}

// A link that leads back to itself is no file to write: it is left as it is, and the line says why.
TEST_F(BaseIniFileWriteBack, ALinkLeadingBackToItselfIsLeftAsItIs) {
    const std::string loop = dir.File("loop.ini");
    std::filesystem::create_symlink("loop.ini", loop);
    LogRecorder log;
    {
        BaseIniFile ini(loop);
        ini.WriteString("Config", "EncryptionKey", "changed");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_EQ(std::filesystem::read_symlink(loop), "loop.ini");
    EXPECT_TRUE(
        log.Has(LOG_ERROR, "Unable to write the file " + loop + ": Too many levels of symbolic links"));
}

TEST_F(BaseIniFileWriteBack, AWriteThatWouldPassTheReadBoundKeepsTheFileAsItWas) {
    // "[Config]\nBig=", the value and its line feed; the write adds "A=1\n".
    const std::size_t fits = RegularFile::kSettingsBound - 18;
    struct Case {
        const char* name;
        std::size_t length;
        bool written;
    };
    const Case cases[] = {{"up to the bound", fits, true}, {"one byte past it", fits + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = "[Config]\nBig=" + std::string(c.length, 'x') + "\n";
        TestTempDir::Write(path, original);
        LogRecorder log;
        {
            BaseIniFile ini(path);
            ini.WriteString("Config", "A", "1");
            EXPECT_EQ(ini.Flush(), c.written);
            EXPECT_EQ(ini.FlushError(), c.written ? "" : "it would be larger than 16 MiB");
            ini.DiscardChanges();
        }
        // Compared whole, never printed.
        const std::string text = TestTempDir::Read(path);
        EXPECT_EQ(text.size(), c.written ? RegularFile::kSettingsBound : original.size());
        EXPECT_TRUE(text == (c.written ? original + "A=1\n" : original));
        BaseIniFile reread(path);
        EXPECT_EQ(reread.ReadError(), "");
        EXPECT_EQ(reread.ReadString("Config", "Big", "").size(), c.length);
        EXPECT_EQ(reread.ReadString("Config", "A", ""), c.written ? "1" : "");
        EXPECT_EQ(log.Has(LOG_ERROR, "Unable to write the file " + path + ": it would be larger than 16 MiB"),
                  !c.written);
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Korvane.ini"});
    }
}

}  // namespace
