#include "core/BaseIniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/IniFileLocation.h"
#include "core/MDigitText.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/RegularFile.h"

namespace {

constexpr int32_t kDefaultCount = 20;
constexpr std::chrono::milliseconds kLockPoll{10};

std::chrono::milliseconds& LockTimeout() {
    static std::chrono::milliseconds timeout{3000};
    return timeout;
}

// Changes of write-backs that could not have the lock in time, by file: applied before the
// changes of the next write-back of the same file.
struct PendingChanges {
    MIniStore written;
    MIniStore deleted;
};
std::map<std::string, PendingChanges>& Pending() {
    static std::map<std::string, PendingChanges> pending;
    return pending;
}

// The changes handed on for the file at the end of name's links; null when none wait.
const PendingChanges* PendingOf(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto pending = Pending().find(MIniStore::FollowLinks(name));
    return pending == Pending().end() ? nullptr : &pending->second;
}

// Adds the changes of one write-back to those kept before it: a later write or delete of a key
// replaces an earlier one.
void AddChanges(PendingChanges& to, const MIniStore& written, const MIniStore& deleted) {
    deleted.ForEach([&](const std::string& section, const std::string& key, const std::string&) {
        to.written.Delete(section, key);
        to.deleted.Write(section, key, "");
    });
    written.ForEach([&](const std::string& section, const std::string& key, const std::string& value) {
        to.deleted.Delete(section, key);
        to.written.Write(section, key, value);
    });
}

// An exclusive advisory lock (flock) on the file itself, held while the file is read, merged and
// replaced. A write-back replaces the file with a new one, so a lock won on a file that is no
// longer at the path is dropped and the new file locked instead. A missing file is created empty
// (0600) to have something to lock, and removed again when nothing replaced it.
class FileLock {
public:
    enum Outcome { LOCKED, TIMED_OUT, FAILED };

    ~FileLock() { Release(); }

    // Not LOCKED: error says why (a lock held past the timeout: "the file is locked by another
    // writer").
    Outcome Acquire(const std::string& target, std::chrono::milliseconds timeout, std::string& error) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            created_ = false;
            // Without blocking: a named pipe there has no writer.
            fd_ = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0 && errno == ENOENT) {
                fd_ = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                created_ = fd_ >= 0;
                if (fd_ < 0 && errno == EEXIST) continue;
            }
            if (fd_ < 0) {
                error = std::strerror(errno);
                return FAILED;
            }
            struct stat locked {};
            if (::fstat(fd_, &locked) != 0 || !S_ISREG(locked.st_mode)) {
                error = S_ISDIR(locked.st_mode) ? std::strerror(EISDIR)
                                                : RegularFile::NotRegularText(locked.st_mode);
                Release();
                return FAILED;
            }
            while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    error = std::strerror(errno);
                    Release();
                    return FAILED;
                }
                if (std::chrono::steady_clock::now() >= deadline) {
                    error = "the file is locked by another writer";
                    Release();
                    return TIMED_OUT;
                }
                std::this_thread::sleep_for(kLockPoll);
            }
            struct stat current {};
            if (::stat(target.c_str(), &current) == 0 && current.st_dev == locked.st_dev &&
                current.st_ino == locked.st_ino) {
                target_ = target;
                return LOCKED;
            }
            Release();  // replaced or removed meanwhile: lock what is there now
        }
    }

    // Removes the empty file made for the lock when the write-back did not replace it.
    void RemoveCreated() {
        if (created_) ::unlink(target_.c_str());
        created_ = false;
    }

private:
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool created_ = false;
    std::string target_;
};

// A signed 32-bit integer: optional leading blanks, an optional sign, then decimal digits or
// "0x" and up to eight hexadecimal digits, and nothing after them.
bool ParseInteger(const std::string& text, int32_t& value) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int64_t magnitude = 0;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
        const size_t first = i;
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && i - first < 8; ++i) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            magnitude = magnitude * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (i == first || i != text.size()) return false;
        const auto bits = static_cast<uint32_t>(magnitude);
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    const size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    if (i == first || i != text.size()) return false;
    if (negative) magnitude = -magnitude;
    if (magnitude > INT32_MAX) return false;
    value = static_cast<int32_t>(magnitude);
    return true;
}

