#pragma once
// The program's handle on an ini-format file (the settings file, workspace and window
// configuration files). The whole file is read into memory when the object is made; reads and
// writes work on that copy. When the object is destroyed after a write or delete, the keys this
// object wrote or deleted are applied to a fresh read of the file and the result replaces the
// file (through a temporary file, see MIniStore::SaveToFile), so objects open on the same file
// never undo each other's changes. Only the lines of those keys change: comments, blank lines and
// every other line stay as they were, in their places (see MIniStore::EditText). The read, merge and
// replacement hold an exclusive flock on the file, which every write-back of every process takes, so no
// process loses another's keys. When the lock cannot be had within the lock timeout the write-back is logged
// and its changes are kept in the process, to go with the next write-back of the same file. Failures are
// logged at level 3; a file that nobody may write is not replaced. Only a regular file of at most
// RegularFile::kSettingsBound is read (MIniStore::ReadTextOfFile): another is read as empty, its
// reason kept (ReadError), and never replaced. A write-back that fails otherwise leaves
// the object its changes for its next one. An empty file name gives an in-memory file that is never
// written. Owned by its user; not copyable; GUI thread only.
//
// Files of defaults may stand beneath the file (the administrator's settings beneath the user's):
// a value, key or section this file lacks is read from them, the first that has it winning, as they
// were when the object was made. They are never written: every write and delete is this file's, so
// a key deleted here reads as the defaults have it.
//
// A file of defaults may fix values, as the desktop's system-wide configuration does: "Key[$i]=value"
// fixes that key of its section, and a header "[Section][$i]" every key of that section (one it does
// not give is then absent, whatever this file holds). A fixed value is read from the first file of
// defaults that fixes it, whatever this file and the other defaults hold, and a write or delete of it
// is refused: nothing is stored (logged). In this file itself the marks mean nothing ("Key[$i]" is a
// key of that name).
//
// No write-back reaches one of the files of defaults, nor an administrator's settings file
// (AdministratorsFileAt), through a link or otherwise: it fails as a write of a read-only file does,
// and the object keeps its changes.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/Key1ValueData.h"
#include "core/Key2ValueData.h"
#include "core/KeyData.h"
#include "core/MIniStore.h"

class BaseIniFile {
public:
    explicit BaseIniFile(const std::string& fileName);
    // With files of defaults beneath it, most important first; a missing one counts as empty.
    BaseIniFile(const std::string& fileName, const std::vector<std::string>& defaultsFiles);
    ~BaseIniFile();
    BaseIniFile(const BaseIniFile&) = delete;
    BaseIniFile& operator=(const BaseIniFile&) = delete;

    bool SectionExists(const std::string& section) const;
    // Replace the list with the section's key names, or its key=value lines, in file order (the
    // defaults' keys that this file lacks after its own).
    void ReadSection(const std::string& section, std::vector<std::string>& keys) const;
    void ReadSectionValues(const std::string& section, std::vector<std::string>& lines) const;

    // The value; the default when the key is absent. The writes and the delete store nothing and
    // return false for a key that the defaults fix (FixedBy).
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Decimal (or "0x" hexadecimal) integer; the default when absent or not a 32-bit integer.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;
    bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
    // Written as "1" or "0"; read as an integer, true when not 0; the default when absent or not
    // an integer.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    bool WriteBool(const std::string& section, const std::string& key, bool value);
    // Removes the key; marks the file modified even when the key was absent.
    bool DeleteKey(const std::string& section, const std::string& key);
    // Whether the value read is this file's own: the file holds the key, and no default fixes it.
    bool HasOwnKey(const std::string& section, const std::string& key) const;
    // The file of defaults that fixes the key, by its own mark or its section's; empty when none
    // does.
    const std::string& FixedBy(const std::string& section, const std::string& key) const;
    // The same over the files as they are now, most important first (a file that cannot be read
    // fixes nothing; nothing is logged).
    static std::string FixedBy(const std::vector<std::string>& defaultsFiles, const std::string& section,
                               const std::string& key);

    // The value as an integer; 20 when it is absent, empty or not a number.
    int32_t ReadCount(const std::string& section, const std::string& key) const;
    // Lists kept in one value. 'a;b;' gives a and b; 'a;;b' gives a, an empty entry and b.
    void ReadKeyList(const std::string& section, const std::string& key, const std::string& separator,
                     KeyDataVector& list) const;
    // 'Name(Up);Date(Down);' gives (Name, Up), (Date, Down). A value holds any text, the marks
    // included ('Name(a)b);' gives (Name, a)b)): it runs to the first closer and entry end that the
    // line's end or the next entry's name and opener follow, a name holding none of the marks. A
    // line that is not wholly such entries reads as lists always read: each mark searched on its
    // own, the value running to the first closer, reading stopping at the first entry that lacks
    // its end, opener or closer, an entry whose closer comes before its opener getting an empty
    // value.
    void ReadKey1ValueList(const std::string& section, const std::string& key, Key1ValueDataVector& list,
                           const std::string& entryEnd, const std::string& opener,
                           const std::string& closer) const;
    // 'Name(1,80);' gives (Name, 1, 80), its entries read as above; reading also stops at an entry
    // without value separator.
    void ReadKey2ValueList(const std::string& section, const std::string& key, Key2ValueDataVector& list,
                           const std::string& entryEnd, const std::string& opener,
                           const std::string& valueSeparator, const std::string& closer) const;