// The first occurrence of a pattern at or after a start that only moves forward. The last
// occurrence found stays the first one while the start has not passed it, so every character is
// searched about once however many entries a value holds.
class Finder {
public:
    Finder(const std::string& text, const std::string& pattern) : text_(text), pattern_(pattern) {}
    // Position of the first occurrence at or after start; npos when absent or the pattern is
    // empty.
    size_t From(size_t start) {
        if (pattern_.empty()) return std::string::npos;
        // None at or after an earlier start means none at or after this one either.
        if (!searched_ || (found_ != std::string::npos && found_ < start)) {
            found_ = text_.find(pattern_, start);
            searched_ = true;
        }
        return found_;
    }

private:
    const std::string& text_;
    const std::string& pattern_;
    size_t found_ = std::string::npos;
    bool searched_ = false;
};

// Where the remaining text begins after the first occurrence of separator found at position.
size_t After(const std::string& text, size_t position, const std::string& separator) {
    return std::min(text.size(), position + separator.size());
}

// The marks of an administrator's fixed values, as a load keeps them in the names: a key
// "Key[$i]", and a header "[Section][$i]", whose name reads "Section][$i".
constexpr std::string_view kKeyMark = "[$i]";
constexpr std::string_view kSectionMark = "][$i";

// The name without its mark, or nothing when it has none.
std::optional<std::string> WithoutMark(std::string_view name, std::string_view mark) {
    if (name.size() < mark.size() || name.substr(name.size() - mark.size()) != mark) return std::nullopt;
    return std::string(name.substr(0, name.size() - mark.size()));
}

// Says in the log that a file (a kind of file: "file", "administrator's settings file") cannot be
// read, once for as long as it stays so for one reason: many objects open the settings files.
void SayReadFailure(const char* kind, const std::string& file, bool read, const std::string& error) {
    static std::map<std::string, std::string> saidFailures;
    if (read) {
        saidFailures.erase(file);
    } else if (std::string& said = saidFailures[file]; said != error) {
        said = error;
        MLOG(LOG_ERROR, "Unable to read the %s %s: %s", kind, PathText(file).c_str(), error.c_str());
    }
}

// The text between the end of the opener at o and the closer at c; empty when the closer comes
// first.
std::string_view Inner(const std::string& text, size_t o, const std::string& opener, size_t c) {
    const size_t start = o + opener.size();
    return c > start ? std::string_view(text).substr(start, c - start) : std::string_view();
}

// One entry of a list kept in a value: its key, and the text between its opener and closer.
struct ListEntry {
    std::string_view key;
    std::string_view inner;
};

// The entries as lists were always read: each mark is searched on its own from the entry's start,
// the inner text running to the first closer; reading stops at the first entry that lacks its end,
// opener or closer.
std::vector<ListEntry> MarkByMarkEntries(const std::string& text, const std::string& entryEnd,
                                         const std::string& opener, const std::string& closer) {
    std::vector<ListEntry> entries;
    Finder ends(text, entryEnd), openers(text, opener), closers(text, closer);
    for (size_t start = 0; start < text.size();) {
        const size_t e = ends.From(start), o = openers.From(start), c = closers.From(start);
        if (e == std::string::npos || o == std::string::npos || c == std::string::npos) break;
        entries.push_back({std::string_view(text).substr(start, o - start), Inner(text, o, opener, c)});
        start = After(text, e, entryEnd);
    }
    return entries;
}

// The entries of a list kept in a value, as they are written: "key(value);" run together (the
// entry end ";", or ");" where the caller's list ends its entries so), each key a name that holds
// none of the marks. A value holds any text: it runs to the first closer and entry end that the
// line's end or the next entry's name and opener follow, so a ")", ");" or "(" inside it stays in
// it (a value holding ");", a name and "(" cannot be told from two entries). A line that is not
// wholly such entries (damaged or edited by hand) reads as before (MarkByMarkEntries). The time
// taken grows with the line's length alone, as each mark is searched for once over it.
std::vector<ListEntry> ListEntries(const std::string& text, const std::string& entryEnd,
                                   const std::string& opener, const std::string& closer) {
    if (entryEnd.empty() || opener.empty() || closer.empty())
        return MarkByMarkEntries(text, entryEnd, opener, closer);
    // What ends an entry: its closer, then the entry end (which may begin with the closer).
    const std::string last = entryEnd.starts_with(closer) ? entryEnd : closer + entryEnd;
    Finder ends(text, entryEnd), openers(text, opener), closers(text, closer), lasts(text, last);
    // Where the name of an entry starting at start ends: at its opener, when the name is not empty
    // and holds neither a closer nor an entry end; npos otherwise. Asked at ever later starts.
    const auto nameEnd = [&](size_t start) {
        const size_t o = openers.From(start);
        if (o == std::string::npos || o == start) return std::string::npos;
        return closers.From(start) < o || ends.From(start) < o ? std::string::npos : o;
    };
    std::vector<ListEntry> entries;
    for (size_t start = 0; start < text.size();) {
        const size_t o = nameEnd(start);
        if (o == std::string::npos) return MarkByMarkEntries(text, entryEnd, opener, closer);
        const size_t valueStart = o + opener.size();
        size_t end = lasts.From(valueStart);
        for (; end != std::string::npos; end = lasts.From(end + 1)) {
            const size_t next = end + last.size();
            if (next == text.size() || nameEnd(next) != std::string::npos) break;
        }
        if (end == std::string::npos) return MarkByMarkEntries(text, entryEnd, opener, closer);
        entries.push_back({std::string_view(text).substr(start, o - start),
                           std::string_view(text).substr(valueStart, end - valueStart)});
        start = end + last.size();
    }
    return entries;
}

}  // namespace

BaseIniFile::BaseIniFile(const std::string& fileName) : fileName_(fileName) {
    if (fileName_.empty()) return;
    SayReadFailure("file", fileName_, store_.LoadFromFile(fileName_, readError_), readError_);
}

BaseIniFile::BaseIniFile(const std::string& fileName, const std::vector<std::string>& defaultsFiles)
    : BaseIniFile(fileName) {
    // A file of defaults that is this file too (a link to an administrator's file, say) is read as
    // such all the same: its fixed values hold, and no write-back reaches it.
    for (const std::string& name : defaultsFiles) {
        if (name.empty()) continue;
        std::string error;
        const bool read = defaults_.emplace_back().Load(name, error);
        SayReadFailure("administrator's settings file", name, read, error);
    }
}

bool BaseIniFile::Defaults::Load(const std::string& path, std::string& error) {
    file = path;
    const bool read = values.LoadFromFile(path, error);
    // The marks out of the names: a fixed key goes from the values to the fixed ones, under its
    // name without the mark. The values keep their sections, empty ones included.
    std::vector<std::pair<std::string, std::string>> marked;
    values.ForEachSection([&](const std::string& section) {
        if (const auto name = WithoutMark(section, kSectionMark)) fixedSections.WriteSection(*name);
    });
    values.ForEach([&](const std::string& section, const std::string& key, const std::string& value) {
        const auto sectionName = WithoutMark(section, kSectionMark);
        const auto keyName = WithoutMark(key, kKeyMark);
        // The keys of a fixed section are fixed wherever the file gives them.
        if (!sectionName && !keyName && !fixedSections.SectionExists(section)) return;
        marked.emplace_back(section, key);
        const std::string& fixedSection = sectionName ? *sectionName : section;
        const std::string& fixedKey = keyName ? *keyName : key;
        // Of two equal keys the first counts, as in a load.
        if (!fixed.Find(fixedSection, fixedKey)) fixed.Write(fixedSection, fixedKey, value);
    });
    for (const auto& [section, key] : marked) values.Delete(section, key);
    return read;
}