    // A new section name: MakeSectionName at the current local date and time.
    std::string MakeSectionName();
    // Year, month, day, hour, minute, second and millisecond of the moment as unpadded decimal
    // numbers run together (5 March 2021 14:07:09.045 gives 202135147945). Such names can repeat,
    // so when the name is already a section of this copy or of the file, or was made before by
    // this object, "_1", "_2", ... is appended until it is new.
    std::string MakeSectionName(const std::tm& local, int milliseconds);

    // How long a write-back waits for the lock (3 seconds unless changed); returns the previous
    // timeout. For tests.
    static std::chrono::milliseconds SetLockTimeout(std::chrono::milliseconds timeout);
    // Puts the file replacement, complete, in the place of the file fileName (a rename), under the
    // lock that write-backs hold: a write-back of another object or process that read the file
    // before cannot put its merge of the old file over the new one afterwards. False with the
    // reason when the lock cannot be had within the lock timeout or the rename fails (replacement
    // is then left where it is).
    static bool ReplaceFile(const std::string& fileName, const std::string& replacement, std::string& error);

    // Writes back now what the destructor would (nothing when nothing was written or deleted, or
    // without a file name) and says whether the file now holds it: false when the file could not
    // be locked, read or replaced (logged as in the destructor). After a write-back that read or
    // replaced nothing the object keeps its changes, which its next write-back (the destructor's
    // at the latest) tries again; changes whose lock timed out go with the next write-back of the
    // file, whichever object makes it (this object's next one included, though it changed nothing
    // since). Its copy in memory stays as it is.
    bool Flush();
    // Why the last Flush failed (the system's error text where the system gave one); empty after
    // one that succeeded.
    const std::string& FlushError() const { return flushError_; }
    // Forgets what this object wrote and deleted since its last write-back, so that its
    // destruction writes nothing: for a caller that reported a failed Flush and gives up the
    // write. Its copy in memory stays as it is.
    void DiscardChanges();
    // The keys written, then those deleted, since the last write-back ("Section/Key"), each in the
    // order it was first changed: what a failed write-back leaves unwritten (those handed on after
    // a lock that timed out included, as long as no write-back wrote them).
    std::vector<std::string> ChangedKeys() const;
    const std::string& FileName() const { return fileName_; }
    // Why the file could not be read when the object was made (the store then starts empty);
    // empty when it was read or is missing.
    const std::string& ReadError() const { return readError_; }
    // A check that each write-back makes first, an object without a file name included (whose
    // values the user expects kept): when it says no, the write-back fails with its reason, as for
    // a file that cannot be written. For the program's own settings file, whose folder must exist.
    void SetWriteCheck(std::function<bool(std::string& reason)> check);

private:
    // A file of defaults, its marks taken out of its names.
    struct Defaults {
        std::string file;
        MIniStore values;  // what it does not fix
        MIniStore fixed;   // the keys it fixes, its fixed sections' included
        MIniStore fixedSections;
        // Loads the file (false with the reason when it cannot be read) and sorts its keys.
        bool Load(const std::string& path, std::string& error);
        // Whether it fixes the key, and its value there (null for a key of a fixed section that it
        // does not give).
        bool Fixes(const std::string& section, const std::string& key, const std::string*& value) const;
    };

    bool WriteBack();
    // The key's value fixed by the defaults, else in this file, else in the first of the defaults
    // that holds it; null when none does.
    const std::string* Find(const std::string& section, const std::string& key) const;
    // Whether a write or delete of the key is refused (logged).
    bool Refused(const std::string& section, const std::string& key) const;

    std::string fileName_;
    MIniStore store_;
    std::vector<Defaults> defaults_;
    MIniStore written_;  // the keys this object wrote, with their last values
    MIniStore deleted_;  // the keys this object deleted since it last wrote them
    std::vector<std::string> madeSectionNames_;
    bool modified_ = false;
    // This object's changes wait among those handed on after a lock that timed out, for a write-back.
    bool handedOn_ = false;
    std::string flushError_;
    std::string readError_;
    std::function<bool(std::string& reason)> writeCheck_;
};