bool BaseIniFile::Defaults::Fixes(const std::string& section, const std::string& key,
                                  const std::string*& value) const {
    value = fixed.Find(section, key);
    return value || fixedSections.SectionExists(section);
}

BaseIniFile::~BaseIniFile() {
    Flush();
}

void BaseIniFile::SetWriteCheck(std::function<bool(std::string& reason)> check) {
    writeCheck_ = std::move(check);
}

bool BaseIniFile::Flush() {
    flushError_.clear();
    if (handedOn_ && !PendingOf(fileName_)) handedOn_ = false;  // another object's write-back wrote them
    if ((!modified_ && !handedOn_) || (fileName_.empty() && !writeCheck_)) return true;
    if (writeCheck_ && !writeCheck_(flushError_)) {
        MLOG(LOG_ERROR, "Unable to write the file %s: %s",
             fileName_.empty() ? "(none)" : PathText(fileName_).c_str(), flushError_.c_str());
        return false;
    }
    if (fileName_.empty()) return true;
    bool written = false;
    try {
        written = WriteBack();
    } catch (const std::exception& e) {
        flushError_ = e.what();
        MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName_).c_str(), e.what());
    }
    // A failed write-back keeps the changes, so that the next one (the destructor's at the latest)
    // tries them again.
    if (!written) return false;
    DiscardChanges();
    return true;
}

std::vector<std::string> BaseIniFile::ChangedKeys() const {
    std::vector<std::string> keys;
    const auto add = [&keys](const std::string& section, const std::string& key, const std::string&) {
        keys.push_back(section + "/" + key);
    };
    written_.ForEach(add);
    deleted_.ForEach(add);
    if (const PendingChanges* pending = handedOn_ ? PendingOf(fileName_) : nullptr) {
        const auto addHandedOn = [&](const std::string& section, const std::string& key, const std::string&) {
            if (!written_.Find(section, key) && !deleted_.Find(section, key)) add(section, key, "");
        };
        pending->written.ForEach(addHandedOn);
        pending->deleted.ForEach(addHandedOn);
    }
    return keys;
}

void BaseIniFile::DiscardChanges() {
    written_ = MIniStore();
    deleted_ = MIniStore();
    modified_ = false;
    handedOn_ = false;
}

bool BaseIniFile::WriteBack() {
    const std::string target = MIniStore::FollowLinks(fileName_);
    std::string& error = flushError_;
    // Whatever the permissions would let the user do, an administrator's file is read-only.
    std::vector<std::string> protectedFiles;
    for (const Defaults& defaults : defaults_) protectedFiles.push_back(defaults.file);
    std::string protectedFile = SameFileAmong(target, protectedFiles);
    if (protectedFile.empty()) protectedFile = AdministratorsFileAt(target);
    if (!protectedFile.empty()) {
        error = "the file is read-only: it is the administrator's settings file " + PathText(protectedFile);
        MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName_).c_str(), error.c_str());
        return false;
    }
    FileLock lock;
    switch (lock.Acquire(target, LockTimeout(), error)) {
        case FileLock::LOCKED:
            break;
        case FileLock::TIMED_OUT:
            // The changes go with the next write-back of the file, whichever object makes it, in
            // their order among the others; this object keeps none of them.
            AddChanges(Pending()[target], written_, deleted_);
            DiscardChanges();
            handedOn_ = true;
            MLOG(LOG_ERROR, "Unable to lock the file %s within %lld ms, changes kept for the next write",
                 PathText(fileName_).c_str(), static_cast<long long>(LockTimeout().count()));
            return false;
        case FileLock::FAILED:
            MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName_).c_str(), error.c_str());
            return false;
    }
    std::string text;
    if (!MIniStore::ReadTextOfFile(target, text, error)) {
        lock.RemoveCreated();
        MLOG(LOG_ERROR, "Unable to read the file %s, changes not written: %s", PathText(fileName_).c_str(),
             error.c_str());
        return false;
    }
    // The changes kept from write-backs that timed out go first, this object's after them.
    const auto pending = Pending().find(target);
    PendingChanges changes;
    if (pending != Pending().end()) changes = pending->second;
    AddChanges(changes, written_, deleted_);
    if (!MIniStore::SaveTextToFile(target, MIniStore::EditText(text, changes.written, changes.deleted),
                                   error)) {
        lock.RemoveCreated();
        MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName_).c_str(), error.c_str());
        return false;
    }
    if (pending != Pending().end()) Pending().erase(pending);
    return true;
}

bool BaseIniFile::ReplaceFile(const std::string& fileName, const std::string& replacement,
                              std::string& error) {
    const std::string target = MIniStore::FollowLinks(fileName);
    FileLock lock;
    if (lock.Acquire(target, LockTimeout(), error) != FileLock::LOCKED) return false;
    if (std::rename(replacement.c_str(), target.c_str()) == 0) return true;
    error = std::strerror(errno);
    lock.RemoveCreated();
    return false;
}

std::chrono::milliseconds BaseIniFile::SetLockTimeout(std::chrono::milliseconds timeout) {
    return std::exchange(LockTimeout(), timeout);
}

const std::string* BaseIniFile::Find(const std::string& section, const std::string& key) const {
    const std::string* value = nullptr;
    for (const Defaults& defaults : defaults_)
        if (defaults.Fixes(section, key, value)) return value;
    value = store_.Find(section, key);
    for (auto defaults = defaults_.begin(); !value && defaults != defaults_.end(); ++defaults)
        value = defaults->values.Find(section, key);
    return value;
}

const std::string& BaseIniFile::FixedBy(const std::string& section, const std::string& key) const {
    static const std::string none;
    const std::string* value = nullptr;
    for (const Defaults& defaults : defaults_)
        if (defaults.Fixes(section, key, value)) return defaults.file;
    return none;
}

std::string BaseIniFile::FixedBy(const std::vector<std::string>& defaultsFiles, const std::string& section,
                                 const std::string& key) {
    const std::string* value = nullptr;
    for (const std::string& file : defaultsFiles) {
        Defaults defaults;
        std::string error;
        if (defaults.Load(file, error) && defaults.Fixes(section, key, value)) return file;
    }
    return std::string();
}

bool BaseIniFile::Refused(const std::string& section, const std::string& key) const {
    const std::string& file = FixedBy(section, key);
    if (file.empty()) return false;
    MLOG(LOG_INFO, "The value %s/%s is set by the administrator in %s: it is not stored", section.c_str(),
         key.c_str(), PathText(file).c_str());
    return true;
}

bool BaseIniFile::HasOwnKey(const std::string& section, const std::string& key) const {
    return store_.Find(section, key) != nullptr && FixedBy(section, key).empty();
}

bool BaseIniFile::SectionExists(const std::string& section) const {
    return store_.SectionExists(section) ||
           std::any_of(defaults_.begin(), defaults_.end(), [&](const Defaults& defaults) {
               return defaults.values.SectionExists(section) || defaults.fixed.SectionExists(section) ||
                      defaults.fixedSections.SectionExists(section);
           });
}

void BaseIniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) const {
    keys = store_.ReadSection(section);
    if (defaults_.empty()) return;
    const auto add = [&keys](std::vector<std::string> more) {
        for (std::string& key : more)
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const std::string& known) { return MIniStore::SameName(known, key); }))
                keys.push_back(std::move(key));
    };
    for (const Defaults& defaults : defaults_) {
        add(defaults.fixed.ReadSection(section));
        add(defaults.values.ReadSection(section));
    }
    // Of a section that a default fixes, only the keys it gives.
    std::erase_if(keys, [&](const std::string& key) { return Find(section, key) == nullptr; });
}

void BaseIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& lines) const {
    if (defaults_.empty()) {
        lines = store_.ReadSectionValues(section);
        return;
    }
    std::vector<std::string> keys;
    ReadSection(section, keys);
    lines.clear();
    for (const std::string& key : keys) lines.push_back(key + "=" + *Find(section, key));
}

std::string BaseIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : defaultValue;
}

bool BaseIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (Refused(section, key)) return false;
    store_.Write(section, key, value);
    written_.Write(section, key, value);
    deleted_.Delete(section, key);
    modified_ = true;
    return true;
}

int32_t BaseIniFile::ReadInteger(const std::string& section, const std::string& key,
                                 int32_t defaultValue) const {
    const std::string* text = Find(section, key);
    int32_t value = 0;
    return text && ParseInteger(*text, value) ? value : defaultValue;
}

bool BaseIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    int length = 0;
    const char* text = FormatInt(value, length);
    return WriteString(section, key, std::string(text, length));
}

bool BaseIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
    const std::string* text = Find(section, key);
    int32_t value = 0;
    return text && ParseInteger(*text, value) ? value != 0 : defaultValue;
}

bool BaseIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool BaseIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (Refused(section, key)) return false;
    store_.Delete(section, key);
    written_.Delete(section, key);
    deleted_.Write(section, key, "");
    modified_ = true;
    return true;
}

int32_t BaseIniFile::ReadCount(const std::string& section, const std::string& key) const {
    int32_t count = 0;
    return ParseInteger(ReadString(section, key, ""), count) ? count : kDefaultCount;
}

void BaseIniFile::ReadKeyList(const std::string& section, const std::string& key,
                              const std::string& separator, KeyDataVector& list) const {
    const std::string text = ReadString(section, key, "");
    list.clear();
    Finder separators(text, separator);
    for (size_t start = 0; start < text.size();) {
        const size_t p = separators.From(start);
        if (p == std::string::npos) {
            list.emplace_back(text.substr(start));
            break;
        }
        list.emplace_back(text.substr(start, p - start));
        start = After(text, p, separator);
    }
}

void BaseIniFile::ReadKey1ValueList(const std::string& section, const std::string& key,
                                    Key1ValueDataVector& list, const std::string& entryEnd,
                                    const std::string& opener, const std::string& closer) const {
    const std::string text = ReadString(section, key, "");
    list.clear();
    for (const ListEntry& entry : ListEntries(text, entryEnd, opener, closer))
        list.emplace_back(std::string(entry.key), std::string(entry.inner));
}

void BaseIniFile::ReadKey2ValueList(const std::string& section, const std::string& key,
                                    Key2ValueDataVector& list, const std::string& entryEnd,
                                    const std::string& opener, const std::string& valueSeparator,
                                    const std::string& closer) const {
    const std::string text = ReadString(section, key, "");
    list.clear();
    for (const ListEntry& entry : ListEntries(text, entryEnd, opener, closer)) {
        const size_t v = valueSeparator.empty() ? std::string_view::npos : entry.inner.find(valueSeparator);
        if (v == std::string_view::npos) break;
        list.emplace_back(std::string(entry.key), std::string(entry.inner.substr(0, v)),
                          std::string(entry.inner.substr(v + valueSeparator.size())));
    }
}

std::string BaseIniFile::MakeSectionName() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return MakeSectionName(
        local, static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000));
}

std::string BaseIniFile::MakeSectionName(const std::tm& local, int milliseconds) {
    char base[64];
    std::snprintf(base, sizeof base, "%u%u%u%u%u%u%u", static_cast<unsigned>(local.tm_year + 1900),
                  static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                  static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                  static_cast<unsigned>(local.tm_sec), static_cast<unsigned>(milliseconds));

    MIniStore onDisk;
    std::string error;
    if (!fileName_.empty()) onDisk.LoadFromFile(fileName_, error);
    const auto taken = [&](const std::string& name) {
        return SectionExists(name) || onDisk.SectionExists(name) ||
               std::find(madeSectionNames_.begin(), madeSectionNames_.end(), name) != madeSectionNames_.end();
    };
    std::string name = base;
    for (int n = 1; taken(name); ++n) (name = base).append(1, '_').append(std::to_string(n));
    madeSectionNames_.push_back(name);
    return name;
}
